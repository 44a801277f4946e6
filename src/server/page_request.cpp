/*
 * Maps a request's method and target to a page file name. The query is dropped, the leading slash
 * removed and the rest percent-decoded, and only then is is_page_name applied, so an encoded slash
 * or dot is judged after decoding.
 */
#include "server/page_request.h"

#include <optional>

namespace selvano::server {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a path: "+" stays a plus (it means a blank only in a query).
std::optional<std::string> percent_decoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Two characters must follow the '%'. For "a%2" (size 3) at i=1, 1+2>=3 refuses it.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hex_value(text[i + 1]);
        const int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For example, "%2f" gives 2*16+15 = 47, a '/', which is_page_name then refuses.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

bool ends_with(std::string_view text, std::string_view end) {
    // Strictly longer, so at least one character must come before the ending.
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool is_page_name(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;  // also "." and ".."
    for (const char c : name) {
        // Unsigned, so UTF-8 bytes above 0x7f pass and only control bytes are refused.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return ends_with(name, ".html") || ends_with(name, ".css");
}

PageRequest map_page_request(std::string_view method, std::string_view target) {
    if (method != "GET" && method != "HEAD")
        return {PageRequest::Outcome::not_allowed, {}};
    const std::size_t query = target.find('?');
    if (query != std::string_view::npos)
        target = target.substr(0, query);
    // A default PageRequest is not_found.
    if (target.empty() || target.front() != '/')
        return {};
    target.remove_prefix(1);
    // Covers "/" and "/?x", since the query is already cut.
    if (target.empty())
        return {PageRequest::Outcome::page, "index.html"};
    std::optional<std::string> name = percent_decoded(target);
    if (!name || !is_page_name(*name))
        return {};
    return {PageRequest::Outcome::page, std::move(*name)};
}

}  // namespace selvano::server
