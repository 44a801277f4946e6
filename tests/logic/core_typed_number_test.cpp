/*
 * Checks the parsers that turn a typed field into a number: typed_real takes one point or comma,
 * typed_integer takes digits only, and typed_decimal keeps the sign and digit strings. Each case
 * compares the optional result, with std::nullopt as a refusal. The last test checks the refusal
 * messages, built from code page 1250 text through pl.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "core/cp1250.h"
#include "core/typed_number.h"

namespace selvano {
namespace {

// Every screen reads numbers through these: a decimal comma as a Polish
// director types it, letters refused instead of read as 0.
TEST(TypedNumber, RealsWithPointOrComma) {
    // Blanks, tabs and line ends around the number are trimmed. A lone sign or separator, a second
    // separator, an exponent, hex, nan and inf are all refused.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" -0,25 ", -0.25},
        {"+120.25", 120.25},
        {"150", 150.0},
        {",5", 0.5},
        {"2,", 2.0},
        {"007.50", 7.5},
        {"\t42\r\n", 42.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"180abc", std::nullopt},
        {"1,5,0", std::nullopt},
        {"1.5,0", std::nullopt},
        {"1 500", std::nullopt},
        {"1e3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"- 5", std::nullopt},
        {"0x10", std::nullopt},
        {"\xb9", std::nullopt},  // a Polish letter in code page 1250
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(typed_real(text), expected) << '"' << text << '"';
}

// Out-of-range text is not refused: 400 nines read as positive infinity, and a 1 after 400
// fraction zeros reads as 0.0.
TEST(TypedNumber, RealsBeyondADoubleReadAsInfinityOrZero) {
    const std::optional<double> huge = typed_real(std::string(400, '9'));
    ASSERT_TRUE(huge.has_value());
    EXPECT_TRUE(std::isinf(*huge) && *huge > 0);
    const std::optional<double> tiny = typed_real("0," + std::string(400, '0') + "1");
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(*tiny, 0.0);
}

TEST(TypedNumber, WholeNumbersOnly) {
    // Any separator is refused, even with nothing after it, as in "12.".
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"350", 350},
        {" -7 ", -7},
        {"+5", 5},
        {"0099", 99},
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},  // saturates, so range checks refuse it
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},
        {"12.0", std::nullopt},
        {"12.", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"3 5", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(typed_integer(text), expected) << '"' << text << '"';
}

// Leading zeros of the whole part go, so 00012 becomes "12", but the fraction keeps its trailing
// zeros, so 3400 stays "3400".
TEST(TypedNumber, DecimalPartsAreKeptAsDigits) {
    const std::optional<TypedDecimal> number = typed_decimal(" -00012,3400 ");
    ASSERT_TRUE(number.has_value());
    EXPECT_TRUE(number->negative);
    EXPECT_EQ(number->whole, "12");
    EXPECT_EQ(number->fraction, "3400");
}

// Both messages quote the field name; only the real-number one adds an example with a decimal
// comma.
TEST(TypedNumber, RefusalsNameTheField) {
    EXPECT_EQ(not_a_whole_number(pl("Małe punkty")),
              pl("Pole „Małe punkty” musi zawierać liczbę całkowitą."));
    EXPECT_EQ(not_a_number(pl("Zasięg grupy")),
              pl("Pole „Zasięg grupy” musi zawierać liczbę (np. 1,5)."));
}

}  // namespace
}  // namespace selvano
