/*
 * Checks the results and standings reports of a round. results_report_text lists each table's pair
 * and score. standings_report_text lists the given participants in the given order with their
 * points. The write functions store them as Liga<round>W.txt and Liga<round>.txt in the tournament
 * folder. In ReportMode::rebuilt the expected texts show full names and leave out entries that
 * have neither a game up to the round nor positive points.
 */
#include <gtest/gtest.h>

#include "core/text_format.h"
#include "reports/round_reports.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// The standings heading for round 2 of Liga, shared by the tests that compare whole texts. sizeof
// kHead - 1 is its length without the terminating NUL.
const char kHead[] =
    "Liga po 2 rundzie\n\n"
    "MIEJSCE                                              p-ty RAZEM +/-\n"
    "-------------------------------------------------------------------\n";

// Every participant in the order added; the standings number places by this order, not by points.
std::vector<participant_*> all_of(TournamentFixture& f) {
    std::vector<participant_*> list;
    for (const auto& p : f.tournament().participants)
        list.push_back(p.get());
    return list;
}

// At acceptance each name is cut to the first name's initial and the surname. Scores are indexed
// like the pair array: 412 for entry 1 and 388 for entry 2.
TEST(ResultsReport, AtAcceptanceShortNamesAndScores) {
    TournamentFixture f;
    f.add("Jan", "Kowalski");
    f.add("Anna", "Nowak");
    const std::string text =
        results_report_text(f.tournament(), 1, {1, 2}, {412, 388}, ReportMode::at_acceptance);
    EXPECT_EQ(text,
              "Liga - Wyniki 1 rundy\n\n"
              "1.       J.Kowalski - A.Nowak          412 : 388\n");
}

// Seven entries make three tables and a bye. The bye's kNoScore prints no score, and the bye takes
// the last table number, 4.
TEST(ResultsReport, SevenParticipantsEndWithTheByeAtTableFour) {
    TournamentFixture f;
    for (int i = 1; i <= 7; ++i)
        f.add("Jan", strprintf("K%d", i));
    const std::string text =
        results_report_text(f.tournament(), 2, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, kNoScore},
                            ReportMode::at_acceptance);
    EXPECT_EQ(text,
              "Liga - Wyniki 2 rundy\n\n"
              "1.             J.K1 - J.K2               1 : 2  \n"
              "2.             J.K3 - J.K4               3 : 4  \n"
              "3.             J.K5 - J.K6               5 : 6  \n"
              "4.             J.K7 - PAUZA\n");
}

// Entry 2 has withdrawn but is still named through the pair array; in rebuilt mode names are
// printed in full.
TEST(ResultsReport, ResolvesPlayersWhoLeftSince) {
    TournamentFixture f;
    f.add("Jan", "Kowalski");
    f.add("Anna", "Nowak");
    f.withdraw(2);
    const std::string text =
        results_report_text(f.tournament(), 1, {2, 1}, {10, 20}, ReportMode::rebuilt);
    EXPECT_EQ(text,
              "Liga - Wyniki 1 rundy\n\n"
              "1.             Anna Nowak - Jan Kowalski            10 : 20 \n");
}

// A line gets the equalisation columns when either equalisation is non-zero. Kos has none and ends
// at his big points (3 halves = 1.5). Lis's eq_big of -1 shows -0.5 with (0) small points, and
// Wrona's eq_small of 7 shows 0.0 (7).
TEST(StandingsReport, EqualisationsChooseTheLongLine) {
    TournamentFixture f;
    participant_& a = f.add("Jan", "Kos", 120, "Kraków");
    a.small_points = 500;
    a.big_points = 3;
    participant_& b = f.add("Ewa", "Lis", 100, "Gdańsk");
    b.small_points = 400;
    b.big_points = 2;
    b.eq_big = -1;  // -0.5 with no small-point part: still the long line
    participant_& c = f.add("Ola", "Wrona", 101, "Sopot");
    c.eq_small = 7;
    c.small_points = 7;
    const std::string text =
        standings_report_text(f.tournament(), 2, all_of(f), ReportMode::at_acceptance);
    EXPECT_EQ(text,
              std::string(kHead) +
                  pl("  1.Jan Kos                 120 Kraków               500  1.5\n"
                     "  2.Ewa Lis                 100 Gdańsk               400  1.0 -0.5 (0)\n"
                     "  3.Ola Wrona               101 Sopot                  7  0.0  0.0 (7)\n"));
}

