// Damaged tournament files are refused whole, with the file, the line and the
// fault in the message, before any question is asked or anything is built.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "storage/state_reader.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

struct BadCase {
    const char* label;
    std::string text;
    int line;              // where the message places the fault
    const char* fragment;  // UTF-8 part of the message
};

const std::string kRounds = "1 2\n1 2 \n400 350 \n";
const std::string kJan = "Jan Kowalski\n1 150 1 1 2 400 0 0 -1.000000\n2 1 140 400 350 1 0 0\n";
const std::string kAnna = "Anna Nowak\n2 140 1 0 0 350 0 0 -1.000000\n1 1 150 350 400 1 0 0\n";

std::vector<BadCase> bad_state_files() {
    return {
        {"count not a number", "VERSION 15\n1 x 0 2026-11-07\n" + kRounds + kJan + kAnna, 2,
         "liczba zawodników nie jest liczbą całkowitą: x"},
        {"score not a number", "VERSION 15\n1 2 0 2026-11-07\n1 2\n1 2 \n400 3S0 \n" + kJan + kAnna,
         5, "wynik w rundzie nie jest liczbą całkowitą: 3S0"},
        {"version not a number", "VERSION xv\n1 2 0 2026-11-07\n" + kRounds + kJan + kAnna, 1,
         "numer wersji"},
        {"number out of range",
         "VERSION 15\n1 2 0 2026-11-07\n1 2\n1 2147483648 \n400 350 \n" + kJan + kAnna, 4,
         "numer startowy w parach rundy"},
        {"override not a number",
         "VERSION 15\n1 2 0 2026-11-07\n" + kRounds +
             "Jan Kowalski\n1 150 1 1 2 400 0 0 inf\n2 1 140 400 350 1 0 0\n" + kAnna,
         7, "ranking nadany ręcznie nie jest liczbą: inf"},
        {"first name over 29 characters",
         "VERSION 15\n1 2 0 2026-11-07\n" + kRounds + "Janjanjanjanjanjanjanjanjanjan Kowalski\n" +
             "1 150 1 1 2 400 0 0 -1.000000\n2 1 140 400 350 1 0 0\n" + kAnna,
         6, "imię zawodnika ma więcej niż 29 znaków"},
        {"ends inside the rounds", "VERSION 15\n1 0 0 2026-11-07\n1 2\n1 2 \n400 ", 5,
         "plik kończy się w środku turnieju"},
        {"ends inside a participant",
         "VERSION 15\n1 2 0 2026-11-07\n" + kRounds + kJan + "Anna Nowak\n2 140 1 0", 10,
         "plik kończy się w środku turnieju"},
        {"more than 250 games",
         "VERSION 15\n1 2 0 2026-11-07\n" + kRounds +
             "Jan Kowalski\n1 150 251 1 2 400 0 0 -1.000000\n" + kAnna,
         7, "(251) jest spoza zakresu 0-250"},
        {"negative games",
         "VERSION 15\n1 2 0 2026-11-07\n" + kRounds +
             "Jan Kowalski\n1 150 -1 1 2 400 0 0 -1.000000\n" + kAnna,
         7, "(-1) jest spoza zakresu 0-250"},
        {"more participants than counted",
         "VERSION 15\n1 1 0 2026-11-07\n" + kRounds + kJan + kAnna, 9,
         "liczby w pliku się nie zgadzają"},
        {"negative count", "VERSION 15\n1 2 -1 2026-11-07\n" + kRounds + kJan + kAnna, 2,
         "liczba wycofanych zawodników jest ujemna"},
        {"rounds counted beyond the file",
         "VERSION 15\n2147483647 2 0 2026-11-07\n" + kRounds + kJan + kAnna, 2,
         "nie zgadza się z długością pliku"},
        {"participants counted beyond the file",
         "VERSION 15\n1 2147483647 2147483647 2026-11-07\n" + kRounds + kJan + kAnna, 2,
         "nie zgadza się z długością pliku"},
        {"round length beyond the file",
         "VERSION 15\n1 2 0 2026-11-07\n1 2147483647\n1 2 \n400 350 \n" + kJan + kAnna, 3,
         "liczba pozycji rundy (2147483647) nie zgadza się z długością pliku"},
        {"not a calendar day", "VERSION 15\n1 2 0 2026-02-30\n" + kRounds + kJan + kAnna, 2,
         "data turnieju nie jest poprawną datą: 2026-02-30"},
        {"date word too long", "VERSION 15\n1 2 0 2026-11-07T10\n" + kRounds + kJan + kAnna, 2,
         "data turnieju jest za długa"},
        {"empty file", "", 1, "plik jest pusty"},
    };
}

