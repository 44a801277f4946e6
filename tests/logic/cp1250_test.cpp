#include <gtest/gtest.h>
#include <iconv.h>

#include "core/cp1250.h"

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
        EXPECT_EQ(cp1250_to_unicode(static_cast<unsigned char>(byte)), expected) << std::hex << byte;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
}

TEST(Cp1250, PolishLettersRoundTrip) {
    const std::string utf8 = "Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
    const auto cp = utf8_to_cp1250(utf8);
    ASSERT_TRUE(cp.has_value());
    EXPECT_EQ(cp->size(), 35u);  // one byte per character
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

TEST(Cp1250, UnassignedBytesShowAsReplacement) {
    EXPECT_EQ(cp1250_to_utf8(std::string(1, '\x81')), "\xEF\xBF\xBD");
}

TEST(Cp1250, LiteralHelperConverts) {
    EXPECT_EQ(pl("Błąd"), std::string("B\xB3\xB9" "d"));
}

}  // namespace
}  // namespace selvano
