/*
 * Checks which action buttons are enabled between rounds and during a round, for tournaments built
 * by field_of from a number of participants and rounds played. The parameterised cases pin down
 * round_ok: each score slot of a playing table must differ from kNoScore, with the last slot of an
 * odd field left out, and an array shorter than the field counts as unscored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "round/action_states.h"

namespace selvano {
namespace {

// Only the participant count and rounds_played are set; the participants are default-constructed.
tournament_ field_of(int count, int rounds_played) {
    tournament_ tournament;
    for (int i = 0; i < count; ++i)
        tournament.participants.push_back(std::make_unique<participant_>());
    tournament.rounds_played = rounds_played;
    return tournament;
}

TEST(ActionStates, NoRoundStateRightAfterTheStart) {
    const tournament_ tournament = field_of(4, 0);
    ActionButtonStates expected;
    expected.new_round = true;
    expected.equal = true;
    expected.change_field = true;
    expected.end_no_ranking = true;
    expected.end_ranking = true;
    EXPECT_EQ(no_round_state(tournament), expected);
}

// Correction is off with no round played and on from the first one.
TEST(ActionStates, CorrectionBecomesPossibleAfterTheFirstRound) {
    EXPECT_FALSE(no_round_state(field_of(4, 0)).round_repair);
    EXPECT_TRUE(no_round_state(field_of(4, 1)).round_repair);
    EXPECT_TRUE(no_round_state(field_of(4, 7)).round_repair);
}

TEST(ActionStates, RoundStateEnablesAcceptanceOnlyWhenEveryTableIsScored) {
    const tournament_ tournament = field_of(4, 2);
    ActionButtonStates expected;
    expected.score = true;
    expected.round_cancel = true;
    expected.hand_change = true;
    expected.change_field = true;
    // One kNoScore among four leaves round_ok off; the other buttons of a round are the same
    // either way.
    EXPECT_EQ(round_state(tournament, {150, kNoScore, 120, 90}), expected);
    expected.round_ok = true;
    EXPECT_EQ(round_state(tournament, {150, 110, 120, 90}), expected);
}

struct ScoredCase {
    int count;
    std::vector<int> scores;
    bool scored;
};

class AcceptButton : public testing::TestWithParam<ScoredCase> {};

TEST_P(AcceptButton, LooksAtEveryTableButTheBye) {
    const ScoredCase& c = GetParam();
    EXPECT_EQ(round_state(field_of(c.count, 1), c.scores).round_ok, c.scored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptButton,
    testing::Values(ScoredCase{2, {0, 0}, true},  // 0 is a real score
                    ScoredCase{2, {kNoScore, 0}, false}, ScoredCase{2, {0, kNoScore}, false},
                    ScoredCase{4, {1, 2, 3, kNoScore}, false},
                    ScoredCase{5, {1, 2, 3, 4, kNoScore}, true},  // the bye slot is not looked at
                    ScoredCase{5, {1, 2, kNoScore, 4, 0}, false},
                    ScoredCase{3, {-40, 10, kNoScore}, true},  // negative scores count
                    ScoredCase{4, {1, 2}, false},              // a short array is not scored
                    ScoredCase{0, {}, true}));

}  // namespace
}  // namespace selvano
