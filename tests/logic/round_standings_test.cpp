/*
 * Tests for the round standings. The checks cover the order of standings, where withdrawn
 * participants are merged in, the live view that adds the current round's scores, and the layout
 * of a printed line. Each test builds a TournamentFixture, sets big and small points directly, and
 * then checks two things: the strings produced and the active list order, since show_standings
 * reorders that list. A randomised test compares order_by_points against a plain repeated
 * selection that defines the order.
 */
#include <gtest/gtest.h>

#include <random>

#include "round/standings.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::TournamentFixture;

// Returns the same participant, so it can wrap f.add(...) and set both point counts in one
// expression.
participant_& with_points(participant_& p, int big, int small) {
    p.big_points = big;
    p.small_points = small;
    return p;
}

// Reduces a pointer list to participant numbers, so EXPECT_EQ can compare and print plain
// integers.
std::vector<int> numbers(const std::vector<participant_*>& list) {
    std::vector<int> out;
    for (const participant_* p : list)
        out.push_back(p->number);
    return out;
}

TEST(Standings, EqualKeysKeepListOrderWithConsecutivePlaces) {
    TournamentFixture f;
    with_points(f.add("Zbigniew", "Zet"), 2, 100);
    with_points(f.add("Anna", "Bąk"), 5, 812);     // A
    with_points(f.add("Bogdan", "Alfa"), 5, 812);  // B
    const auto lines = show_standings(f.tournament());
    // show_standings reorders the tournament's active list itself, not only the lines it returns.
    EXPECT_EQ(f.order(), (std::vector<int>{2, 3, 1}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], pl(" 1.Anna Bąk                    812  2.5"));
    EXPECT_EQ(lines[1], pl(" 2.Bogdan Alfa                 812  2.5"));
    EXPECT_EQ(lines[2], pl(" 3.Zbigniew Zet                100  1.0"));
}

// Participant 4 (6, 900) is withdrawn and ties with participant 2. It is merged after 2 and before
// participant 3, whose 850 small points are strictly worse, giving 1, 2, 4, 3.
TEST(Standings, WithdrawnGoesAfterEveryoneNotStrictlyWorse) {
    TournamentFixture f;
    with_points(f.add("Xawery", "X"), 8, 700);
    with_points(f.add("Yvonne", "Y"), 6, 900);
    with_points(f.add("Zofia", "Z"), 6, 850);
    with_points(f.add("Witold", "W"), 6, 900);
    f.withdraw(4);
    EXPECT_EQ(numbers(merge_withdrawn(f.tournament())), (std::vector<int>{1, 2, 4, 3}));

    const auto lines = show_standings(f.tournament());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], " 3.Witold W                    900  3.0");
    // After printing, the active list no longer holds participant 4, and the withdrawn list still
    // holds it once.
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 3}));  // taken out again
    ASSERT_EQ(f.tournament().withdrawn.size(), 1u);
    EXPECT_EQ(f.tournament().withdrawn[0].participant->number, 4);
}

// Wanda (participant 3) is withdrawn with the same 4 and 500 as Urszula. The accepted form puts
// her after her equal, and the live form puts her before.
TEST(Standings, WithdrawnBetweenEqualsInBothForms) {
    TournamentFixture f;
    with_points(f.add("Urszula", "U"), 4, 500);
    with_points(f.add("Tomasz", "T"), 2, 400);
    with_points(f.add("Wanda", "W"), 4, 500);
    f.withdraw(3);
    const auto accepted = show_standings(f.tournament());
    EXPECT_EQ(accepted, (std::vector<std::string>{" 1.Urszula U                   500  2.0",
                                                  " 2.Wanda W                     500  2.0",
                                                  " 3.Tomasz T                    400  1.0"}));
    // The next round, before any score: the withdrawn come first among equals.
    f.state.pair_array = {1, 2};
    // kNoScore in every slot means that no game of the round has a result yet, so only the
    // ordering differs from the accepted form.
    f.state.score_array = {kNoScore, kNoScore};
    const auto live = live_standings_lines(f.tournament(), f.state.pair_array, f.state.score_array);
    EXPECT_EQ(live, (std::vector<std::string>{" 1.Wanda W                     500  2.0",
                                              " 2.Urszula U                   500  2.0",
                                              " 3.Tomasz T                    400  1.0"}));
}

TEST(Standings, SeveralWithdrawnMergeInWithdrawalOrder) {
    TournamentFixture f;
    with_points(f.add("A", "A"), 4, 100);
    with_points(f.add("B", "B"), 2, 100);
    with_points(f.add("C", "C"), 4, 100);  // withdrawn first
    with_points(f.add("D", "D"), 4, 100);  // withdrawn second: after C, which it meets first
    with_points(f.add("E", "E"), 9, 0);    // withdrawn third: at the head
    f.withdraw(3);
    f.withdraw(4);
    f.withdraw(5);
    // E has 9 big points and leads. C ties with A and follows it. D ties with both, so it meets C
    // after A and lands behind C. B trails with 2.
    EXPECT_EQ(numbers(merge_withdrawn(f.tournament())), (std::vector<int>{5, 1, 3, 4, 2}));
}

