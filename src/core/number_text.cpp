/*
 * Fills the digit table at compile time; any number outside it is written by std::to_chars.
 */
#include "core/number_text.h"

#include <charconv>

namespace selvano {

constexpr std::array<std::array<char, 8>, kTabledNumbers> kNumberTexts = [] {
    std::array<std::array<char, 8>, kTabledNumbers> texts{};
    for (int value = 0; value < kTabledNumbers; ++value) {
        std::array<char, 8>& text = texts[static_cast<std::size_t>(value)];
        // The number of digits; for 407 it is 1+0+1+0 = 3, written '7', '0', '4' from the last
        // place back, with 3 kept in byte 7.
        const int length = 1 + (value >= 10) + (value >= 100) + (value >= 1000);
        int rest = value;
        for (int i = length - 1; i >= 0; --i) {
            text[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        text[7] = static_cast<char>(length);
    }
    return texts;
}();

char* put_any_number(char* at, int value, char after) {
    // Eleven bytes hold any int, "-2147483648" included, and `after` makes the twelfth.
    at = std::to_chars(at, at + 11, value).ptr;
    *at++ = after;
    return at;
}

}  // namespace selvano
