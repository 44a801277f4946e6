/*
 * Checks pair_swiss against worked cases. A field of numbered players is built, earlier games are
 * booked on both sides, and the result is either a pair array or a PairingFailure when no pairing
 * avoids a repeat. Each worked case also checks that pairing leaves the round closed and the
 * stored pair array empty, so the caller has to apply the returned array. Further cases cover the
 * bye chosen before the tables, a refusal while a round is open, and a returning participant who
 * keeps his history.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text_format.h"
#include "pairing/pairing_field.h"
#include "pairing/swiss.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::ScriptedRandom;
using test::TournamentFixture;

// Books a game between two participants on both sides, as acceptance does.
void met(TournamentFixture& f, int a, int b) {
    // Each side gets a game record whose first field is the other's number, so the meeting is
    // found from either player.
    append_game(f.by_number(a), game_{b, 1, 100, 1, 0, 0, 0, 0});
    append_game(f.by_number(b), game_{a, 1, 100, 0, 1, 0, 0, 0});
}

// One case: the number of players, rounds already played, the pairs that have met, and the
// expected pair array.
struct SwissCase {
    const char* name;
    int field;
    int rounds_played;
    std::vector<std::pair<int, int>> met;
    std::vector<int> expected;  // empty: no pairing
};

// In the second case, seeding gives 1-2, 3-4 and 5-6. Since 5 and 6 have met, 5 moves up to face 3
// and 4 takes 6, giving {1, 2, 3, 5, 4, 6}. In the last case, 1 skips 2 and 3 and takes 4, then 2
// takes 3, and 5-6 stays.
TEST(PairSwiss, WorkedExamples) {
    const std::vector<SwissCase> cases = {
        {"first round pairs neighbours of the seeding", 6, 0, {}, {1, 2, 3, 4, 5, 6}},
        {"places 5 and 6 have met: the table 3-4 is revised", 6, 1, {{5, 6}}, {1, 2, 3, 5, 4, 6}},
        {"two who have met cannot be paired", 2, 1, {{1, 2}}, {}},
        {"four after everybody met everybody",
         4,
         3,
         {{1, 2}, {3, 4}, {1, 3}, {2, 4}, {1, 4}, {2, 3}},
         {}},
        {"the revision reaches the first table", 4, 1, {{3, 4}, {1, 3}}, {1, 4, 2, 3}},
        {"a seeker takes the first unmet below him",
         6,
         2,
         {{1, 2}, {1, 3}, {2, 4}},
         {1, 4, 2, 3, 5, 6}},
    };
    for (const SwissCase& c : cases) {
        TournamentFixture f;
        for (int i = 0; i < c.field; ++i)
            f.add("Gracz", strprintf("X%d", i + 1));
        f.tournament().rounds_played = c.rounds_played;
        for (auto [a, b] : c.met)
            met(f, a, b);
        ScriptedRandom random;
        // No pairing is expected here, so the call must throw PairingFailure with the no-repeat
        // message.
        if (c.expected.empty()) {
            try {
                pair_swiss(f.state, random);
                ADD_FAILURE() << c.name << ": paired";
            } catch (const PairingFailure& failure) {
                EXPECT_EQ(std::string(failure.what()),
                          pl("Nie da się utworzyć rozstawienia bez powtórzeń"))
                    << c.name;
            }
        } else {
            EXPECT_EQ(pair_swiss(f.state, random), c.expected) << c.name;
        }
        // Pairing alone neither opens the round nor stores the array.
        EXPECT_FALSE(f.state.round_open) << c.name;
        EXPECT_TRUE(f.state.pair_array.empty()) << c.name << ": the pairing changed the state";
    }
}

TEST(PairSwiss, TheByeIsChosenFirstAndNeverRevised) {
    // 1 and 2 have met; 3 played 4, who has left. All three have one game, so
    // the bye goes to 3, the last of them, and 1-2 cannot be paired, although
    // the bye for 1 would have allowed 2-3.
    TournamentFixture f;
    for (int i = 0; i < 4; ++i)
        f.add("Gracz", strprintf("X%d", i + 1));
    f.tournament().rounds_played = 1;
    met(f, 1, 2);
    met(f, 3, 4);
    f.withdraw(4);
    ScriptedRandom random;
    try {
        pair_swiss(f.state, random);
        FAIL() << "paired";
    } catch (const PairingFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  pl("Nie da się utworzyć rozstawienia bez powtórzeń"));
        // field() carries the pairing field as it stood at the failure, so the bye chosen before
        // the tables can be checked.
        EXPECT_EQ(failure.field().bye, 3);
    }
}

TEST(PairSwiss, RefusedWhileARoundIsOpen) {
    TournamentFixture f;
    for (int i = 0; i < 4; ++i)
        f.add("Gracz", "X");
    f.state.round_open = true;
    ScriptedRandom random;
    try {
        pair_swiss(f.state, random);
        FAIL() << "no refusal";
    } catch (const PairingFailure&) {
        FAIL() << "refused as a failed pairing";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), pl("Poprzednia runda jeszcze trwa"));
    }
}

TEST(PairSwiss, ReturningParticipantStillAvoidsHisEarlierOpponents) {
    TournamentFixture f;
    for (int i = 0; i < 4; ++i)
        f.add("Gracz", strprintf("X%d", i + 1));
    f.tournament().rounds_played = 2;
    met(f, 1, 2);
    // 2 left and came back: he stands at the end of the list with his history.
    f.withdraw(2);
    // Puts the withdrawn record back at the end of the active list, so 2 stands last and still has
    // his game against 1.
    f.tournament().participants.push_back(std::move(f.tournament().withdrawn.back().participant));
    f.tournament().withdrawn.pop_back();
    ScriptedRandom random;
    // In the active order 1, 3, 4, 2, the neighbour tables 1-3 and 4-2 already keep 1 and 2 apart.
    EXPECT_EQ(pair_swiss(f.state, random), (std::vector<int>{1, 3, 4, 2}));
}

}  // namespace
}  // namespace selvano
