/*
 * Checks the list of reports offered for printing and the lines each one gives.
 * tournament_printouts and ranking_printouts find which report files exist and order them.
 * printout_lines reads a listed file or, for the alphabetical pairing, builds the text from the
 * open round. printout_shape tells the page layout which lines form the heading and where blocks
 * start. alphabetical_pairings_text is also compared with a golden file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/errors.h"
#include "golden.h"
#include "reports/alphabetical_pairings.h"
#include "reports/printable_reports.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TournamentFixture;

// Reads a golden file from the test data's print folder as raw bytes, with no line-ending
// conversion.
std::string print_data(const std::string& name) {
    std::ifstream in(fs::path(SELVANO_TEST_DATA) / "print" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Round 3 of Liga: two tables and a bye, Polish names in every position of
// the order.
struct RoundThree : TournamentFixture {
    // The pair array {3, 1, 5, 2, 4} puts 3 against 1 at table 1 and 5 against 2 at table 2, with
    // entry 4 on the bye.
    RoundThree() {
        add("Łukasz", "Zieliński");
        add("Anna", "Żak");
        add("Zenon", "Nowak");
        add("Ewa", "Źdźbło");
        add("Jan", "Nowak");
        tournament().rounds_played = 2;
        state.round_open = true;
        state.pair_array = {3, 1, 5, 2, 4};
    }
};

TEST(AlphabeticalPairings, GoldenRoundWithBye) {
    RoundThree f;
    EXPECT_SAME_TEXT(print_data("expected_alphabetical.txt"),
                     alphabetical_pairings_text(f.tournament(), 3, f.state.pair_array));
}

// Pairs {4, 1, 2, 3} put Ola Lis against the first Jan Kos at table 1 and the second Jan Kos
// against Ewa Lis at table 2. Sorted by surname then first name, the two Kos rows tie and keep
// table order. Rows 0 to 3 are the heading, so row 4 names Ola Lis and row 5 names Ewa Lis.
TEST(AlphabeticalPairings, EqualNamesKeepTheirTableOrder) {
    TournamentFixture f;
    f.add("Jan", "Kos");
    f.add("Jan", "Kos");
    f.add("Ewa", "Lis");
    f.add("Ola", "Lis");
    const std::vector<std::string> lines =
        split_report_lines(alphabetical_pairings_text(f.tournament(), 1, {4, 1, 2, 3}));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[4].find("Ola Lis"), std::string::npos) << lines[4];  // table 1's Kos
    EXPECT_NE(lines[5].find("Ewa Lis"), std::string::npos) << lines[5];  // table 2's Kos
    EXPECT_EQ(lines[6].substr(0, 7), "Lis Ewa");
    EXPECT_EQ(lines[7].substr(0, 7), "Lis Ola");
}

// A temporary folder holding the tournament folder Liga; write puts a file there whose text is, by
// default, just a title line.
struct Folder {
    TempDir dir;
    fs::path folder = dir.path() / "Liga";
    Folder() { fs::create_directory(folder); }
    void write(const std::string& name, const std::string& text = "Liga\n") const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
};

// Turns each title from code page 1250 to UTF-8 so it can be compared with the literals.
std::vector<std::string> titles(const std::vector<PrintableReport>& reports) {
    std::vector<std::string> shown;
    for (const PrintableReport& report : reports)
        shown.push_back(cp1250_to_utf8(report.title));
    return shown;
}

// With the round open, the built alphabetical pairing of round 3 comes first. The files of round 3
// and of earlier rounds follow, newest first, and the ranking list from the base folder comes
// last. Liga2W.txt is not there, so no results of round 2 are offered.
TEST(PrintableReports, NewestFirstOnlyWhatExists) {
    RoundThree f;
    Folder files;
    for (const char* name : {"Liga1.txt", "Liga1W.txt", "Liga2.txt", "Liga3R.txt", "Liga3K.txt"})
        files.write(name);
    std::ofstream(files.dir.path() / "Ranking.txt") << "RANKING\n";
    EXPECT_EQ(titles(tournament_printouts(files.dir.path(), f.tournament(), true)),
              (std::vector<std::string>{
                  "Kojarzenia alfabetycznie - runda 3", "Rozstawienie rundy 3 (Liga3R.txt)",
                  "Karty wyników rundy 3 (Liga3K.txt)", "Klasyfikacja po 2 rundzie (Liga2.txt)",
                  "Klasyfikacja po 1 rundzie (Liga1.txt)", "Wyniki 1 rundy (Liga1W.txt)",
                  "Lista rankingowa (Ranking.txt)"}));

    // Between rounds the open round's reports are not offered, even when its
    // files are still there; the final reports come first once written.
    files.write("Liga.txt");
    files.write("LigaHH.txt");
    // The final standings come before the player histories.
    EXPECT_EQ(titles(tournament_printouts(files.dir.path(), f.tournament(), false)),
              (std::vector<std::string>{
                  "Klasyfikacja końcowa (Liga.txt)", "Historie zawodników (LigaHH.txt)",
                  "Klasyfikacja po 2 rundzie (Liga2.txt)", "Klasyfikacja po 1 rundzie (Liga1.txt)",
                  "Wyniki 1 rundy (Liga1W.txt)", "Lista rankingowa (Ranking.txt)"}));
}

// From the main menu only Ranking.txt in the base folder is looked for. None gives an empty list;
// one gives a single ranking_list whose PDF goes beside it.
TEST(PrintableReports, RankingListAloneFromTheMainMenu) {
    TempDir dir;
    EXPECT_TRUE(ranking_printouts(dir.path()).empty());
    std::ofstream(dir.path() / "Ranking.txt") << "RANKING\n";
    const std::vector<PrintableReport> reports = ranking_printouts(dir.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, PrintableKind::ranking_list);
    EXPECT_EQ(reports[0].file, dir.path() / "Ranking.txt");
    EXPECT_EQ(reports[0].pdf, dir.path() / "Ranking.pdf");
}

// A file is split into lines with both CRLF and LF endings removed. The alphabetical report has no
// file: its PDF takes the letter A after the round number, and its lines are built from the state.
TEST(PrintableReports, LinesReadAsWrittenOrMadeFromTheRound) {
    RoundThree f;
    Folder files;
    files.write("Liga2.txt", "Liga po 2 rundzie\r\n\nMIEJSCE\n");
    const std::vector<PrintableReport> reports =
        tournament_printouts(files.dir.path(), f.tournament(), true);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].pdf, files.folder / "Liga3A.pdf");
    EXPECT_EQ(reports[1].pdf, files.folder / "Liga2.pdf");
    EXPECT_EQ(printout_lines(reports[1], f.state),
              (std::vector<std::string>{"Liga po 2 rundzie", "", "MIEJSCE"}));
    const std::vector<std::string> made = printout_lines(reports[0], f.state);
    EXPECT_EQ(made, split_report_lines(print_data("expected_alphabetical.txt")));

    // Once the round is closed the alphabetical pairing cannot be built, and printout_lines
    // throws.
    f.state.round_open = false;
    EXPECT_THROW(printout_lines(reports[0], f.state), Error);
}

// A listed report is checked only when printed. The folder at Liga2.txt is listed first, being the
// newest, and reading it throws FileReadError naming the path relative to the base folder.
TEST(PrintableReports, AFileThatCannotBeReadIsNamed) {
    RoundThree f;
    Folder files;
    // A folder in the file's place: listed, and refused by name when printed.
    fs::create_directory(files.folder / "Liga2.txt");
    files.write("Liga1.txt");
    const std::vector<PrintableReport> reports =
        tournament_printouts(files.dir.path(), f.tournament(), false);
    ASSERT_EQ(reports.size(), 2u);
    try {
        printout_lines(reports[0], f.state);
        FAIL() << "read a folder as a report";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Liga/Liga2.txt"), std::string::npos)
            << error.what();
    }
    // Gone since the list was made: named too, never printed as an empty page.
    fs::remove(files.folder / "Liga1.txt");
    try {
        printout_lines(reports[1], f.state);
        FAIL() << "printed a report that is gone";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Liga/Liga1.txt"), std::string::npos)
            << error.what();
    }
}

// Score sheets have no heading, with a block at each RUNDA line (1 and 4). The histories keep
// their title and a blank as a 2-line heading, with blocks at each participant's line (2 and 7).
TEST(PrintoutShape, HeadingsAndBlocksOfEachReport) {
    const std::vector<std::string> sheets = {"", pl("RUNDA: 1 - STÓŁ: 1"), "---",
                                             "", pl("RUNDA: 1 - STÓŁ: 2"), "---"};
    const ReportShape sheet_shape = printout_shape(PrintableKind::score_sheets, sheets);
    EXPECT_EQ(sheet_shape.heading_lines, 0u);
    EXPECT_EQ(sheet_shape.block_starts, (std::vector<std::size_t>{1, 4}));

    const std::vector<std::string> histories = {
        "Liga", "", "  1  Jan Kos", "", pl("RUNDA STÓŁ      PRZECIWNIK"),
        "---",  "", "  2  Ewa Lis", "", pl("RUNDA STÓŁ      PRZECIWNIK"),
        "---"};
    const ReportShape history_shape = printout_shape(PrintableKind::player_histories, histories);
    EXPECT_EQ(history_shape.heading_lines, 2u);
    EXPECT_EQ(history_shape.block_starts, (std::vector<std::size_t>{2, 7}));

    // The ranking list's heading is its title, a blank, the column heading and the rule, 4 lines
    // in all. Its blocks open at the POCZEKALNIA line (6) and the WYPADLI Z RANKINGU line (11).
    const std::vector<std::string> ranking = {
        "RANKING",     "", "MIEJSCE", "---", "  1  Jan", "",
        "POCZEKALNIA", "", "MIEJSCE", "---", "",         "WYPADLI Z RANKINGU"};
    const ReportShape ranking_shape = printout_shape(PrintableKind::ranking_list, ranking);
    EXPECT_EQ(ranking_shape.heading_lines, 4u);
    EXPECT_EQ(ranking_shape.block_starts, (std::vector<std::size_t>{6, 11}));

    // The same lines give the standings a 4-line heading and the pairing a 2-line one. The
    // standings get no blocks here, even from lines shaped like score sheets.
    EXPECT_EQ(printout_shape(PrintableKind::standings, ranking).heading_lines, 4u);
    EXPECT_EQ(printout_shape(PrintableKind::pairing, ranking).heading_lines, 2u);
    EXPECT_TRUE(printout_shape(PrintableKind::standings, sheets).block_starts.empty());
}

}  // namespace
}  // namespace selvano
