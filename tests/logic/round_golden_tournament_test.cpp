// A small tournament played through the logic, round by round, with every
// report compared byte for byte with files written by hand
// (tests/data/rounds; the scenario is described in its README.md).
#include <gtest/gtest.h>

#include "core/platform.h"
#include "core/text_format.h"
#include "pairing/danish.h"
#include "reports/round_reports.h"
#include "round/acceptance.h"
#include "round/correction.h"
#include "round/open_round.h"
#include "round/rebuild.h"
#include "round/score_entry.h"
#include "round/standings.h"
#include "round_test_support.h"
#include "temp_dir.h"
#include "three_round_tournament.h"

namespace selvano {
namespace {

using test::golden;
using test::read_bytes;
using test::ScriptedRandom;
using test::TempDir;
using test::TournamentFixture;

// Combines the gtest fixture with the three-round tournament set-up. Every report is read back
// from one folder under the temporary directory, and that folder is named after the tournament.
class GoldenTournament : public ::testing::Test, public test::ThreeRoundTournament {
  protected:
    // The folder is computed once because every helper below reads from it. The tournament name
    // goes through path_from_cp1250 here, just as the file name does in report().
    GoldenTournament() { folder = dir.path() / platform::path_from_cp1250(f.tournament().name); }

    // The file name is the tournament name, then the round number, then the suffix, then ".txt".
    // For a tournament named Liga, round 2 with suffix "W" reads Liga2W.txt, and an empty suffix
    // gives Liga2.txt.
    std::string report(int round, const char* suffix) {
        return read_bytes(folder / platform::path_from_cp1250(strprintf(
                                       "%s%d%s.txt", f.tournament().name.c_str(), round, suffix)));
    }

    // Pairing reports exist as soon as a round is opened. Suffix R is compared with the pairing
    // golden file and suffix K with the sheets golden file. SCOPED_TRACE tags any mismatch with
    // the round.
    void expect_pairing_reports(int round) {
        const std::string n = std::to_string(round);
        SCOPED_TRACE("round " + n);
        EXPECT_SAME_TEXT(golden("round" + n + "_pairing.txt"), report(round, "R"));
        EXPECT_SAME_TEXT(golden("round" + n + "_sheets.txt"), report(round, "K"));
    }

    // If a table is unscored, ASSERT_TRUE returns from this helper before accept_round is called,
    // but the calling test carries on. After acceptance, the label must read "Po N rundzie", and
    // the standings and results reports are compared with their golden files.
    void accept_and_compare(int round) {
        const std::string n = std::to_string(round);
        SCOPED_TRACE("round " + n);
        ASSERT_TRUE(all_tables_scored(f.state.score_array));
        const AcceptanceResult result = accept_round(f.state, dir.path());
        EXPECT_TRUE(result.failures.empty()) << result.failures.text();
        EXPECT_EQ(result.round_label, "Po " + n + " rundzie");
        EXPECT_SAME_TEXT(golden("round" + n + "_standings.txt"), report(round, ""));
        EXPECT_SAME_TEXT(golden("round" + n + "_results.txt"), report(round, "W"));
    }

