// Room for a text of several megabytes (a register file, its new contents).
// Fresh memory is costly the first time it is touched, page by page; a large
// text asks the system for large pages instead, which it may or may not grant.
#pragma once

#include <cstddef>
#include <string>

namespace selvano {

// Reserves at least `size` bytes in `text`.
void reserve_large(std::string& text, std::size_t size);

}  // namespace selvano
