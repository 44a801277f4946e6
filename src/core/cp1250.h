// Code page 1250 <-> UTF-8. The logic keeps every text as code page 1250
// bytes (that is what the files hold); the screens convert at their edge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selvano {

// Unicode code point of a code page 1250 byte; 0 for the five unassigned bytes.
char32_t cp1250_to_unicode(unsigned char byte);

// Code page 1250 byte of a code point, or nullopt when the code page cannot hold it.
std::optional<unsigned char> unicode_to_cp1250(char32_t code_point);

// Whole texts. Unassigned bytes read as U+FFFD.
std::string cp1250_to_utf8(std::string_view cp1250);

// Fails (nullopt) at the first character the code page cannot hold, reporting
// it through `rejected` when given; never replaces a character silently.
std::optional<std::string> utf8_to_cp1250(std::string_view utf8, char32_t* rejected = nullptr);

// A Polish literal of the program (UTF-8 in the source) as code page 1250.
std::string pl(std::string_view utf8_literal);

}  // namespace selvano
