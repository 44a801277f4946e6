// Reading a spreadsheet file of players: encodings, separators, RFC 4180
// quoting, rows kept for the messages, and the files refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp1250.h"
#include "register/csv_reader.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps only each record's fields, dropping row numbers, so whole tables compare against a Rows
// literal.
Rows fields_of(const CsvTable& table) {
    Rows rows;
    for (const CsvRecord& record : table.records)
        rows.push_back(record.fields);
    return rows;
}

// The row each record is reported under, counted from 1, as used in error messages.
std::vector<int> row_numbers(const CsvTable& table) {
    std::vector<int> rows;
    for (const CsvRecord& record : table.records)
        rows.push_back(record.row);
    return rows;
}

// Each case checks the detected encoding and separator, the fields as UTF-8, and the row numbers.
TEST(CsvReader, EncodingsSeparatorsAndQuoting) {
    struct Case {
        const char* what;
        std::string bytes;
        CsvEncoding encoding;
        char separator;
        Rows fields;  // UTF-8
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {"comma, UTF-8 without BOM, CR LF",
         "Kowalski Jan,Kraków\r\nNowak Adam,Łódź\r\n",
         CsvEncoding::utf8,
         ',',
         {{"Kowalski Jan", "Kraków"}, {"Nowak Adam", "Łódź"}},
         {1, 2}},
        {"semicolon with BOM, decimal comma stays in its field",
         "\xEF\xBB\xBFKowalski Jan;Kraków;150,5\n",
         CsvEncoding::utf8_with_bom,
         ';',
         {{"Kowalski Jan", "Kraków", "150,5"}},
         {1}},
        {"code page 1250",
         pl("Żak Ewa;Łódź\nŚliwa Óla;Końskie\n"),
         CsvEncoding::cp1250,
         ';',
         {{"Żak Ewa", "Łódź"}, {"Śliwa Óla", "Końskie"}},
         {1, 2}},
        {"quoted separators, doubled quotes and line breaks",
         "\"Kowalski, Jan\",\"Nowa \"\"Wieś\"\"\"\r\n\"Nowak\r\nAdam\",X\r\n",
         CsvEncoding::utf8,
         ',',
         {{"Kowalski, Jan", "Nowa \"Wieś\""}, {"Nowak\r\nAdam", "X"}},
         {1, 2}},
        {"commas inside quotes do not decide the separator",
         "\"Kowalski, Jan\";Kraków\nNowak Adam;Łódź",
         CsvEncoding::utf8,
         ';',
         {{"Kowalski, Jan", "Kraków"}, {"Nowak Adam", "Łódź"}},
         {1, 2}},
        {"CR alone ends a record, the last needs no line end",
         "a,b\rc,d",
         CsvEncoding::utf8,
         ',',
         {{"a", "b"}, {"c", "d"}},
         {1, 2}},
        {"blank records are left out but keep their row numbers",
         "a,b\n\n , \nc,d\n",
         CsvEncoding::utf8,
         ',',
         {{"a", "b"}, {"c", "d"}},
         {1, 4}},
        {"one column, empty fields kept",
         "Kowalski Jan\nNowak Adam,,\n",
         CsvEncoding::utf8,
         ',',
         {{"Kowalski Jan"}, {"Nowak Adam", "", ""}},
         {1, 2}},
    };
    // Every case is read under the name "lista.csv"; c.what tags each failing expectation with its
    // case.
    for (const Case& c : cases) {
        const CsvTable table = read_csv(c.bytes, "lista.csv");
        EXPECT_EQ(table.encoding, c.encoding) << c.what;
        EXPECT_EQ(table.separator, c.separator) << c.what;
        EXPECT_EQ(fields_of(table), c.fields) << c.what;
        EXPECT_EQ(row_numbers(table), c.rows) << c.what;
    }
}

TEST(CsvReader, ColumnsCountTheWidestRecord) {
    // "a", "b,c,d" and "e,f" have 1, 3 and 2 fields, so columns is the widest count, 3.
    EXPECT_EQ(read_csv("a\nb,c,d\ne,f\n", "x.csv").columns, 3);
}

// Every case must throw ImportFileError whose message names the file and holds the expected
// phrase. A read that returns normally is a failure.
TEST(CsvReader, FilesThatCannotBeAPlayerListAreRefusedNamingThem) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;  // UTF-8
    };
    // Text full of NUL bytes is refused as not text rather than read as CSV. The unclosed quote is
    // reported by the row it opened on, 2. A byte order mark vouches for UTF-8, so a following
    // invalid byte is refused instead of trying another encoding.
    const std::vector<Case> cases = {
        {"empty", "", "” jest pusty"},
        {"only blank lines", "\r\n \r\n,,\r\n", "” jest pusty"},
        {"UTF-16 text", std::string("K\0o\0w\0", 6), "nie jest plikiem tekstowym"},
        {"a workbook", std::string("PK\x03\x04\0\0", 6), "nie jest plikiem tekstowym"},
        {"quote never closed", "a,b\n\"Kowalski,Jan\nNowak,Adam\n",
         "cudzysłów otwarty w wierszu 2 nie jest zamknięty"},
        {"byte order mark before text that is not UTF-8", "\xEF\xBB\xBFKowalski\xB3,x\n",
         "nie jest poprawnym tekstem UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            // The file name goes through pl, and the message is run through cp1250_to_utf8 before
            // searching, so name and phrase are compared as UTF-8.
            read_csv(c.bytes, pl("członkowie.csv"));
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const ImportFileError& error) {
            const std::string message = cp1250_to_utf8(error.what());
            EXPECT_NE(message.find("Plik „członkowie.csv"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
    }
}

// read_csv_file refuses a missing path and a folder alike with ImportFileError naming the file,
// and for a real file returns its bytes unchanged.
TEST(CsvReader, MissingOrUnreadableFilesAreRefusedNamingThem) {
    test::TempDir dir;
    try {
        read_csv_file(dir / "brak.csv");
        ADD_FAILURE() << "a missing file read";
    } catch (const ImportFileError& error) {
        // Here what() is searched as it is, since the file names are plain ASCII.
        EXPECT_NE(std::string(error.what()).find("brak.csv"), std::string::npos) << error.what();
    }
    std::filesystem::create_directory(dir / "katalog.csv");
    try {
        read_csv_file(dir / "katalog.csv");
        ADD_FAILURE() << "a folder read as a file";
    } catch (const ImportFileError& error) {
        EXPECT_NE(std::string(error.what()).find("katalog.csv"), std::string::npos) << error.what();
    }
    dir.write("lista.csv", "Kowalski Jan,Kraków\n");
    EXPECT_EQ(read_csv_file(dir / "lista.csv"), "Kowalski Jan,Kraków\n");
}

}  // namespace
}  // namespace selvano
