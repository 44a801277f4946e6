/*
 * Checks pair_dubov and average_opponent_rank on small fields. Each case builds participants with
 * ranks, points and earlier games. It then compares either the returned flat table list, read two
 * numbers per table, or the PairingFailure message thrown when every pairing would repeat a game.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text_format.h"
#include "pairing/dubov.h"
#include "pairing/pairing_field.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::ScriptedRandom;
using test::TournamentFixture;

// Books one game between a and b on both sides. Each entry holds the other's tour_rank, which is
// what average_opponent_rank later averages. The fourth and fifth fields are mirrored so the two
// records agree.
void met(TournamentFixture& f, int a, int b) {
    append_game(f.by_number(a), game_{b, 1, f.by_number(b).tour_rank, 1, 0, 0, 0, 0});
    append_game(f.by_number(b), game_{a, 1, f.by_number(a).tour_rank, 0, 1, 0, 0, 0});
}

// Three opponents 120, 135 and 130 average 128.333…, kept in hundredths as 12833 with the rest
// dropped; with no games the result is 0.
TEST(AverageOpponentRank, HundredthsWithTheRemainderDropped) {
    participant_ p;
    EXPECT_EQ(average_opponent_rank(p), 0);  // no games
    for (int rank : {120, 135, 130})
        append_game(p, game_{1, 1, rank, 0, 0, 0, 0, 0});
    EXPECT_EQ(average_opponent_rank(p), 12833);
}

struct DubovCase {
    const char* name;
    std::vector<int> ranks;   // list order, numbers from 1
    std::vector<int> points;  // half-point units, empty: all 0
    std::vector<std::pair<int, int>> met;
    std::vector<int> expected;  // empty: no pairing
};

TEST(PairDubov, WorkedExamples) {
    const std::vector<DubovCase> cases = {
        {"first round: the weakest seeks first and takes the strongest, tables by better place",
         {150, 140, 130, 120, 110, 100},
         {},
         {},
         {6, 1, 5, 2, 4, 3}},
        {"equal ranks keep the list order", {100, 100, 100, 100}, {}, {}, {1, 2, 3, 4}},
        {"the strongest unmet is taken", {150, 140, 130, 120}, {}, {{4, 1}}, {3, 1, 2, 4}},
        {"a group of two who met takes two of the next group",
         {150, 140, 130, 120},
         {4, 4, 0, 0},
         {{1, 2}},
         {4, 1, 3, 2}},
        {"a whole field that has met", {150, 140, 130, 120}, {}, {{1, 2}, {1, 3}, {1, 4}}, {}},
    };
    for (const DubovCase& c : cases) {
        TournamentFixture f;
        for (size_t i = 0; i < c.ranks.size(); ++i) {
            participant_& p = f.add("Gracz", strprintf("X%zu", i + 1), c.ranks[i]);
            // An empty points list leaves everyone on 0, as in a first round.
            p.big_points = c.points.empty() ? 0 : c.points[i];
        }
        // Any earlier meeting marks one round as played; only the meeting-free cases stay at round
        // zero.
        f.tournament().rounds_played = c.met.empty() ? 0 : 1;
        for (auto [a, b] : c.met)
            met(f, a, b);
        ScriptedRandom random;
        if (c.expected.empty()) {
            try {
                pair_dubov(f.state, random);
                // Reaching this line means a pairing was returned where none should exist.
                ADD_FAILURE() << c.name << ": paired";
            } catch (const PairingFailure& failure) {
                EXPECT_EQ(std::string(failure.what()),
                          pl("Nie da się utworzyć rozstawienia bez powtórzeń"))
                    << c.name;
            }
        } else {
            EXPECT_EQ(pair_dubov(f.state, random), c.expected) << c.name;
        }
    }
}

TEST(PairDubov, LowerAverageOpponentSeeksFirst) {
    // 3 and 4 have equal rank; 4 met weaker opposition, so 4 seeks first and
    // takes the strongest, 1.
    TournamentFixture f;
    for (int rank : {150, 140, 120, 120, 100, 90})
        f.add("Gracz", "X", rank);
    f.tournament().rounds_played = 1;
    met(f, 3, 2);  // ARO of 3: 140
    met(f, 4, 6);  // ARO of 4: 90
    met(f, 1, 5);  // ARO of 1: 100, of 5: 150
    // ARO order 4, 1, 6 (120.00, rank 90) before 2 (120.00, rank 140), 3, 5;
    // rank order 1, 2, 3 (ARO 140.00) before 4, then 5, 6.
    ScriptedRandom random;
    // 4, with the lowest ARO, takes the strongest, 1; 6 then takes 2, and 3 is left with 5.
    EXPECT_EQ(pair_dubov(f.state, random), (std::vector<int>{4, 1, 6, 2, 3, 5}));
}

}  // namespace
}  // namespace selvano
