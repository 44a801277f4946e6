/*
 * Reads numbers typed into an edit without regard to the locale: trimmed_edit cuts blanks and
 * control bytes off both ends, typed_decimal splits the rest into sign, whole digits and fraction
 * digits and refuses anything more, and typed_integer and typed_real turn those parts into values.
 * The parts are views into the caller's text, so they last only as long as it does.
 */
#include "core/typed_number.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

#include "core/cp1250.h"

namespace selvano {
namespace {

// The ASCII digits alone, whatever the locale's character classes say.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digits_from(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at;
}

std::string_view without_leading_zeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    // For all zeros find_first_not_of gives npos, which the min turns into the whole length: "000"
    // leaves an empty view.
    digits.remove_prefix(std::min(first, digits.size()));
    return digits;
}

}  // namespace

std::string_view trimmed_edit(std::string_view text) {
    // Comparing as unsigned keeps code page 1250 letters, bytes from 0x80 up, from counting as
    // blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<TypedDecimal> typed_decimal(std::string_view text) {
    text = trimmed_edit(text);
    TypedDecimal number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at] == '-';
        ++at;
    }
    const std::size_t whole_end = digits_from(text, at);
    std::string_view whole = text.substr(at, whole_end - at);
    std::string_view fraction;
    std::size_t end = whole_end;
    if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
        const std::size_t fraction_end = digits_from(text, end + 1);
        fraction = text.substr(end + 1, fraction_end - end - 1);
        end = fraction_end;
    }
    // Trailing text or a second separator stops `end` before the text's end; "", "+" and "," have
    // no digit on either side. "-0012,50" gives negative, whole "12", fraction "50".
    if (end != text.size() || (whole.empty() && fraction.empty()))
        return std::nullopt;
    number.whole = without_leading_zeros(whole);
    number.fraction = fraction;
    return number;
}

std::optional<int> typed_integer(std::string_view text) {
    const std::optional<TypedDecimal> number = typed_decimal(text);
    // A separator with no digits after it, as in "2,", leaves the fraction empty, so the typed
    // text itself is searched for one.
    if (!number || !number->fraction.empty() ||
        trimmed_edit(text).find_first_of(".,") != std::string_view::npos) {
        return std::nullopt;
    }
    long long value = 0;
    for (char c : number->whole) {
        value = value * 10 + (c - '0');
        // Stopping at INT_MAX + 1 keeps the sum in range and, negated, gives exactly INT_MIN:
        // "-3000000000" reads INT_MIN, "3000000000" reads INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
            break;
        }
    }
    if (number->negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

std::optional<double> typed_real(std::string_view text) {
    const std::optional<TypedDecimal> number = typed_decimal(text);
    if (!number)
        return std::nullopt;
    // from_chars reads a full stop whatever the locale: the digits are put
    // together again with one.
    std::string digits(number->whole.empty() ? "0" : number->whole);
    if (!number->fraction.empty()) {
        digits += '.';
        digits += number->fraction;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                               std::chars_format::fixed);
    // Only fraction digits with an empty whole part can underflow, so that case reads 0; any other
    // out-of-range value reads infinity.
    if (error == std::errc::result_out_of_range) {
        // Too large, or so small that it is 0 for every purpose here.
        value = number->whole.empty() ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return number->negative ? -value : value;
}

std::string not_a_whole_number(std::string_view field) {
    return pl("Pole „") + std::string(field) + pl("” musi zawierać liczbę całkowitą.");
}

std::string not_a_number(std::string_view field) {
    return pl("Pole „") + std::string(field) + pl("” musi zawierać liczbę (np. 1,5).");
}

}  // namespace selvano
