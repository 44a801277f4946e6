// Numbers as the director types them into an edit. The one reading rule for
// every screen: blanks around the number, an optional sign, digits and, where
// a fraction is allowed, a decimal point or a decimal comma ("1,5" as on a
// Polish desktop). Anything else (letters, a unit, a second separator, an
// exponent) makes the text no number, so a slip is refused instead of being
// read as 0. Independent of the locale of the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selvano {

// What an edit holds once trimmed: blanks and control characters at both ends go.
std::string_view trimmed_edit(std::string_view text);

// The parts of a typed decimal number, as views into the typed text.
struct TypedDecimal {
    bool negative = false;
    std::string_view whole;     // digits before the separator, leading zeros dropped
    std::string_view fraction;  // digits after it, possibly empty
};

// nullopt when the text is not a number with an optional fraction; a digit is
// needed on at least one side of the separator (".5" and "2," are numbers).
std::optional<TypedDecimal> typed_decimal(std::string_view text);

// A whole number; nullopt for a fraction or anything that is no number. Values
// beyond the int range read as INT_MIN or INT_MAX, so range checks refuse them.
std::optional<int> typed_integer(std::string_view text);

// A number with an optional fraction; infinity for digits beyond any double.
std::optional<double> typed_real(std::string_view text);

// The refusal of a text that is no number, naming the field (code page 1250;
// `field` is the field's caption in code page 1250).
std::string not_a_whole_number(std::string_view field);
std::string not_a_number(std::string_view field);

}  // namespace selvano
