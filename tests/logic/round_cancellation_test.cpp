/*
 * Tests cancel_round, which closes the open round and empties its pair and score arrays while
 * leaving accepted rounds, points and histories as booked. It returns the standings and the round
 * label of the last accepted round. The play helper books a fixed result a given number of times,
 * then opens one more round whose scores would change every total if they were booked.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "round/acceptance.h"
#include "round/cancellation.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::TournamentFixture;

// Four players; `accepted` rounds are booked (1 beats 2, 3 draws with 4), then
// one more round is opened with every table scored.
void play(TournamentFixture& f, int accepted) {
    f.add("Adam", "Nowak");
    f.add("Beata", "Lis");
    f.add("Cezary", "Mak");
    f.add("Dorota", "Sowa");
    for (int r = 0; r < accepted; ++r) {
        f.state.pair_array = {1, 2, 3, 4};
        f.state.score_array = {400, 350, 300, 300};
        f.state.round_open = true;
        book_round(f.state);
    }
    f.state.pair_array = {4, 1, 2, 3};
    f.state.score_array = {500, 100, 250, 240};
    f.state.round_open = true;
}

TEST(CancelRound, DiscardsTheOpenRoundAndKeepsTheAcceptedRecords) {
    struct Case {
        int accepted;
        const char* label;
    };
    // With no accepted round the label is empty; after three rounds it names round 3.
    for (const Case c : {Case{0, ""}, Case{3, "Po 3 rundzie"}}) {
        SCOPED_TRACE(c.accepted);
        TournamentFixture f;
        play(f, c.accepted);
        const CancelResult result = cancel_round(f.state);

        EXPECT_FALSE(f.state.round_open);
        EXPECT_TRUE(f.state.pair_array.empty());
        EXPECT_TRUE(f.state.score_array.empty());
        EXPECT_EQ(result.round_label, c.label);
        const tournament_& t = f.tournament();
        EXPECT_EQ(t.rounds_played, c.accepted);
        EXPECT_EQ(t.rounds.size(), static_cast<size_t>(c.accepted));
        // The points are those after the accepted rounds alone.
        EXPECT_EQ(f.by_number(1).big_points, 2 * c.accepted);
        EXPECT_EQ(f.by_number(1).small_points, 400 * c.accepted);
        EXPECT_EQ(f.by_number(4).big_points, c.accepted);
        EXPECT_EQ(f.by_number(4).games, c.accepted);
        EXPECT_EQ(f.by_number(2).small_points, 350 * c.accepted);
        // The accepted standings, without the marks of the live ones.
        ASSERT_EQ(result.standings_lines.size(), 4u);
        for (const std::string& line : result.standings_lines)
            EXPECT_EQ(line.find('+'), std::string::npos) << line;
        if (c.accepted == 3) {
            EXPECT_EQ(f.order(), (std::vector<int>{1, 3, 4, 2}));
            // The 6 halves show as 3.0.
            EXPECT_EQ(result.standings_lines[0], pl(" 1.Adam Nowak                 1200  3.0"));
        }
    }
}

TEST(CancelRound, RefusedWithoutAnOpenRound) {
    TournamentFixture f;
    play(f, 1);
    f.state.round_open = false;
    // The refusal arrives as a thrown Error carrying the message.
    try {
        cancel_round(f.state);
        FAIL() << "no refusal";
    } catch (const Error& refused) {
        EXPECT_EQ(std::string(refused.what()), pl("Nie rozpoczęto nowej rundy"));
    }
    // The arrays of a round not open are not this operation's business.
    EXPECT_EQ(f.state.pair_array.size(), 4u);
    EXPECT_EQ(f.tournament().rounds_played, 1);
}

// Cancelling consumes no round number. After three accepted rounds and a cancel, the next booked
// round is 4, and so is player 1's fourth game.
TEST(CancelRound, TheNextRoundGetsTheSameNumber) {
    TournamentFixture f;
    play(f, 3);
    cancel_round(f.state);
    f.state.pair_array = {1, 3, 2, 4};
    f.state.score_array = {1, 0, 0, 1};
    f.state.round_open = true;
    book_round(f.state);
    EXPECT_EQ(f.tournament().rounds.back()->round_number, 4);
    EXPECT_EQ(f.by_number(1).history[3].round, 4);
}

}  // namespace
}  // namespace selvano
