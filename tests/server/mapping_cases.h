// The request targets every test of the page server maps: the pure mapping
// checks them alone, the server test sends each to the running server.
#pragma once

#include <ostream>

#include "server/page_request.h"

namespace selvano::server {

struct MappingCase {
    const char* method;
    const char* target;
    PageRequest::Outcome outcome;
    const char* name;  // for Outcome::page
};

inline std::ostream& operator<<(std::ostream& out, const MappingCase& c) {
    return out << c.method << ' ' << c.target;
}

// Pages named here exist in the test's www/ folder.
// Every refused form is refused before any page is looked up.
inline const MappingCase kMappingCases[] = {
    {"GET", "/", PageRequest::Outcome::page, "index.html"},
    {"HEAD", "/", PageRequest::Outcome::page, "index.html"},
    {"GET", "/?round=3", PageRequest::Outcome::page, "index.html"},
    {"GET", "/index.html", PageRequest::Outcome::page, "index.html"},
    {"GET", "/styl.css", PageRequest::Outcome::page, "styl.css"},
    {"GET", "/runda1.html?x=..%2f", PageRequest::Outcome::page, "runda1.html"},
    {"GET", "/runda%201.html", PageRequest::Outcome::page, "runda 1.html"},
    {"GET", "/a+b.html", PageRequest::Outcome::page, "a+b.html"},
    // Unicode names arrive percent-encoded as UTF-8.
    {"GET", "/%C5%81%C3%B3d%C5%BA.html", PageRequest::Outcome::page, "Łódź.html"},
    {"GET", "/%c5%81%c3%b3d%c5%ba.html", PageRequest::Outcome::page, "Łódź.html"},
    // Only GET and HEAD.
    {"POST", "/", PageRequest::Outcome::not_allowed, ""},
    {"PUT", "/index.html", PageRequest::Outcome::not_allowed, ""},
    {"DELETE", "/index.html", PageRequest::Outcome::not_allowed, ""},
    {"OPTIONS", "/", PageRequest::Outcome::not_allowed, ""},
    {"PATCH", "/", PageRequest::Outcome::not_allowed, ""},
    {"TRACE", "/", PageRequest::Outcome::not_allowed, ""},
    {"CONNECT", "/", PageRequest::Outcome::not_allowed, ""},
    {"get", "/", PageRequest::Outcome::not_allowed, ""},
    // Outside the pages, plain or encoded.
    {"GET", "/..", PageRequest::Outcome::not_found, ""},
    {"GET", "/../Config.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/../index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/%2e%2e/index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/%2E%2e/index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/%2e%2E%2findex.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/..%2fZawodnicy.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/..%2Findex.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/..%5cindex.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/%2e%2e", PageRequest::Outcome::not_found, ""},
    {"GET", "/%252e%252e/index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/./index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "//index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/www/index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/Inny/www/index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/%2fetc%2fpasswd.html", PageRequest::Outcome::not_found, ""},
    {"GET", "http://host/index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "index.html", PageRequest::Outcome::not_found, ""},
    {"GET", "", PageRequest::Outcome::not_found, ""},
    // No listing of a folder.
    {"GET", "/sub/", PageRequest::Outcome::not_found, ""},
    {"GET", "/www/", PageRequest::Outcome::not_found, ""},
    // Files of the program and other files: only pages are named.
    {"GET", "/Config.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/Zawodnicy.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/baza.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/Turniej.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/Turniej1.txt", PageRequest::Outcome::not_found, ""},
    {"GET", "/index.html.tmp", PageRequest::Outcome::not_found, ""},
    {"GET", "/.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/.hidden.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/index.HTML", PageRequest::Outcome::not_found, ""},
    // Faulty or hidden bytes.
    {"GET", "/index%.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/index%2.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/index.htm%6", PageRequest::Outcome::not_found, ""},
    {"GET", "/index%zz.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/index%00.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/index.html%00.stt", PageRequest::Outcome::not_found, ""},
    {"GET", "/a%0d%0ab.html", PageRequest::Outcome::not_found, ""},
    {"GET", "/a%5cb.html", PageRequest::Outcome::not_found, ""},
};

}  // namespace selvano::server
