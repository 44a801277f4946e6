/*
 * Tests the helpers a round is built from. These are finding a participant by number among active
 * and withdrawn ones (directly or through ParticipantIndex), have_met, choosing the bye, giving
 * the first seat at each table to the player with the lower balance, and resetting the round
 * arrays. ScriptedRandom supplies scripted draws and records in asked what each draw was asked
 * for. The tests therefore check both the outcome and how many draws were made.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "pairing/round_table.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::ScriptedRandom;
using test::TournamentFixture;

TEST(FindParticipant, ActiveFirstThenWithdrawnThenNone) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Ewa", "Lis");
    f.add("Jan", "Kos");
    f.withdraw(2);
    EXPECT_EQ(find_participant(f.tournament(), 1), &f.by_number(1));
    // A participant who left still resolves, so old rounds and histories do.
    EXPECT_EQ(find_participant(f.tournament(), 2), &f.by_number(2));
    EXPECT_EQ(find_participant(f.tournament(), 9), nullptr);

    // ParticipantIndex answers the same lookups; at() throws Error for an unknown number where
    // find() gives null.
    const ParticipantIndex index(f.tournament());
    EXPECT_EQ(index.find(2), &f.by_number(2));
    EXPECT_EQ(index.find(9), nullptr);
    EXPECT_THROW(index.at(9), Error);
}

TEST(FindParticipant, ActiveWinsOverWithdrawnWithTheSameNumber) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Ewa", "Lis");
    f.withdraw(1);
    participant_& late = f.add("Jan", "Kos");
    // The late entrant takes the withdrawn player's number, so two participants share 1, and both
    // lookups must prefer the active one.
    late.number = 1;
    EXPECT_EQ(find_participant(f.tournament(), 1), &late);
    EXPECT_EQ(ParticipantIndex(f.tournament()).find(1), &late);
}

TEST(HaveMet, LooksOnlyAtBookedGames) {
    TournamentFixture f;
    participant_& a = f.add("Adam", "Nowak");
    append_game(a, game_{5, 1, 100, 1, 0, 1, 0, 0});
    append_game(a, game_{7, 2, 100, 1, 0, 1, 0, 0});
    a.history[2].opponent = 9;  // beyond `games`: not a game
    EXPECT_TRUE(have_met(a, 5));
    EXPECT_TRUE(have_met(a, 7));
    EXPECT_FALSE(have_met(a, 9));
    EXPECT_FALSE(have_met(a, 1));
}

TEST(ChooseBye, FirstRoundDrawsAmongUnratedWithoutPoints) {
    TournamentFixture f;
    for (int rank : {150, 100, 140, 100, 130, 100, 120, 110, 105})
        f.add("Gracz", "X", rank);
    f.by_number(4).big_points = 1;  // rank 100 but points (an equalisation): not a candidate
    // Candidates in list order: 2 and 6 (and 4 is out); the draw picks the k-th.
    for (int k : {0, 1}) {
        // The single draw is among two candidates; answering k picks 2 or 6.
        ScriptedRandom random{k};
        EXPECT_EQ(choose_bye(f.tournament(), random), k == 0 ? 2 : 6);
        EXPECT_EQ(random.asked, std::vector<int>{2});
    }
}

TEST(ChooseBye, FirstRoundWithoutUnratedTakesTheLastOfTheList) {
    TournamentFixture f;
    for (int rank : {150, 140, 130, 120, 110, 105, 104, 103, 101})
        f.add("Gracz", "X", rank);
    ScriptedRandom random;  // no draw expected
    // No rank-100 player exists, so the bye goes to the last of the list without a draw.
    EXPECT_EQ(choose_bye(f.tournament(), random), 9);
}

TEST(ChooseBye, LaterRoundPassesOverWhoHadTheBye) {
    // Third round, seven players; the last one had the bye in round 2.
    TournamentFixture f;
    for (int i = 0; i < 7; ++i)
        f.add("Gracz", "X", 100);
    f.tournament().rounds_played = 2;
    // 7 had the bye and so has one game fewer; passing him over, the bye goes to 6, the last of
    // the rest.
    for (int n = 1; n <= 7; ++n)
        f.by_number(n).games = n == 7 ? 1 : 2;
    ScriptedRandom random;  // unrated players do not matter after round 1
    EXPECT_EQ(choose_bye(f.tournament(), random), 6);
}

TEST(ChooseBye, EqualGamesEverywhereGivesTheLastAgain) {
    TournamentFixture f;
    for (int i = 0; i < 3; ++i)
        f.add("Gracz", "X", 120);
    f.tournament().rounds_played = 3;
    // With equal games nobody is passed over, and the last of the list gets the bye again.
    for (int n = 1; n <= 3; ++n)
        f.by_number(n).games = 2;
    ScriptedRandom random;
    EXPECT_EQ(choose_bye(f.tournament(), random), 3);
}

struct SeatCase {
    const char* what;
    // Balance is first seats minus second seats, 2 * first_seats - games: 1 of 1 gives +1, 1 of 2
    // gives 0, 0 of 2 gives -2.
    int a_first_seats, a_games, b_first_seats, b_games;
    std::vector<int> draws;  // scripted answers (only for equal balances)
    bool swapped;
};

class BalanceSeats : public ::testing::TestWithParam<SeatCase> {};

TEST_P(BalanceSeats, FirstSeatGoesToTheSmallerBalance) {
    const SeatCase& c = GetParam();
    TournamentFixture f;
    participant_& a = f.add("Adam", "A");
    participant_& b = f.add("Ewa", "B");
    // A third participant makes the pairs list odd, so its last entry is the bye and must not
    // move.
    f.add("Jan", "Bye");
    a.first_seats = c.a_first_seats;
    a.games = c.a_games;
    b.first_seats = c.b_first_seats;
    b.games = c.b_games;
    ScriptedRandom random;
    for (int d : c.draws)
        random.push(d);
    std::vector<int> pairs{1, 2, 3};
    balance_seats(f.tournament(), pairs, random);
    EXPECT_EQ(pairs, c.swapped ? std::vector<int>({2, 1, 3}) : std::vector<int>({1, 2, 3}))
        << c.what;
    // Every scripted answer must be used and no more asked for: only equal balances lead to a
    // draw.
    EXPECT_TRUE(random.exhausted()) << c.what;
    EXPECT_EQ(random.asked.size(), c.draws.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceSeats,
    ::testing::Values(SeatCase{"A +1, B -1: B moves up", 1, 1, 0, 1, {}, true},
                      SeatCase{"A -1, B +1: kept", 0, 1, 1, 1, {}, false},
                      SeatCase{"equal, even draw: kept", 1, 2, 1, 2, {0}, false},
                      SeatCase{"equal, odd draw: exchanged", 1, 2, 2, 4, {1}, true},
                      SeatCase{"A 0, B -2 (new and seconds): B moves up", 1, 2, 0, 2, {}, true}));

TEST(BalanceSeatsAllTables, EveryTableIsDecidedAndTheByeStays) {
    TournamentFixture f;
    for (int i = 0; i < 7; ++i)
        f.add("Gracz", "X");
    f.by_number(1).first_seats = 1;
    f.by_number(1).games = 1;     // balance +1 against 0: table 1 exchanged
    ScriptedRandom random{1, 0};  // tables 2 and 3 are equal: exchanged, kept
    std::vector<int> pairs{1, 2, 3, 4, 5, 6, 7};
    balance_seats(f.tournament(), pairs, random);
    EXPECT_EQ(pairs, (std::vector<int>{2, 1, 4, 3, 5, 6, 7}));
    // One two-way draw for each of the two equal tables, none for table 1 or the bye.
    EXPECT_EQ(random.asked, (std::vector<int>{2, 2}));
}

TEST(NewRoundArrays, EmptySlotsAndNoScores) {
    TournamentFixture f;
    for (int i = 0; i < 5; ++i)
        f.add("Gracz", "X");
    f.state.pair_array = {9, 9};
    new_round_arrays(f.state);
    // The leftover two-entry array is replaced by one kEmptySlot per participant, and score_array
    // holds five kNoScore.
    EXPECT_EQ(f.state.pair_array, std::vector<int>(5, kEmptySlot));
    EXPECT_EQ(f.state.score_array, std::vector<int>(5, kNoScore));
}

}  // namespace
}  // namespace selvano
