#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/text_format.h"

namespace selvano {
namespace {

// Every assigned byte must agree with the C library's own CP1250 table.
TEST(Cp1250, HighHalfAgreesWithIconv) {
    iconv_t cd = iconv_open("UTF-32LE", "CP1250");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in = static_cast<char>(byte);
        char32_t out = 0;
        char* in_ptr = &in;
        size_t in_left = 1;
        char* out_ptr = reinterpret_cast<char*>(&out);
        size_t out_left = sizeof out;
        const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        const char32_t expected = rc == static_cast<size_t>(-1) ? 0 : out;
        EXPECT_EQ(cp1250_to_unicode(static_cast<unsigned char>(byte)), expected)
            << std::hex << byte;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
}

TEST(Cp1250, PolishLettersRoundTrip) {
    const std::string utf8 = "Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
    const auto cp = utf8_to_cp1250(utf8);
    ASSERT_TRUE(cp.has_value());
    EXPECT_EQ(cp->size(), 35u);                             // one byte per character
    EXPECT_EQ(static_cast<unsigned char>((*cp)[2]), 0xBF);  // ż
    EXPECT_EQ(cp1250_to_utf8(*cp), utf8);
}

TEST(Cp1250, RefusesWhatTheCodePageCannotHold) {
    for (const char* text : {"日本", "Ærø", "emoji 🙂", "ĳ"}) {
        char32_t rejected = 0;
        EXPECT_FALSE(utf8_to_cp1250(text, &rejected).has_value()) << text;
        EXPECT_NE(rejected, 0u);
    }
    char32_t rejected = 0;
    EXPECT_FALSE(utf8_to_cp1250("Kowal€ski\xE2\x80", &rejected).has_value());  // cut sequence
    EXPECT_EQ(rejected, 0xFFFDu);
}

// Only the shortest form of a code point is UTF-8: a longer form of "/" or of
// a NUL must not slip into a name, nor a surrogate or a point beyond U+10FFFF.
// Each case: the bytes, then the text they give, or the character refused.
struct DecodeCase {
    const char* utf8;
    std::optional<std::string> cp1250;
    char32_t rejected;
};

TEST(Cp1250, DecodesOnlyTheShortestFormOfAScalarValue) {
    const std::vector<DecodeCase> cases = {
        // Overlong forms of characters the code page holds.
        {"a\xC0\x80z", std::nullopt, 0xFFFD},        // NUL in two bytes
        {"\xC1\x81", std::nullopt, 0xFFFD},          // "A" in two bytes
        {"\xE0\x80\xAF", std::nullopt, 0xFFFD},      // "/" in three bytes
        {"\xF0\x80\x80\xAF", std::nullopt, 0xFFFD},  // "/" in four bytes
        {"\xE0\x84\x85", std::nullopt, 0xFFFD},      // "ą" in three bytes
        {"\xF0\x82\x82\xAC", std::nullopt, 0xFFFD},  // "€" in four bytes
        // Surrogates and points beyond U+10FFFF.
        {"\xED\xA0\x80", std::nullopt, 0xFFFD},      // U+D800
        {"\xED\xBF\xBF", std::nullopt, 0xFFFD},      // U+DFFF
        {"\xF4\x90\x80\x80", std::nullopt, 0xFFFD},  // U+110000
        {"\xF7\xBF\xBF\xBF", std::nullopt, 0xFFFD},  // U+1FFFFF
        // The shortest forms at each boundary stay what they are.
        {"\x7F", std::string("\x7F"), 0},
        {"\xC2\xA0", std::string("\xA0"), 0},      // no-break space
        {"\xC4\x85", std::string("\xB9"), 0},      // ą
        {"\xE2\x82\xAC", std::string("\x80"), 0},  // €
        {"\xC2\x80", std::nullopt, 0x80},
        {"\xE0\xA0\x80", std::nullopt, 0x800},
        {"\xED\x9F\xBF", std::nullopt, 0xD7FF},
        {"\xEE\x80\x80", std::nullopt, 0xE000},
        {"\xF0\x90\x80\x80", std::nullopt, 0x10000},
        {"\xF4\x8F\xBF\xBF", std::nullopt, 0x10FFFF},
    };
    for (const DecodeCase& c : cases) {
        const std::string utf8 = c.utf8;
        std::string bytes;
        for (const char byte : utf8)
            bytes += strprintf("%02X ", static_cast<unsigned char>(byte));
        SCOPED_TRACE(bytes);
        char32_t rejected = 0;
        EXPECT_EQ(utf8_to_cp1250(utf8, &rejected), c.cp1250);
        EXPECT_EQ(rejected, c.rejected);
    }
}

TEST(Cp1250, UnassignedBytesShowAsReplacement) {
    EXPECT_EQ(cp1250_to_utf8(std::string(1, '\x81')), "\xEF\xBF\xBD");
}

TEST(Cp1250, LiteralHelperConverts) {
    EXPECT_EQ(pl("Błąd"), std::string("B\xB3\xB9"
                                      "d"));
}

}  // namespace
}  // namespace selvano
