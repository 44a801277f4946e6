/*
 * Checks the low-level file helpers. TokenReader splits text on any run of blanks and parses
 * integers and reals only when the whole token is a number within range; otherwise it throws
 * FileFormatError naming the file, the line and the token. leading_int and leading_real instead
 * take whatever number starts the text and give 0 when none does. write_file_atomically and
 * append_file_atomically go through a work file named by default_work_file, and a failure throws
 * FileWriteError and leaves the target as it was.
 */
#include <gtest/gtest.h>
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/token_reader.h"
#include "temp_dir.h"

namespace selvano {
namespace {

TEST(TokenReader, SplitsOnAnyRunOfBlanks) {
    TokenReader reader(" Jan\tKowalski \r\n\n 12.50 -3\n", "test.stt");
    EXPECT_EQ(reader.word("imię"), "Jan");
    EXPECT_EQ(reader.word("nazwisko"), "Kowalski");
    EXPECT_FLOAT_EQ(reader.real("ranking"), 12.5f);
    // The CRLF and the empty line put 12.50 and -3 on the third line.
    EXPECT_EQ(reader.line(), 3);
    EXPECT_EQ(reader.integer("liczba"), -3);
    EXPECT_TRUE(reader.at_end());
    // Past the last token, try_word gives an empty optional instead of throwing.
    EXPECT_FALSE(reader.try_word().has_value());
}

TEST(TokenReader, NumbersMustFillTheirToken) {
    // 99999999999 is beyond int range and an empty text has no token at all; both fail the same
    // way as a malformed token.
    for (const char* text : {"12abc", "abc", "1.5", "99999999999", "--1", "+", ""}) {
        TokenReader reader(text, "plik.stt");
        EXPECT_THROW(reader.integer("liczba"), FileFormatError) << '"' << text << '"';
    }
    for (const char* text : {"x1.0", "1.0.0", "nan", "inf", "1e999"}) {
        TokenReader reader(text, "plik.stt");
        EXPECT_THROW(reader.real("ranking"), FileFormatError) << text;
    }
    TokenReader reader("+7 2147483647 -2147483648 100 1e2", "plik.stt");
    EXPECT_EQ(reader.integer("a"), 7);
    EXPECT_EQ(reader.integer("b"), 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    EXPECT_EQ(reader.integer("c"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(reader.real("d"), 100.0f);
    // A real may carry an exponent, so 1e2 reads as 100.
    EXPECT_FLOAT_EQ(reader.real("e"), 100.0f);
}

TEST(TokenReader, ErrorNamesFileAndLine) {
    TokenReader reader("a\nb\nxyz", "Daty.stt");
    reader.word("a");
    reader.word("b");
    try {
        reader.integer("liczba");
        FAIL() << "no error";
    } catch (const FileFormatError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Daty.stt"), std::string::npos) << text;
        EXPECT_NE(text.find(" 3:"), std::string::npos) << text;
        EXPECT_NE(text.find("xyz"), std::string::npos) << text;
    }
}

TEST(LeadingNumbers, TakeTheNumberAtTheStart) {
    EXPECT_EQ(leading_int("42abc"), 42);
    EXPECT_EQ(leading_int("-7"), -7);
    EXPECT_EQ(leading_int("+7x"), 7);
    EXPECT_EQ(leading_int("x7"), 0);
    EXPECT_EQ(leading_int(""), 0);
    // Out-of-range prefixes are clamped to the int limits instead of failing, unlike TokenReader.
    EXPECT_EQ(leading_int("99999999999999"), 2147483647);
    EXPECT_EQ(leading_int("-99999999999999"), -2147483647 - 1);
    EXPECT_DOUBLE_EQ(leading_real("123.25x"), 123.25);
    EXPECT_DOUBLE_EQ(leading_real("-1.5"), -1.5);
    EXPECT_DOUBLE_EQ(leading_real("abc"), 0.0);
}

TEST(AtomicFile, ReplacesThroughTheWorkFile) {
    test::TempDir dir;
    dir.write("Daty.stt", "old");
    write_file_atomically(dir / "Daty.stt", default_work_file(dir / "Daty.stt"), "new contents");
    EXPECT_EQ(dir.read("Daty.stt"), "new contents");
    EXPECT_FALSE(dir.exists("Daty.tmp"));
    // The work file is the target with its extension replaced by .tmp.
    EXPECT_EQ(default_work_file(dir / "baza.stt"), dir / "baza.tmp");

    append_file_atomically(dir / "Daty.stt", dir / "Daty.tmp", "\nmore");
    EXPECT_EQ(dir.read("Daty.stt"), "new contents\nmore");
    // Appending to a file that does not exist creates it holding just the appended text.
    append_file_atomically(dir / "Nowy.stt", dir / "Nowy.tmp", "first");
    EXPECT_EQ(dir.read("Nowy.stt"), "first");
}

TEST(AtomicFile, FailureKeepsTheOldFileAndNamesIt) {
    test::TempDir dir;
    const auto target = dir / "missing-folder" / "Zawodnicy.stt";
    try {
        write_file_atomically(target, default_work_file(target), "x");
        FAIL() << "no error";
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("Zawodnicy.stt"), std::string::npos);
    }

    dir.write("Zawodnicy.stt", "kept");
    // A work file that cannot be created (a folder stands in its way).
    std::filesystem::create_directory(dir / "Zawodnicy.tmp");
    EXPECT_THROW(write_file_atomically(dir / "Zawodnicy.stt", dir / "Zawodnicy.tmp", "lost"),
                 FileWriteError);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "kept");
}

}  // namespace
}  // namespace selvano
