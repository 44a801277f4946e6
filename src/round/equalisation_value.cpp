#include "round/equalisation_value.h"

#include <algorithm>
#include <string_view>

#include "core/typed_number.h"

namespace selvano {
namespace {

// Far more than the 32-bit points can take, and still exact in an int64 when doubled.
constexpr std::size_t kMostDigits = 15;

std::int64_t whole_value(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// Compares the decimal fraction 0.<digits> with 0.<bound>, exactly.
int compare_fraction(std::string_view digits, std::string_view bound) {
    const std::size_t length = std::max(digits.size(), bound.size());
    for (std::size_t i = 0; i < length; ++i) {
        const char a = i < digits.size() ? digits[i] : '0';
        const char b = i < bound.size() ? bound[i] : '0';
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

}  // namespace

std::optional<std::int64_t> typed_half_points(std::string_view text) {
    const std::optional<TypedDecimal> typed = typed_decimal(text);
    if (!typed)
        return std::nullopt;
    const TypedDecimal& number = *typed;
    if (number.whole.size() > kMostDigits)
        return std::nullopt;
    const std::int64_t whole = whole_value(number.whole);
    const std::string_view f = number.fraction;
    // v = ±(whole + f) with 0 <= f < 1; only f decides how 2·v + 0.505 falls
    // between two integers.
    if (!number.negative) {
        // 2f + 0.505 reaches 1 at f = 0.2475 and 2 at f = 0.7475.
        int up = 0;
        if (compare_fraction(f, "7475") >= 0)
            up = 2;
        else if (compare_fraction(f, "2475") >= 0)
            up = 1;
        return 2 * whole + up;
    }
    // -2f + 0.505 falls below 0 past f = 0.2525 and below -1 past f = 0.7525.
    int down = 0;
    if (compare_fraction(f, "7525") > 0)
        down = 2;
    else if (compare_fraction(f, "2525") > 0)
        down = 1;
    return -2 * whole - down;
}

std::optional<std::int64_t> typed_small_points(std::string_view text) {
    const std::optional<TypedDecimal> typed = typed_decimal(text);
    if (!typed || text.find_first_of(".,") != std::string_view::npos)
        return std::nullopt;
    const TypedDecimal& number = *typed;
    if (number.whole.size() > kMostDigits)
        return std::nullopt;
    const std::int64_t value = whole_value(number.whole);
    return number.negative ? -value : value;
}

}  // namespace selvano
