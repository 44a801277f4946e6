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

// One refused file: its label, its text, the line number the message must show, and a part of the
// message.
struct BadCase {
    const char* label;
    std::string text;
    int line;              // where the message places the fault
    const char* fragment;  // UTF-8 part of the message
};

const std::string kRounds = "1 2\n1 2 \n400 350 \n";
// A name line, a record line whose third field counts games (here one), and one line per game. The
// last record field -1.000000 marks no typed rating.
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

// Each case gets fresh state, so a refused file cannot leave anything for the next.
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
            // The message is turned from cp1250 into UTF-8 so the UTF-8 fragments can be found in
            // it.
            const std::string message = cp1250_to_utf8(error.what());
            // The place reads as "path, wiersz N:", the path being the one the stream was given.
            EXPECT_NE(message.find("Jesien/Jesien.stt, wiersz " + std::to_string(c.line) + ":"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
        // No question may be asked for a file that is refused.
        EXPECT_EQ(prompt.questions(), 0);
    }
}

TEST(BadStateFile, NothingIsAskedOrWrittenBeforeTheWholeFileIsChecked) {
    // Version 14 asks for the date and a missing player would be added to the
    // register; a fault at the very end must stop both.
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Jesien");
    // Version 14 has no date on the counts line. "Nowy Gracz" is not in the register, and the last
    // game line ends in "x".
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
    // The register keeps its five players, and no register file is written to the folder.
    EXPECT_EQ(reg.players.size(), 5u);
    EXPECT_FALSE(dir.exists("Zawodnicy.stt"));
    // The state file on disk is left exactly as it was.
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

// Ranks and scores are held to what the program itself writes: a tournament
// rank from 100 to 10000 (the rating 9999.99 rounded), a typed rating from
// 100.00 to 9999.99 or none (-1), a score from -99999 to 99999, the bye's
// place of a round without one. Anything else would overflow the scalps and
// points computed from it, and is refused with the file, the line and the field.
TEST(BadArchive, RanksAndScoresBeyondWhatTheProgramWritesAreRefused) {
    // One range case: Jan's record, his game, round 1's scores, and where the refusal is placed.
    // Zero means the entry must be read.
    struct RangeCase {
        const char* label;
        std::string record;  // Jan's record line, line 8
        std::string game;    // Jan's game, line 9
        std::string scores;  // the scores of round 1, line 6
        int line;            // 0: taken
        const char* fragment;
    };
    const std::string record = "1 150 1 1 2 400 0 0 -1.000000";
    const std::string game = "2 1 140 400 350 1 0 0";
    const std::string scores = "400 350";
    // 9999.990234 is how the float 9999.99 prints with six decimals, so it counts as the highest
    // typed rating.
    const std::vector<RangeCase> cases = {
        {"lowest and highest rank", "1 100 1 1 2 400 0 0 -1.000000", "2 1 10000 400 350 1 0 0",
         scores, 0, ""},
        {"lowest typed rating", "1 150 1 1 2 400 0 0 100.000000", game, scores, 0, ""},
        {"highest typed rating", "1 150 1 1 2 400 0 0 9999.990234", game, scores, 0, ""},
        {"lowest and highest score", record, "2 1 140 -99999 99999 1 0 0", "-99999 99999", 0, ""},
        {"tournament rank of an int's end", "1 2147483647 1 1 2 400 0 0 -1.000000", game, scores, 8,
         "ranking turniejowy zawodnika Jan Kowalski (2147483647) jest spoza zakresu od 100 do "
         "10000"},
        {"tournament rank below 100", "1 99 1 1 2 400 0 0 -1.000000", game, scores, 8,
         "ranking turniejowy zawodnika Jan Kowalski (99) jest spoza zakresu"},
        {"opponent's rank of an int's end", record, "2 1 2147483647 400 350 1 0 0", scores, 9,
         "ranking przeciwnika zawodnika Jan Kowalski (2147483647) jest spoza zakresu od 100 do "
         "10000"},
        {"opponent's rank above 10000", record, "2 1 10001 400 350 1 0 0", scores, 9,
         "ranking przeciwnika zawodnika Jan Kowalski (10001) jest spoza zakresu"},
        {"own score too high", record, "2 1 140 100000 350 1 0 0", scores, 9,
         "wynik zawodnika Jan Kowalski (100000) jest spoza zakresu od -99999 do 99999"},
        {"opponent's score too low", record, "2 1 140 400 -2147483648 1 0 0", scores, 9,
         "wynik przeciwnika zawodnika Jan Kowalski (-2147483648) jest spoza zakresu"},
        {"round score too high", record, game, "400 4000000", 6,
         "wynik w rundzie 1 (4000000) jest spoza zakresu od -99999 do 99999"},
        {"typed rating below 100", "1 150 1 1 2 400 0 0 99.990000", game, scores, 8,
         "ranking nadany ręcznie zawodnika Jan Kowalski (99.99) jest spoza zakresu od 100.00 do "
         "9999.99"},
        {"typed rating above 9999.99", "1 150 1 1 2 400 0 0 10000.000000", game, scores, 8,
         "(10000.00) jest spoza zakresu"},
        {"negative typed rating other than none", "1 150 1 1 2 400 0 0 -2.000000", game, scores, 8,
         "(-2.00) jest spoza zakresu"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = "Jesien 2026-11-07\nVERSION 15\n1 2 0 2026-11-07\n1 2\n1 2 \n" +
                                 c.scores + " \nJan Kowalski\n" + c.record + "\n" + c.game + "\n" +
                                 kAnna + "----------\n";
        Register reg = test::fixture_register();
        test::TempDir dir;
        test::ScriptedPrompt prompt;
        FixedClock clock(date_from_ymd(2026, 12, 15));
        ReadContext context{reg, dir.path(), prompt, clock};
        StateStream in(text, "baza.stt");
        // Accepted cases must yield exactly one entry, and no error is expected.
        if (c.line == 0) {
            const auto archive = read_archive(in, context);
            ASSERT_TRUE(archive.has_value());
            EXPECT_EQ(archive->size(), 1u);
            continue;
        }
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
        // Nothing may be asked whether the entry is taken or refused.
        EXPECT_EQ(prompt.questions(), 0);
    }
}

}  // namespace
}  // namespace selvano
