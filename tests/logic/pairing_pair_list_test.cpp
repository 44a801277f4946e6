/*
 * Checks the text of the pairing list. pair_list_lines reads the pairs vector two numbers per
 * table, a lone last number being the bye, and takes scores from the same positions. It returns
 * one line per table, with names in the short form that short_name gives.
 */
#include <gtest/gtest.h>

#include "core/text_format.h"
#include "pairing/pair_list.h"
#include "pairing/player_names.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::TournamentFixture;

TEST(PlayerNames, FullAndShort) {
    TournamentFixture f;
    const participant_& p = f.add("Łukasz", "Żak");
    EXPECT_EQ(full_name(p), pl("Łukasz Żak"));
    EXPECT_EQ(short_name(p), pl("Ł.Żak"));  // one byte of the code page for the initial
}

TEST(PairList, FiveParticipantsWithTheFirstTableScored) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Ewa", "Kowalska");
    f.add("Jan", "Wiśniewski");
    f.add("Maria", "Zielińska");
    f.add("Łukasz", "Żak");
    const std::vector<int> pairs{1, 2, 4, 3, 5};
    // Scores sit at the positions of their players in pairs; kNoScore leaves the score area blank,
    // and the bye line has none at all.
    const std::vector<int> scores{412, 388, kNoScore, kNoScore, kNoScore};
    const std::vector<std::string> expected{
        "1.          A.Nowak - E.Kowalska       412 : 388",
        pl("2.      M.Zielińska - J.Wiśniewski    "),
        pl("3.            Ł.Żak - PAUZA"),
    };
    EXPECT_EQ(pair_list_lines(f.tournament(), pairs, scores), expected);
}

TEST(PairList, ScoresKeepTheirDigitsAndTableTenMovesRight) {
    TournamentFixture f;
    for (int i = 0; i < 20; ++i)
        f.add("Jan", strprintf("K%d", i + 1));
    std::vector<int> pairs;
    for (int i = 1; i <= 20; ++i)
        pairs.push_back(i);
    std::vector<int> scores(20, kNoScore);
    // Negative, four-digit and zero scores all print as given.
    scores[0] = -5;
    scores[1] = 1234;
    scores[18] = 0;
    scores[19] = 7;
    const auto lines = pair_list_lines(f.tournament(), pairs, scores);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "1.             J.K1 - J.K2              -5 : 1234");
    EXPECT_EQ(lines[8], "9.            J.K17 - J.K18           ");
    // A two-digit table number pushes the whole row one column right instead of being padded.
    EXPECT_EQ(lines[9], "10.            J.K19 - J.K20              0 : 7  ");
}

TEST(PairList, LongNamesAreNotCut) {
    TournamentFixture f;
    f.add("Bartłomiej", "Konstantynopolitańczykiewicz");
    f.add("Ola", "Lis");
    // A surname longer than its column is printed whole, stretching the line.
    const auto lines = pair_list_lines(f.tournament(), {2, 1}, {kNoScore, kNoScore});
    EXPECT_EQ(lines,
              std::vector<std::string>{pl("1.            O.Lis - B.Konstantynopolitańczykiewicz")});
}

TEST(PairList, EmptyAndSingleFields) {
    TournamentFixture f;
    EXPECT_TRUE(pair_list_lines(f.tournament(), {}, {}).empty());
    f.add("Jan", "Kos");
    // A lone participant yields a single bye line.
    EXPECT_EQ(pair_list_lines(f.tournament(), {1}, {kNoScore}),
              std::vector<std::string>{"1.            J.Kos - PAUZA"});
}

}  // namespace
}  // namespace selvano
