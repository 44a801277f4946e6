/*
 * Turns values into report text: printf-style formatting appended to a std::string, fields aligned
 * either by appending or by writing through a pointer into a TextRoom, and a typed name cleaned
 * into one token.
 */
#include "core/text_format.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "core/platform.h"
#include "core/records.h"

namespace selvano {

namespace {

// Formats into `out` after its present text. A line of a report fits the
// buffer, so it is formatted once; a longer text is formatted again in place.
void append_formatted(std::string& out, const char* format, va_list args) {
    char buffer[256];
    // The first formatting pass consumes its argument list, so it works on a copy and `args` stays
    // unused for the second pass.
    va_list copy;
    va_copy(copy, args);
    const int length = platform::format_classic(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // A negative length is a formatting error and zero an empty result; either way nothing is
    // appended.
    if (length <= 0)
        return;
    const auto size = static_cast<size_t>(length);
    if (size < sizeof buffer) {
        out.append(buffer, size);
        return;
    }
    const size_t at = out.size();
    // One byte more than the text, for the terminating NUL the formatter writes: 300 characters
    // resize to at + 301, then back to at + 300.
    out.resize(at + size + 1);
    platform::format_classic(out.data() + at, size + 1, format, args);
    out.resize(at + size);
}

}  // namespace

std::string strprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out;
    append_formatted(out, format, args);
    va_end(args);
    return out;
}

void appendf(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    append_formatted(out, format, args);
    va_end(args);
}

void append_right(std::string& out, long value, size_t width) {
    char digits[24];
    // At most 20 digits and the sign fit in 24 bytes; 7 at width 3 comes out as "  7", and a wider
    // number is not cut.
    const char* end = put_int(digits, value);
    const auto length = static_cast<size_t>(end - digits);
    if (length < width)
        out.append(width - length, ' ');
    out.append(digits, length);
}

void append_left(std::string& out, std::string_view text, size_t width) {
    text = text.substr(0, text.find('\0'));
    out.append(text);
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

char* put_long(char* at, long value) {
    // The caller must leave 24 bytes at `at`, enough for any 64-bit long in decimal.
    return std::to_chars(at, at + 24, value).ptr;
}

char* put_right(char* at, long value, size_t width) {
    char digits[24];
    const char* end = put_int(digits, value);
    const auto length = static_cast<size_t>(end - digits);
    for (size_t pad = length; pad < width; ++pad)
        *at++ = ' ';
    return put_text(at, std::string_view(digits, length));
}

char* put_left(char* at, std::string_view text, size_t width) {
    text = text.substr(0, text.find('\0'));
    at = std::copy(text.begin(), text.end(), at);
    for (size_t pad = text.size(); pad < width; ++pad)
        *at++ = ' ';
    return at;
}

std::string enter_name(std::string_view text) {
    std::string name(text.substr(0, kMaxNameLength));
    for (char& c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = '_';
    }
    return name;
}

}  // namespace selvano
