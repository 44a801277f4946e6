// Whole numbers written as "%d" writes them, into a line being built. Nearly
// every number of a tournament or of a record of dated scalps is below 10,000:
// those are copied whole from a table, without working out a digit; the rest
// take std::to_chars. Neither depends on the locale.
#pragma once

#include <array>
#include <cstring>

namespace selvano {

// The digits of 0 to 9,999, each in eight bytes: the text, then the length in
// the last byte.
inline constexpr int kTabledNumbers = 10000;
extern const std::array<std::array<char, 8>, kTabledNumbers> kNumberTexts;

// Any number, the long way.
char* put_any_number(char* at, int value, char after);

// "%d" followed by `after`, written at `at`; returns the end of what was
// written. `at` must have room for 12 characters: a tabled number's eight
// bytes are copied at once, and what lies past its digits is written over or
// left beyond the end.
inline char* put_number(char* at, int value, char after) {
    if (static_cast<unsigned>(value) < static_cast<unsigned>(kTabledNumbers)) {
        const std::array<char, 8>& text = kNumberTexts[static_cast<unsigned>(value)];
        std::memcpy(at, text.data(), 8);
        at += text[7];
        *at++ = after;
        return at;
    }
    return put_any_number(at, value, after);
}

}  // namespace selvano
