/*
 * Checks how the list font size is read from and written to Czcionka.stt. A parameterized table
 * maps file contents to the size read back. A LIST_FONT line with a whole number from 8 to 24
 * gives that number, and a missing file, an empty file or any other content gives 10. Only a file
 * that cannot be read at all, such as a folder in its place, raises FileReadError naming it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/list_font_file.h"
#include "core/errors.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// name becomes the test name suffix through the lambda at the end of the instantiation, so each
// must be unique and usable as a gtest name.
struct FontCase {
    const char* name;
    const char* file;  // Czcionka.stt, none when nullptr
    int points;
};

class ReadListFont : public testing::TestWithParam<FontCase> {};

TEST_P(ReadListFont, KeptSizeOrTheDefault) {
    test::TempDir dir;
    if (GetParam().file != nullptr)
        dir.write("Czcionka.stt", GetParam().file);
    EXPECT_EQ(read_list_font_size(dir.path()), GetParam().points);
}

// The bounds 8 and 24 are accepted while 7 and 25 fall back to 10; LF-only line ends and a
// following unknown key still give the size.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadListFont,
    testing::Values(
        FontCase{"none", nullptr, 10}, FontCase{"empty", "", 10},
        FontCase{"set", "LIST_FONT 14\r\n", 14}, FontCase{"smallest", "LIST_FONT 8\r\n", 8},
        FontCase{"largest", "LIST_FONT 24\r\n", 24}, FontCase{"too_small", "LIST_FONT 7\r\n", 10},
        FontCase{"too_large", "LIST_FONT 25\r\n", 10},
        FontCase{"huge", "LIST_FONT 99999999999999999999\r\n", 10},
        FontCase{"negative", "LIST_FONT -12\r\n", 10}, FontCase{"letters", "LIST_FONT abc\r\n", 10},
        FontCase{"unit", "LIST_FONT 12pt\r\n", 10}, FontCase{"fraction", "LIST_FONT 12,5\r\n", 10},
        FontCase{"key_only", "LIST_FONT\r\n", 10}, FontCase{"other_key", "FONT 12\r\n", 10},
        FontCase{"lf_only", "LIST_FONT 16\n", 16},
        FontCase{"later_line", "LIST_FONT 18\r\nNEWER_KEY 1\r\n", 18}),
    [](const testing::TestParamInfo<FontCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(ReadListFont, UnreadableFileIsAnErrorNamingIt) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Czcionka.stt");
    try {
        read_list_font_size(dir.path());
        FAIL() << "a folder in place of the file was read as a size";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Czcionka.stt"), std::string::npos)
            << error.what();
    }
}

TEST(WriteListFont, DefaultMakesNoFileAndAnyOtherSizeReadsBack) {
    test::TempDir dir;
    // With no Czcionka.stt yet, writing the default creates nothing.
    write_list_font_size(dir.path(), kDefaultListFontSize);
    EXPECT_FALSE(dir.exists("Czcionka.stt"));
    write_list_font_size(dir.path(), 13);
    EXPECT_EQ(dir.read("Czcionka.stt"), "LIST_FONT 13\r\n");
    EXPECT_FALSE(dir.exists("Czcionka.tmp"));
    EXPECT_EQ(read_list_font_size(dir.path()), 13);
    // Back to the default, the file says so rather than staying at 13.
    write_list_font_size(dir.path(), kDefaultListFontSize);
    EXPECT_EQ(dir.read("Czcionka.stt"), "LIST_FONT 10\r\n");
    EXPECT_EQ(read_list_font_size(dir.path()), kDefaultListFontSize);
}

}  // namespace
}  // namespace selvano
