#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text_format.h"
#include "pairing/danish.h"
#include "round/open_round.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::ScriptedRandom;
using test::TempDir;
using test::TournamentFixture;

TEST(PairDanish, FirstRoundPairsNeighboursOfTheSeeding) {
    TournamentFixture f;
    for (int i = 0; i < 6; ++i)
        f.add("Gracz", strprintf("X%d", i + 1), 150 - i);
    TempDir dir;
    ScriptedRandom random{0, 0, 0};  // every balance is 0: three coin tosses, all kept
    const OpenRoundResult result =
        open_round(f.state, pair_danish(f.state, random), random, dir.path());
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(f.state.score_array, std::vector<int>(6, kNoScore));
    EXPECT_TRUE(f.state.round_open);
    EXPECT_EQ(result.round_label, "Runda 1");
    EXPECT_EQ(result.pair_lines.size(), 3u);
    EXPECT_TRUE(result.failures.empty()) << result.failures.text();
    EXPECT_TRUE(dir.exists("Liga/Liga1R.txt"));
    EXPECT_TRUE(dir.exists("Liga/Liga1K.txt"));
    EXPECT_FALSE(dir.exists("Liga/Liga1R.tmp"));
    EXPECT_EQ(random.asked, (std::vector<int>{2, 2, 2}));
}

TEST(PairDanish, ByeAtPlaceFiveLeavesAGapInTheTables) {
    // Round 3 of seven: places 6 and 7 have one game less, so the bye goes to
    // place 5 (the last with the most games).
    TournamentFixture f;
    for (int i = 0; i < 7; ++i)
        f.add("Gracz", strprintf("X%d", i + 1));
    f.tournament().rounds_played = 2;
    for (int n = 1; n <= 7; ++n) {
        f.by_number(n).games = n >= 6 ? 1 : 2;
        f.by_number(n).first_seats = 1;  // balance 0 for places 1-5, +1 for 6 and 7
    }
    TempDir dir;
    ScriptedRandom random{0, 0, 0};
    const OpenRoundResult result =
        open_round(f.state, pair_danish(f.state, random), random, dir.path());
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 6, 7, 5}));
    EXPECT_EQ(result.round_label, "Runda 3");
    EXPECT_TRUE(dir.exists("Liga/Liga3R.txt"));
    ASSERT_EQ(result.pair_lines.size(), 4u);
    EXPECT_EQ(result.pair_lines[3], "4.             G.X5 - PAUZA");
}

TEST(PairDanish, NeighboursWhoMetMeetAgainAndEvenFieldsLeaveNobodyOut) {
    TournamentFixture f;
    for (int i = 0; i < 4; ++i)
        f.add("Gracz", strprintf("X%d", i + 1));
    f.tournament().rounds_played = 1;
    // 1 and 2 met in round 1 (1 in the first seat); they are still neighbours.
    append_game(f.by_number(1), game_{2, 1, 100, 300, 200, 1, 0, 0});
    append_game(f.by_number(2), game_{1, 1, 100, 200, 300, 1, 0, 0});
    f.by_number(1).first_seats = 1;
    TempDir dir;
    ScriptedRandom random{1};  // table 2 (3 and 4, both new) is a toss: exchanged
    open_round(f.state, pair_danish(f.state, random), random, dir.path());
    // Table 1: balance +1 against -1, so 2 takes the first seat.
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{2, 1, 4, 3}));
}

TEST(PairDanish, RefusedWhileARoundIsOpen) {
    TournamentFixture f;
    for (int i = 0; i < 4; ++i)
        f.add("Gracz", "X");
    f.state.round_open = true;
    f.state.pair_array = {4, 3, 2, 1};
    f.state.score_array = {10, 5, kNoScore, kNoScore};
    TempDir dir;
    ScriptedRandom random;
    try {
        open_round(f.state, pair_danish(f.state, random), random, dir.path());
        FAIL() << "no refusal";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), pl("Poprzednia runda jeszcze trwa"));
    }
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(f.state.score_array, (std::vector<int>{10, 5, kNoScore, kNoScore}));
    EXPECT_FALSE(dir.exists("Liga"));
}

TEST(PairDanish, UnwritableReportsLeaveTheRoundOpenAndNameTheFiles) {
    TournamentFixture f;
    for (int i = 0; i < 3; ++i)
        f.add("Gracz", "X", 120);
    TempDir dir;
    dir.write("Liga", "a file where the folder should be");
    ScriptedRandom random{0};
    const OpenRoundResult result =
        open_round(f.state, pair_danish(f.state, random), random, dir.path());
    EXPECT_TRUE(f.state.round_open);
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(result.failures.messages().size(), 4u);
    EXPECT_NE(result.failures.messages()[0].find("Liga/Liga1R.txt"), std::string::npos)
        << result.failures.messages()[0];
    EXPECT_NE(result.failures.messages()[1].find("Liga/Liga1K.txt"), std::string::npos);
    // The web pages, one message for the folder they cannot go into.
    EXPECT_NE(result.failures.messages()[2].find("Liga/www"), std::string::npos)
        << result.failures.messages()[2];
    // The copy of the round kept against a crash.
    EXPECT_NE(result.failures.messages()[3].find("Liga/Liga.rnd"), std::string::npos)
        << result.failures.messages()[3];
    EXPECT_EQ(result.pair_lines.size(), 2u);
}

TEST(PairDanish, AnUnwritableFileDoesNotStopTheOther) {
    TournamentFixture f;
    for (int i = 0; i < 2; ++i)
        f.add("Gracz", "X", 120);
    TempDir dir;
    std::filesystem::create_directories(dir / "Liga" / "Liga1R.tmp");  // blocks the work file
    ScriptedRandom random{0};
    const OpenRoundResult result =
        open_round(f.state, pair_danish(f.state, random), random, dir.path());
    ASSERT_EQ(result.failures.messages().size(), 1u);
    // The folder and file in the program's code page, then the system's reason.
    EXPECT_EQ(result.failures.text().rfind(pl("Nie można zapisać pliku Liga/Liga1R.txt ("), 0), 0u)
        << result.failures.text();
    EXPECT_EQ(result.failures.text().back(), ')');
    EXPECT_TRUE(dir.exists("Liga/Liga1K.txt"));
}

}  // namespace
}  // namespace selvano