TEST(BadStateFile, IsRefusedWithFileLineAndFault) {
    for (const BadCase& c : bad_state_files()) {
        SCOPED_TRACE(c.label);
        Register reg = test::fixture_register();
        test::TempDir dir;
        test::ScriptedPrompt prompt;
        FixedClock clock(date_from_ymd(2026, 12, 15));
        ReadContext context{reg, dir.path(), prompt, clock};
        StateStream in(c.text, "Jesien/Jesien.stt");
        try {
            read_state_file(in, "Jesien", context);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& error) {
            const std::string message = cp1250_to_utf8(error.what());
            EXPECT_NE(message.find("Jesien/Jesien.stt, wiersz " + std::to_string(c.line) + ":"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
        EXPECT_EQ(prompt.questions(), 0);
    }
}

TEST(BadStateFile, NothingIsAskedOrWrittenBeforeTheWholeFileIsChecked) {
    // Version 14 asks for the date and a missing player would be added to the
    // register; a fault at the very end must stop both.
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Jesien");
    const std::string text = "VERSION 14\n1 2 0\n" + kRounds + kJan +
                             "Nowy Gracz\n2 140 1 0 0 350 0 0 -1.000000\n1 1 150 350 400 1 0 x\n";
    dir.write("Jesien/Jesien.stt", text);
    Register reg = test::fixture_register();
    test::ScriptedPrompt prompt;
    prompt.date_answers.push_back(date_from_ymd(2026, 11, 7));
    prompt.player_answers.push_back(test::add_with_town("Radom"));
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ReadContext context{reg, dir.path(), prompt, clock};
    EXPECT_THROW(load_tournament(dir.path(), "Jesien", context), FileFormatError);
    EXPECT_EQ(prompt.questions(), 0);
    EXPECT_EQ(reg.players.size(), 5u);
    EXPECT_FALSE(dir.exists("Zawodnicy.stt"));
    EXPECT_EQ(dir.read("Jesien/Jesien.stt"), text);
}

TEST(BadArchive, EntriesMustBeFramed) {
    const std::string entry =
        "Jesien 2026-11-07\nVERSION 15\n1 2 0 2026-11-07\n" + kRounds + kJan + kAnna;
    const std::vector<BadCase> cases = {
        // The last entry may end without it (see LastArchiveEntryMayLackItsSeparator),
        // but what stands in its place must be the separator.
        {"other text in place of the last separator", entry + "---------\n", 13,
         "brak linii \"----------\""},
        {"separator missing between entries", entry + entry + "----------\n", 13,
         "brak linii \"----------\""},
        {"header name over 255 characters",
         std::string(256, 'n') + " 2026-11-07\nVERSION 15\n1 2 0 2026-11-07\n" + kRounds + kJan +
             kAnna + "----------\n",
         1, "nazwa turnieju ma więcej niż 255 znaków"},
        {"header date not a day",
         "Jesien 2026-13-01\nVERSION 15\n1 2 0 2026-11-07\n" + kRounds + kJan + kAnna +
             "----------\n",
         1, "data turnieju nie jest poprawną datą"},
        {"header without version line",
         "Jesien 2026-11-07\n1 2 0\n" + kRounds + kJan + kAnna + "----------\n", 1,
         "liczba rund nie jest liczbą całkowitą: Jesien"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        Register reg = test::fixture_register();
        test::TempDir dir;
        test::ScriptedPrompt prompt;
        FixedClock clock(date_from_ymd(2026, 12, 15));
        ReadContext context{reg, dir.path(), prompt, clock};
        StateStream in(c.text, "baza.stt");
        try {
            read_archive(in, context);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& error) {
            const std::string message = cp1250_to_utf8(error.what());
            EXPECT_NE(message.find("baza.stt, wiersz " + std::to_string(c.line) + ":"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
        EXPECT_EQ(prompt.questions(), 0);
    }
}

}  // namespace
}  // namespace selvano
