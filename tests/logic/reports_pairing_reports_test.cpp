/*
 * Checks the text reports written when a round is paired. score_sheets_text builds one sheet per
 * table. write_pairing_reports writes the pairing (R) and score-sheet (K) files into a folder
 * named after the tournament and gathers each failure. round_report_name builds the file names.
 * The fixture's tournament is called Liga unless it is given a name, so reports land in
 * Liga/Liga<round>R.txt and Liga<round>K.txt. pl turns a UTF-8 literal into the code page 1250
 * text the reports hold.
 */
#include <gtest/gtest.h>

#include "reports/pairing_reports.h"
#include "reports/tournament_folder.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// One rating case: the participant's rank_override (-1 here meaning none), the register rating,
// and the text expected in the sheet's rating column.
struct RatingCase {
    const char* what;
    float override_rank;
    float register_rank;
    const char* shown;
};

class ScoreSheetRating : public ::testing::TestWithParam<RatingCase> {};

// The rating shown is the override whenever it is 0 or more, otherwise the register rating raised
// to 100 when below it. Both print with two decimals, so 98.2 gives 100.00 and 152.4 gives 152.40.
TEST_P(ScoreSheetRating, OverrideThenRegisterThenHundred) {
    const RatingCase& c = GetParam();
    TournamentFixture f;
    participant_& p = f.add("Jan", "Kos", 100, "Miasto", c.register_rank);
    p.rank_override = c.override_rank;
    f.add("Ewa", "Lis");
    const std::string sheets = score_sheets_text(f.tournament(), 1, {1, 2});
    // The row ends with the big points (0.0 here), a blank and an empty line.
    const std::string row =
        std::string("   1  Jan Kos                        ") + c.shown + "   0.0 \n\n";
    EXPECT_NE(sheets.find(row), std::string::npos) << c.what << "\n" << sheets;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSheetRating,
    ::testing::Values(RatingCase{"override", 150.5f, 180.0f, "150.50"},
                      RatingCase{"override of exactly 100 counts", 100.0f, 180.0f, "100.00"},
                      RatingCase{"override 0 counts (set means >= 0)", 0.0f, 180.0f, "0.00"},
                      RatingCase{"register rating below 100", -1.0f, 98.2f, "100.00"},
                      RatingCase{"waiting room with a register rating above 100", -1.0f, 131.0f,
                                 "131.00"},
                      RatingCase{"register rating with decimals", -1.0f, 152.4f, "152.40"}));

// Big points are held in halves, so 7 prints as 3.5 and 21 as 10.5; the wider number lengthens the
// row rather than being cut. With three entries the third is on the bye and gets no sheet.
TEST(ScoreSheets, PointsWidenTheLineAndTheByeHasNoSheet) {
    TournamentFixture f;
    f.add("Jan", "Kos").big_points = 7;
    f.add("Ewa", "Lis").big_points = 21;
    f.add("Ola", "Bye");
    const std::string sheets = score_sheets_text(f.tournament(), 4, {1, 2, 3});
    EXPECT_NE(sheets.find("   1  Jan Kos                        100.00   3.5 \n\n"),
              std::string::npos);
    EXPECT_NE(sheets.find("   2  Ewa Lis                        100.00   10.5 \n\n"),
              std::string::npos);
    EXPECT_EQ(sheets.find("Ola"), std::string::npos);
    // The text ends with a rule of 72 dashes and two line feeds, so it lies 72 + 2 = 74 characters
    // from the end.
    EXPECT_EQ(sheets.rfind(std::string(72, '-') + "\n\n"), sheets.size() - 74);
}

// Five entries after two rounds played: the pairing is for round 3, with tables 1-2 and 3-4 and
// the fifth on the bye (PAUZA), so there are sheets for two tables only.
TEST(PairingReport, OddFieldInRoundThreeOfLiga) {
    TournamentFixture f;
    for (const char* s : {"A", "B", "C", "D", "E"})
        f.add("Jan", s);
    f.tournament().rounds_played = 2;
    TempDir dir;
    const WriteFailures failures =
        write_pairing_reports(dir.path(), f.tournament(), {1, 2, 3, 4, 5});
    EXPECT_TRUE(failures.empty()) << failures.text();
    const std::string report = dir.read("Liga/Liga3R.txt");
    EXPECT_EQ(report,
              "Liga - Rozstawienie do 3 rundy\n\n"
              "1.                          Jan A - Jan B                         \n"
              "2.                          Jan C - Jan D                         \n"
              "3.                          Jan E - PAUZA\n");
    const std::string sheets = dir.read("Liga/Liga3K.txt");
    // The score-sheet file begins with an empty line before its first sheet.
    EXPECT_EQ(sheets.substr(0, 1), "\n");
    EXPECT_NE(sheets.find(pl("RUNDA: 3 - STÓŁ: 1\n")), std::string::npos);
    EXPECT_NE(sheets.find(pl("RUNDA: 3 - STÓŁ: 2\n")), std::string::npos);
    EXPECT_EQ(sheets.find(pl("STÓŁ: 3")), std::string::npos);
}

