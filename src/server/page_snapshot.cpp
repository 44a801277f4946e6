/*
 * Builds the map from page name to Page out of one listing of the www folder. An entry that is a
 * regular file with a page name is either taken over from `previous` when its file identity is
 * unchanged, or read, hashed for its ETag and given a content type. A missing folder gives an
 * empty snapshot, while other listing errors throw FileReadError.
 */
#include "server/page_snapshot.h"

#include <xxhash.h>

#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "server/page_request.h"

namespace selvano::server {
namespace {

std::string utf8_name(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

[[noreturn]] void throw_listing_error(const std::filesystem::path& www,
                                      const std::error_code& error) {
    throw FileReadError(pl("Nie można odczytać folderu stron ") + file_display_name(www) + ": " +
                        system_reason(error.value()));
}

}  // namespace

std::string page_content_type(std::string_view name) {
    // is_page_name admits only .html and .css names, so every other name here is an .html page.
    if (name.ends_with(".css"))
        return "text/css; charset=utf-8";
    return "text/html; charset=utf-8";
}

std::string page_etag(std::string_view body) {
    char text[24];
    // The entity tag is 16 hex digits of the 64-bit XXH3 hash in quotes: 18 characters plus the
    // terminator fit in 24.
    std::snprintf(text, sizeof text, "\"%016" PRIx64 "\"",
                  static_cast<std::uint64_t>(XXH3_64bits(body.data(), body.size())));
    return text;
}

std::shared_ptr<const PageSnapshot> read_page_snapshot(const std::filesystem::path& www,
                                                       const PageSnapshot* previous) {
    auto snapshot = std::make_shared<PageSnapshot>();
    std::error_code error;
    std::filesystem::directory_iterator entries(www, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory)
            return snapshot;
        throw_listing_error(www, error);
    }
    // The error-code form of increment keeps a listing failure from throwing filesystem_error. The
    // error is checked at the top of the next pass, and after the loop for a failure on the last
    // increment.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error)
            throw_listing_error(www, error);
        const std::filesystem::path& path = entries->path();
        std::string name = utf8_name(path);
        // symlink_status: a link is never followed, wherever it points.
        const auto status = std::filesystem::symlink_status(path, error);
        // An entry whose status cannot be read is skipped silently, not thrown.
        if (error || !std::filesystem::is_regular_file(status) || !is_page_name(name))
            continue;
        if (previous != nullptr) {
            const auto kept = previous->find(name);
            // A kept page shares its body with the previous snapshot, so no copy is made.
            if (kept != previous->end() && file_identity(path) == kept->second.file) {
                snapshot->emplace(std::move(name), kept->second);
                continue;
            }
        }
        // read_file throws FileReadError for a file that is there but unreadable.
        Page page;
        std::optional<std::string> body = read_file(path, {}, page.file);
        if (!body)
            continue;  // removed since the listing
        page.etag = page_etag(*body);
        page.content_type = page_content_type(name);
        page.body = std::make_shared<const std::string>(std::move(*body));
        snapshot->emplace(std::move(name), std::move(page));
    }
    if (error)
        throw_listing_error(www, error);
    return snapshot;
}

}  // namespace selvano::server
