// The pages the server hands out, read whole from the www/ folder at one
// moment: the server never reads a file while a request is answered, so a
// page being written is never served half written.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/file_read.h"

namespace selvano::server {

struct Page {
    // Shared by the snapshots that take the page over unchanged, and by the
    // answers still being sent from it.
    std::shared_ptr<const std::string> body;
    std::string etag;  // quoted, from a hash of the body
    std::string content_type;
    FileIdentity file;  // the file the body was read from
};

// File name (UTF-8 bytes) -> page.
using PageSnapshot = std::map<std::string, Page, std::less<>>;

// Every page of `www`: the regular files directly in it whose names are page
// names (server/page_request.h). Symbolic links, folders and other files are
// left out, so nothing outside the folder can be reached through it. A
// missing folder gives no pages (none written yet). A page that exists but
// cannot be read throws FileReadError naming it. A page of `previous` whose
// file is still the one it was read from is taken over without reading it
// again, so a reload after every change of the round costs a look at each
// file, not a read of them all.
std::shared_ptr<const PageSnapshot> read_page_snapshot(const std::filesystem::path& www,
                                                       const PageSnapshot* previous = nullptr);

// The content type sent with a page of this name, with its charset.
std::string page_content_type(std::string_view name);

// The entity tag of a page body.
std::string page_etag(std::string_view body);

}  // namespace selvano::server
