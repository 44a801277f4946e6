// printf-style formatting into a std::string; every file format of the program
// is given as a printf format.
#pragma once

#include <cstring>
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

// Room for up to `size` more characters at the end of `out`, written through
// a pointer and kept up to the end given to done(). A report writes hundreds
// of thousands of short fields: appending each to the string on its own costs
// more than making it.
class TextRoom {
  public:
    TextRoom(std::string& out, size_t size) : out_(out), start_(out.size()) {
        out_.resize(start_ + size);
    }
    char* begin() { return out_.data() + start_; }
    void done(const char* end) { out_.resize(static_cast<size_t>(end - out_.data())); }

  private:
    std::string& out_;
    size_t start_;
};

// Writers into a TextRoom: each writes at `at` and returns the end of what it
// wrote. put_int is "%d" (at most 20 digits and the sign), put_right is "%*d"
// (that or `width`), put_left is "%-*s" (the text up to its first NUL, or
// `width`).
char* put_right(char* at, long value, size_t width);
char* put_long(char* at, long value);
inline char* put_int(char* at, long value) {
    // Scores, ranks and start numbers have a few digits: those are written
    // straight away, any other number as the library writes it.
    if (value < 0 || value >= 1000)
        return put_long(at, value);
    const auto v = static_cast<int>(value);
    if (v >= 100)
        *at++ = static_cast<char>('0' + v / 100);
    if (v >= 10)
        *at++ = static_cast<char>('0' + v / 10 % 10);
    *at++ = static_cast<char>('0' + v % 10);
    return at;
}
char* put_left(char* at, std::string_view text, size_t width);
inline char* put_text(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// A text entered into a name field: cut to its first 29 characters, with every
// blank, tab and line break turned into "_" so that it stays one token.
std::string enter_name(std::string_view text);

}  // namespace selvano
