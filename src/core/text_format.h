// printf-style formatting into a std::string; every file format of the program
// is given as a printf format.
#pragma once

#include <string>
#include <string_view>

// The formats are checked as the C library that formats them reads them:
// MinGW's C++ uses its own standard printf ("%zu" and all), not Microsoft's.
#ifdef __MINGW32__
#define SELVANO_PRINTF(format_at, args_at) __attribute__((format(gnu_printf, format_at, args_at)))
#else
#define SELVANO_PRINTF(format_at, args_at) __attribute__((format(printf, format_at, args_at)))
#endif

namespace selvano {

std::string strprintf(const char* format, ...) SELVANO_PRINTF(1, 2);
// The same, appended to `out` (for reports of many lines).
void appendf(std::string& out, const char* format, ...) SELVANO_PRINTF(2, 3);

// "%*d": the number right-aligned in at least `width` characters.
void append_right(std::string& out, long value, size_t width);
// "%-*s": the text up to its first NUL, left-aligned in at least `width` characters.
void append_left(std::string& out, std::string_view text, size_t width);

// A text entered into a name field: cut to its first 29 characters, with every
// blank, tab and line break turned into "_" so that it stays one token.
std::string enter_name(std::string_view text);

}  // namespace selvano
