/*
 * Decides whether an If-None-Match header matches a page's entity tag.
 */
#include "server/http_cache.h"

namespace selvano::server {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool etag_matches(std::string_view condition, std::string_view etag) {
    condition = trimmed(condition);
    if (condition == "*")
        return true;
    // Walks the comma-separated list, trimming each tag and stripping a W/ prefix before an exact
    // comparison. For example, ` W/"a", "b"` against `"b"` fails on `"a"` and matches on `"b"`.
    while (!condition.empty()) {
        const std::size_t comma = condition.find(',');
        std::string_view tag = trimmed(condition.substr(0, comma));
        // If-None-Match compares weakly: W/"x" matches "x".
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        // An empty etag never matches a tag, only "*".
        if (!etag.empty() && tag == etag)
            return true;
        if (comma == std::string_view::npos)
            break;
        condition.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace selvano::server
