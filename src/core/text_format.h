// printf-style formatting into a std::string; every file format of the program
// is given as a printf format.
#pragma once

#include <string>
#include <string_view>

namespace selvano {

std::string strprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A text entered into a name field: cut to its first 29 characters, with every
// blank, tab and line break turned into "_" so that it stays one token.
std::string enter_name(std::string_view text);

}  // namespace selvano