// Big points decide before small points: 0 beats -1 even though -20 small is below 50. Big points
// of -1 print as -0.5.
TEST(Standings, NegativePointsOrderBelowZeroInBothForms) {
    TournamentFixture f;
    with_points(f.add("Ewa", "Minus"), -1, 50);
    with_points(f.add("Jan", "Zero"), 0, -20);
    const auto accepted = show_standings(f.tournament());
    EXPECT_EQ(accepted, (std::vector<std::string>{" 1.Jan Zero                    -20  0.0",
                                                  " 2.Ewa Minus                    50 -0.5"}));
    f.state.pair_array = {2, 1};
    f.state.score_array = {kNoScore, kNoScore};
    EXPECT_EQ(live_standings_lines(f.tournament(), f.state.pair_array, f.state.score_array),
              accepted);
}

// Participants 2 and 1 each have a score of 200. Equal scores add 1 big point to each (shown as
// +0.5), each adds its own score to its small points, and both lines get a trailing "+". Unscored
// players keep their booked points.
TEST(LiveStandings, ScoredGamesCountAndAreMarked) {
    TournamentFixture f;
    with_points(f.add("Adam", "A"), 4, 900);
    with_points(f.add("Wiktor", "V"), 2, 300);
    with_points(f.add("Cezary", "C"), 3, 100);
    with_points(f.add("Dorota", "D"), 0, 0);
    with_points(f.add("Bartosz", "Bye"), 1, 1000);
    f.state.pair_array = {3, 4, 2, 1, 5};
    f.state.score_array = {kNoScore, kNoScore, 200, 200, kNoScore};
    const auto lines =
        live_standings_lines(f.tournament(), f.state.pair_array, f.state.score_array);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " 1.Adam A                     1100  2.5 +",
                         " 2.Wiktor V                    500  1.5 +",
                         " 3.Cezary C                    100  1.5",
                         " 4.Bartosz Bye                1000  0.5",  // the bye adds nothing yet
                         " 5.Dorota D                      0  0.0",
                     }));
    // The live view works on copies of the points: the active list order and the stored big points
    // are unchanged.
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 3, 4, 5}));  // nothing reordered
    EXPECT_EQ(f.by_number(2).big_points, 2);                  // nothing booked
}

// -5 beats -7, so Bea gains 2 big points (1.0) and Ala none. Each adds her own negative score to
// her small points.
TEST(LiveStandings, WinAndLossFromTheScores) {
    TournamentFixture f;
    with_points(f.add("Ala", "A"), 0, 0);
    with_points(f.add("Bea", "B"), 0, 0);
    f.state.pair_array = {2, 1};
    f.state.score_array = {-5, -7};
    EXPECT_EQ(live_standings_lines(f.tournament(), f.state.pair_array, f.state.score_array),
              (std::vector<std::string>{" 1.Bea B                        -5  1.0 +",
                                        " 2.Ala A                        -7  0.0 +"}));
}

// A two-digit place uses the whole place field. A long name and a seven-character number push the
// columns right instead of being cut, and 21 big points print as 10.5.
TEST(StandingsLine, WideValuesAndLongNamesPushRight) {
    TournamentFixture f;
    participant_& p = f.add("Bartłomiej", "Konstantynopolitańczyk");
    with_points(p, 21, -123456);
    EXPECT_EQ(standings_line(12, p), pl("12.Bartłomiej Konstantynopolitańczyk -123456 10.5"));
}

// The selection the standings are defined by: take the first greatest key,
// again and again.
std::vector<participant_*> selection_order(std::vector<participant_*> rest) {
    std::vector<participant_*> result;
    while (!rest.empty()) {
        // Only a strictly greater key replaces best, so among equal keys the earliest in the list
        // is taken. That is the tie rule order_by_points must match.
        size_t best = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
            const participant_& c = *rest[i];
            const participant_& b = *rest[best];
            if (c.big_points > b.big_points ||
                (c.big_points == b.big_points && c.small_points > b.small_points)) {
                best = i;
            }
        }
        result.push_back(rest[best]);
        // erase keeps the remaining elements in their order, so the next pass still sees ties in
        // list order.
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return result;
}

TEST(OrderByPoints, SameOrderAsRepeatedSelection) {
    // A fixed seed makes every trial repeatable, and the trial number in the failure message
    // identifies it.
    std::mt19937 random(5);
    for (int trial = 0; trial < 50; ++trial) {
        TournamentFixture f;
        // Between 1 and 40 participants. Big points fall in -1..3 and small points in -100..200 in
        // steps of 100.
        const int n = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) {
            // Few distinct values, so that ties are everywhere.
            with_points(f.add("G", "X"), static_cast<int>(random() % 5) - 1,
                        static_cast<int>(random() % 4) * 100 - 100);
        }
        std::vector<participant_*> list;
        for (const auto& p : f.tournament().participants)
            list.push_back(p.get());
        const auto expected = selection_order(list);
        // Sorts the vector in place; the fixture's own list is left as added.
        order_by_points(list);
        ASSERT_EQ(list, expected) << "trial " << trial;
    }
}

// The merged list 5, 2, 1, 4, 3 contains withdrawn participant 2. The active list takes the merged
// order without 2, giving 5, 1, 4, 3, and participant 2 stays in the withdrawn list.
TEST(TakeOutWithdrawn, ActiveListFollowsTheMergedOrder) {
    TournamentFixture f;
    for (int i = 0; i < 5; ++i)
        f.add("G", "X");
    f.withdraw(2);
    std::vector<participant_*> merged{&f.by_number(5), &f.by_number(2), &f.by_number(1),
                                      &f.by_number(4), &f.by_number(3)};
    take_out_withdrawn(f.tournament(), merged);
    EXPECT_EQ(f.order(), (std::vector<int>{5, 1, 4, 3}));
    EXPECT_EQ(f.tournament().withdrawn.size(), 1u);
}

}  // namespace
}  // namespace selvano