    std::filesystem::path folder;
};

// The scripted draws, the equalisations between rounds and the expected orders all build on each
// other, so the steps must stay in this order.
TEST_F(GoldenTournament, ThreeRoundsWithByesADrawAndNegativeScores) {
    // Round 1: Kowalska is drawn for the bye among the two unrated players;
    // the seat tosses keep table 1 and exchange table 2.
    ScriptedRandom random{1, 0, 1};
    OpenRoundResult opened = open_round(f.state, pair_danish(f.state, random), random, dir.path());
    EXPECT_TRUE(opened.failures.empty()) << opened.failures.text();
    // Round 1 makes three draws: one for the bye and one seat toss for each of the two tables.
    EXPECT_EQ(random.asked, (std::vector<int>{2, 2, 2}));
    // Pairs are listed table by table with the bye last. Here the tables are 1-2 and 4-3, and
    // participant 5 sits out.
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 4, 3, 5}));
    expect_pairing_reports(1);
    // The table index is zero-based, so 0 is table 1. Scores are passed as typed text.
    enter_table_scores(f.state, 0, "350", "350");
    enter_table_scores(f.state, 1, "410", "-15");
    accept_and_compare(1);
    EXPECT_EQ(f.order(), (std::vector<int>{4, 1, 2, 5, 3}));

    // Big points are kept in halves. A delta of 2 shows as +1.0, and the -1 further down shows as
    // -0.5.
    equalise(3, 2, 30);  // +1.0 and +30 for Wiśniewski
    EXPECT_EQ(f.order(), (std::vector<int>{4, 3, 1, 2, 5}));

    // Round 2: Zielińska is the last of those with the most games; every
    // table is decided by the seat balance, no toss.
    opened = open_round(f.state, pair_danish(f.state, random), random, dir.path());
    // Round 2 draws nothing, so all three scripted values were used up in round 1.
    EXPECT_TRUE(random.exhausted());
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{3, 4, 5, 1, 2}));
    expect_pairing_reports(2);
    enter_table_scores(f.state, 0, "300", "420");
    enter_table_scores(f.state, 1, "380", "290");
    accept_and_compare(2);
    EXPECT_EQ(f.order(), (std::vector<int>{4, 5, 2, 3, 1}));

    equalise(4, -1, -10);  // -0.5 and -10 for Żak

    // Round 3: Nowak sits out.
    opened = open_round(f.state, pair_danish(f.state, random), random, dir.path());
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{4, 5, 2, 3, 1}));
    EXPECT_EQ(opened.round_label, "Runda 3");
    expect_pairing_reports(3);

    // Only table 1 is entered first, so the test can check the intermediate result. The unscored
    // table's pair line stays blank, and the live standings already count the 280 : 280 draw.
    const ScoreEntryResult entered = enter_table_scores(f.state, 0, "280", "280");
    EXPECT_EQ(entered.pair_lines, (std::vector<std::string>{
                                      pl("1.            Ł.Żak - E.Kowalska       280 : 280"),
                                      pl("2.      M.Zielińska - J.Wiśniewski    "),
                                      pl("3.          A.Nowak - PAUZA"),
                                  }));
    EXPECT_EQ(entered.live_standings, (std::vector<std::string>{
                                          pl(" 1.Łukasz Żak                 1100  2.0 +"),
                                          pl(" 2.Ewa Kowalska                860  2.0 +"),
                                          pl(" 3.Maria Zielińska             550  1.0"),
                                          pl(" 4.Jan Wiśniewski              315  1.0"),
                                          pl(" 5.Adam Nowak                  640  0.5"),
                                      }));
    EXPECT_EQ(entered.proposed_line, 1);
    EXPECT_FALSE(entered.all_scored);
    // 1234 lies within -99999 ... 99999, so it is stored as typed.
    enter_table_scores(f.state, 1, "505", "1234");
    accept_and_compare(3);

    // The game of round 3 carries Żak's equalisation given before it.
    const participant_& zak = f.by_number(4);
    // The ASSERT keeps the history[2] index below in range.
    ASSERT_EQ(zak.games, 3);
    EXPECT_EQ(zak.history[2].eq_big_delta, -1);
    EXPECT_EQ(zak.history[2].eq_small_delta, -10);
    EXPECT_EQ(zak.first_seats, 2);

    // Rebuilt reports, as a correction writes them for earlier rounds.
    std::vector<participant_*> ordered = merge_withdrawn(f.tournament());
    order_by_points(ordered);
    const round_& first = *f.tournament().rounds[0];
    EXPECT_SAME_TEXT(
        golden("round1_results_rebuilt.txt"),
        results_report_text(f.tournament(), 1, first.pairs, first.scores, ReportMode::rebuilt));
    EXPECT_SAME_TEXT(golden("round1_standings_rebuilt.txt"),
                     standings_report_text(f.tournament(), 1, ordered, ReportMode::rebuilt));
    EXPECT_SAME_TEXT(golden("round2_standings_rebuilt.txt"),
                     standings_report_text(f.tournament(), 2, ordered, ReportMode::rebuilt));
}

TEST_F(GoldenTournament, CorrectionOfRoundOneRewritesTheReportsOfEveryRound) {
    play_three_rounds();
    // equalise takes the participant number, the big delta in halves and the small delta.
    equalise(1, 2, 20);  // after Nowak's last game: round 3 was his bye
    ASSERT_EQ(f.order(), (std::vector<int>{3, 4, 5, 1, 2}));

    // The round is numbered from 1 but the table from 0, so this corrects table 2 of round 1.
    correct_stored_table(f.state, 1, 1, "200", "250");
    // The correction alone only rewrites the stored round. The rebuild replays it and writes every
    // round's standings and results again, which the loop below checks.
    const RebuildResult rebuilt = rebuild_from_history(f.state, dir.path());
    EXPECT_TRUE(rebuilt.failures.empty()) << rebuilt.failures.text();

    for (int round = 1; round <= 3; ++round) {
        const std::string n = std::to_string(round);
        SCOPED_TRACE("round " + n);
        EXPECT_SAME_TEXT(golden("corrected_round" + n + "_standings.txt"), report(round, ""));
        EXPECT_SAME_TEXT(golden("corrected_round" + n + "_results.txt"), report(round, "W"));
    }
    EXPECT_EQ(f.order(), (std::vector<int>{3, 5, 1, 2, 4}));
    const participant_& nowak = f.by_number(1);
    EXPECT_EQ(nowak.big_points, 4);
    EXPECT_EQ(nowak.small_points, 860);
    const participant_& wisniewski = f.by_number(3);
    ASSERT_EQ(wisniewski.games, 3);
    // After the correction, participant 3 now wins 250 : 200 in round 1.
    EXPECT_EQ(wisniewski.history[0].own_score, 250);
    EXPECT_EQ(wisniewski.history[0].opponent_score, 200);
    // The equalisation given before round 2 is still attached to that game after the replay.
    EXPECT_EQ(wisniewski.history[1].eq_big_delta, 2);
    EXPECT_EQ(rebuilt.standings_lines.front(), pl(" 1.Jan Wiśniewski             1814  3.0"));
}

TEST(FirstDifference, NamesLineAndColumn) {
    EXPECT_EQ(test::first_difference("ab\ncd\n", "ab\ncd\n"), "");
    EXPECT_EQ(test::first_difference("ab\ncd\n", "ab\ncX\n").substr(0, 40),
              "first difference at line 2, column 2\n  e");
    EXPECT_NE(
        test::first_difference("ab\n", "ab\nmore").find("line 2, column 1 (actual text is longer)"),
        std::string::npos);
    EXPECT_NE(test::first_difference("ab\n", "a").find("line 1, column 2 (actual text ends early)"),
              std::string::npos);
}

}  // namespace
}  // namespace selvano
