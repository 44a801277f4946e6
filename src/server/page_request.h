// Which page a request of a phone asks for. Only the pages written into the
// tournament's www/ folder are ever served, each by its own file name: the
// mapping decides from the method and the request target alone, before any
// page is looked up, so nothing outside that one flat folder can be named.
#pragma once

#include <string>
#include <string_view>

namespace selvano::server {

struct PageRequest {
    enum class Outcome {
        page,         // `name` is the file name of a page (UTF-8 bytes)
        not_found,    // 404: no page can have this name
        not_allowed,  // 405: a method other than GET or HEAD
    };
    Outcome outcome = Outcome::not_found;
    std::string name;

    friend bool operator==(const PageRequest&, const PageRequest&) = default;
};

// `method` and `target` as the request line gives them ("GET", "/a%20b.html?x").
// "/" is "index.html"; the query is ignored. Refused (not_found): a target not
// starting with "/", a faulty percent-encoding, anything that decodes to a
// folder ("/a/b.html", "%2f", "\"), ".", "..", a leading "." or a control
// byte, and names not ending in ".html" or ".css".
PageRequest map_page_request(std::string_view method, std::string_view target);

// Does this file name (UTF-8 bytes) name a page the server may hold?
bool is_page_name(std::string_view name);

}  // namespace selvano::server
