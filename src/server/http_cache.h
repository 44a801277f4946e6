// Conditional requests: a phone that already holds a page sends its entity
// tag back and gets "304 Not Modified" without the page.
#pragma once

#include <string_view>

namespace selvano::server {

// Does the If-None-Match header `condition` match `etag` (a quoted tag)?
// A list of tags, weak tags ("W/") and "*" count as the rules of HTTP say.
bool etag_matches(std::string_view condition, std::string_view etag);

}  // namespace selvano::server