// Rebuilt after round 2, Kos is listed with his round 1 game, Nowy with his 5 small points alone,
// and Bye with its points. Zero's points are negative, so Zero is left out.
TEST(StandingsReport, RebuiltLeavesOutWhoHadNeitherGamesNorPoints) {
    TournamentFixture f;
    // Played round 1 and 3; equalisation +1.0/+20 booked with the round 3 game.
    participant_& a = f.add("Jan", "Kos");
    append_game(a, game_{2, 1, 100, 10, 5, 1, 0, 0});
    append_game(a, game_{2, 3, 100, 10, 5, 1, 2, 20});
    a.big_points = 6;
    a.small_points = 40;
    // Joined after round 2: first game in round 3.
    participant_& late = f.add("Piotr", "Nowy");
    append_game(late, game_{1, 3, 100, 5, 10, 1, 0, 0});
    late.small_points = 5;
    // Only byes so far, but points: listed.
    participant_& bye = f.add("Ola", "Bye");
    bye.big_points = 1;
    bye.small_points = 200;
    // Nothing at all: left out; negative points do not count as points.
    participant_& none = f.add("Ewa", "Zero");
    none.big_points = -1;
    none.small_points = -5;

    const std::string round2 =
        standings_report_text(f.tournament(), 2, all_of(f), ReportMode::rebuilt);
    EXPECT_EQ(round2, std::string(kHead) +
                          "  1.Jan Kos                 100 Miasto                40  3.0\n"
                          "  2.Piotr Nowy              100 Miasto                 5  0.0\n"
                          "  3.Ola Bye                 100 Miasto               200  0.5\n");
    // Nowy is listed in round 2 only because of his positive points; in the
    // rebuilt round 3 Kos's equalisation of that game shows.
    const std::string round3 =
        standings_report_text(f.tournament(), 3, all_of(f), ReportMode::rebuilt);
    EXPECT_NE(
        round3.find("  1.Jan Kos                 100 Miasto                40  3.0  1.0 (20)\n"),
        std::string::npos)
        << round3;
    late.small_points = 0;
    const std::string without =
        standings_report_text(f.tournament(), 2, all_of(f), ReportMode::rebuilt);
    EXPECT_EQ(without.find("Nowy"), std::string::npos);
    EXPECT_NE(without.find("  2.Ola Bye"), std::string::npos);  // places stay consecutive

    // At acceptance everyone is listed.
    EXPECT_NE(standings_report_text(f.tournament(), 2, all_of(f), ReportMode::at_acceptance)
                  .find("  4.Ewa Zero"),
              std::string::npos);
}

// A name and town longer than their columns are printed whole, pushing the rest of the line right;
// 40 big points print as 20.0.
TEST(StandingsReport, LongNamesAndTownsPushRight) {
    TournamentFixture f;
    participant_& p =
        f.add("Bartłomiej", "Konstantynopolitańczyk", 100, "Szczebrzeszyn_Wielkie_Miasto");
    p.small_points = 12345;
    p.big_points = 40;
    const std::string text =
        standings_report_text(f.tournament(), 2, all_of(f), ReportMode::at_acceptance);
    EXPECT_EQ(
        text.substr(sizeof kHead - 1),
        pl("  1.Bartłomiej Konstantynopolitańczyk 100 Szczebrzeszyn_Wielkie_Miasto 12345 20.0\n"));
}

// A lone participant's results report shows the bye at table 1; only the heading of the standings
// is compared.
TEST(StandingsReport, WrittenIntoTheTournamentFolder) {
    TournamentFixture f;
    f.add("Jan", "Kos");
    TempDir dir;
    write_standings_report(dir.path(), f.tournament(), 2, all_of(f), ReportMode::at_acceptance);
    write_results_report(dir.path(), f.tournament(), 2, {1}, {kNoScore}, ReportMode::at_acceptance);
    EXPECT_EQ(dir.read("Liga/Liga2.txt").substr(0, sizeof kHead - 1), kHead);
    EXPECT_EQ(dir.read("Liga/Liga2W.txt"),
              "Liga - Wyniki 2 rundy\n\n"
              "1.            J.Kos - PAUZA\n");
}

}  // namespace
}  // namespace selvano