TEST(PairingReport, SecondWriteReplacesTheFirst) {
    TournamentFixture f;
    f.add("Jan", "A");
    f.add("Jan", "B");
    TempDir dir;
    write_pairing_reports(dir.path(), f.tournament(), {1, 2});
    write_pairing_reports(dir.path(), f.tournament(), {2, 1});
    EXPECT_EQ(dir.read("Liga/Liga1R.txt"),
              "Liga - Rozstawienie do 1 rundy\n\n"
              "1.                          Jan B - Jan A                         \n");
    EXPECT_NE(dir.read("Liga/Liga1K.txt").find("   2  Jan B"), std::string::npos);
    EXPECT_FALSE(dir.exists("Liga/Liga1R.tmp"));
}

// The tournament's name is used in UTF-8 for the folder and the file names on disk, while the
// title inside the report stays in code page 1250, as pl gives it.
TEST(TournamentFolder, PolishNamesAreUtf8OnDisk) {
    TournamentFixture f("Jesień_w_Łodzi");
    f.add("Jan", "A");
    f.add("Jan", "B");
    TempDir dir;
    EXPECT_TRUE(write_pairing_reports(dir.path(), f.tournament(), {1, 2}).empty());
    EXPECT_TRUE(dir.exists("Jesień_w_Łodzi/Jesień_w_Łodzi1R.txt"));
    // The title inside is code page 1250.
    EXPECT_EQ(dir.read("Jesień_w_Łodzi/Jesień_w_Łodzi1R.txt").substr(0, 14), pl("Jesień_w_Łodzi"));
    // round_report_name joins the name, the round number, the report letter and .txt.
    EXPECT_EQ(round_report_name(pl("Łódź"), 12, "W"), pl("Łódź12W.txt"));
}

// The base folder does not exist, so the tournament folder cannot be made and every file fails.
// The first message is checked only for its start (rfind at 0): the file path and the folder, with
// the system's reason following in parentheses.
TEST(TournamentFolder, AFolderThatCannotBeMadeIsNamedWithItsReason) {
    TournamentFixture f;
    f.add("Jan", "A");
    f.add("Jan", "B");
    TempDir dir;
    const WriteFailures failures =
        write_pairing_reports(dir / "missing-data-folder", f.tournament(), {1, 2});
    // The two reports; the web pages could not be begun in a missing data folder.
    ASSERT_EQ(failures.messages().size(), 3u);
    EXPECT_EQ(
        failures.messages()[0].rfind(
            pl("Nie można zapisać pliku Liga/Liga1R.txt. Nie można utworzyć folderu Liga ("), 0),
        0u)
        << failures.messages()[0];
}

// Names that are empty, a path step, or that hold a separator or a NUL byte are refused as folder
// names; the NUL survives because the length 3 is given. Each gives three failures, and nothing
// appears in inner or beside it. inner lies one level down so that anything climbing out with ..
// would show up in dir.
TEST(TournamentFolder, ANameThatIsNoFolderNameWritesNothing) {
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "../Liga", "a/b", std::string("a\0b", 3)}) {
        TournamentFixture f;
        f.tournament().name = name;
        f.add("Jan", "A");
        f.add("Jan", "B");
        TempDir dir;
        const std::filesystem::path inner = dir.path() / "inner";
        std::filesystem::create_directory(inner);
        const WriteFailures failures = write_pairing_reports(inner, f.tournament(), {1, 2});
        // The two reports and the web pages' folder.
        EXPECT_EQ(failures.messages().size(), 3u) << name;
        EXPECT_TRUE(std::filesystem::is_empty(inner)) << name;
        EXPECT_FALSE(dir.exists("Liga1R.txt")) << name;
        EXPECT_FALSE(dir.exists("Liga")) << name;
    }
}

}  // namespace
}  // namespace selvano
