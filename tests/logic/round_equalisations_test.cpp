/*
 * Tests give_equalisation, which parses a typed big value (decimal point or comma, rounded to
 * half-point units) and an integer small value. It adds them to the selected participant's
 * equalisation totals and points, and returns the list lines. Bad input, an open round or a total
 * or difference beyond the 32-bit range is refused with a message and no change. book_round then
 * records in each game the change in totals since the previous game, which is why a large
 * difference can be refused even when both totals fit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/errors.h"
#include "round/acceptance.h"
#include "round/equalisations.h"
#include "round/standings.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::TournamentFixture;

// Returns the refusal message, or a text no message equals, so a missing refusal fails the
// comparison.
std::string refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& refused) {
        return refused.what();
    }
    return "(no refusal)";
}

TEST(Equalisation, BigValueRoundsToHalfPointUnits) {
    struct Case {
        const char* typed;
        int halves;
    };
    const Case cases[] = {
        {"1", 2},
        {"-0.5", -1},
        {"0.25", 1},
        {"0.24", 0},
        {"0.3", 1},
        {"0.8", 2},
        // A decimal comma as a Polish director types it.
        {"1,5", 3},
        {"-0,25", 0},
        {"1.5", 3},
        {" 0.5", 1},
        {"-0.25", 0},
        {"-0.26", -1},
        {"0", 0},
        {"+1", 2},
        // On the boundary between two halves the typed number decides, not
        // its digits summed one by one.
        {"1.2475", 3},
        {"1.24749999999999999999", 2},
        {"1.2475000000000000000001", 3},
        {"0.7475", 2},
        {"0.74749", 1},
        {"-1.2525", -2},
        {"-1.25250000000000000001", -3},
        {"-0.7525", -1},
        {"-0.75251", -2},
        {".5", 1},
        {"-00.5", -1},
        {"3.", 6},
    };
    for (const Case& c : cases) {
        TournamentFixture f;
        f.add("Adam", "Nowak");
        give_equalisation(f.state, 0, c.typed, "0");
        EXPECT_EQ(f.by_number(1).eq_big, c.halves) << c.typed;
        EXPECT_EQ(f.by_number(1).big_points, c.halves) << c.typed;
    }
}

// Every value with four decimals from -3 to 3 against the rounding done in
// whole ten-thousandths: h = floor((2·v·10000 + 5050) / 10000).
TEST(Equalisation, EveryFourDecimalValueRoundsLikeTheNumberItself) {
    int wrong = 0;
    // The loop covers -3.0000 to 3.0000 in steps of one ten-thousandth, 60001 values.
    for (int tenth_thousandths = -30000; tenth_thousandths <= 30000; ++tenth_thousandths) {
        const int magnitude = std::abs(tenth_thousandths);
        char typed[32];
        // For example, -12475 becomes "-1.2475" from magnitude 12475, with whole part 1 and
        // fraction 2475.
        std::snprintf(typed, sizeof typed, "%s%d.%04d", tenth_thousandths < 0 ? "-" : "",
                      magnitude / 10000, magnitude % 10000);
        const int scaled = 2 * tenth_thousandths + 5050;
        // C++ division truncates toward zero, so negatives are floored by hand. For example, v =
        // -0.2526 gives -5052 + 5050 = -2, which floors to -1, matching the "-0.26" case.
        const int floored = scaled >= 0 ? scaled / 10000 : -((-scaled + 9999) / 10000);
        TournamentFixture f;
        f.add("Adam", "Nowak");
        give_equalisation(f.state, 0, typed, "0");
        // Every mismatch is counted, but only the first five are reported.
        if (f.by_number(1).eq_big != floored && ++wrong <= 5)
            ADD_FAILURE() << typed << " gives " << f.by_number(1).eq_big << ", not " << floored;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Equalisation, AddsToTotalsAndPointsAndShowsThemInTheList) {
    TournamentFixture f;
    f.add("Adam", "Nowak").small_points = 400;
    f.add("Beata", "Wiśniewska");
    const auto lines = give_equalisation(f.state, 1, "1", "30");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], pl("Adam Nowak                 0.0 0"));
    EXPECT_EQ(lines[1], pl("Beata Wiśniewska           1.0 30"));
    const participant_& b = f.by_number(2);
    EXPECT_EQ(b.big_points, 2);
    EXPECT_EQ(b.small_points, 30);

    // Equalisations accumulate; the opposite values take them back.
    give_equalisation(f.state, 1, "-1", "-30");
    EXPECT_EQ(b.eq_big, 0);
    EXPECT_EQ(b.eq_small, 0);
    EXPECT_EQ(b.big_points, 0);
    EXPECT_EQ(b.small_points, 0);
    EXPECT_EQ(f.by_number(1).small_points, 400);
}

TEST(Equalisation, ANegativeHalfPutsAParticipantBelowTheZeros) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Beata", "Lis");
    f.add("Cezary", "Mak");
    // -0.5 becomes -1 half, which ranks Adam below the two players on 0 and shows as -0.5.
    give_equalisation(f.state, 0, "-0.5", "0");
    const auto lines = show_standings(f.tournament());
    EXPECT_EQ(f.order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(lines[2], pl(" 3.Adam Nowak                    0 -0.5"));
}

TEST(Equalisation, RefusalsChangeNothing) {
    struct Case {
        int line;
        const char* big;
        const char* small;
        bool open;
        const char* message;
    };
    const Case cases[] = {
        {-1, "1", "1", false, "Proszę wybrać zawodnika"},
        {-1, "", "", false, "Proszę wybrać zawodnika"},
        {0, "", "0", false, "Proszę podać wartość wyrównania (duże i małe punkty)"},
        {0, "0", "", false, "Proszę podać wartość wyrównania (duże i małe punkty)"},
        {0, "1", "1", true, "Nie można dodawać wyrównań w trakcie trwania rundy"},
        {0, "1", "2147483647", false,
         "Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."},
        {0, "1073741824", "0", false,
         "Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."},
        {0, "99999999999999999999", "0", false,
         "Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."},
        // Too long to be a number of points, not the edge of the range.
        {0, "0", "-99999999999", false,
         "Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."},
        {0, "0", "99999999999", false,
         "Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."},
        {0, "-99999999999", "0", false,
         "Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."},
        // Letters are refused naming the field, never taken as 0.
        {0, "abc", "0", false, "Pole „Duże punkty” musi zawierać liczbę (np. 1,5)."},
        {0, "2x", "0", false, "Pole „Duże punkty” musi zawierać liczbę (np. 1,5)."},
        {0, "-", "0", false, "Pole „Duże punkty” musi zawierać liczbę (np. 1,5)."},
        {0, "1", "abc", false, "Pole „Małe punkty” musi zawierać liczbę całkowitą."},
        {0, "1", "1,5", false, "Pole „Małe punkty” musi zawierać liczbę całkowitą."},
    };
    // Each case uses a fresh participant holding 10 small points, so "2147483647" small overflows
    // on top of them. A line of -1 means no participant is selected.
    for (const Case& c : cases) {
        TournamentFixture f;
        participant_& p = f.add("Adam", "Nowak");
        p.small_points = 10;
        f.state.round_open = c.open;
        EXPECT_EQ(refusal([&] { give_equalisation(f.state, c.line, c.big, c.small); }),
                  pl(c.message))
            << c.big << " " << c.small;
        EXPECT_EQ(p.eq_big, 0);
        EXPECT_EQ(p.eq_small, 0);
        EXPECT_EQ(p.big_points, 0);
        EXPECT_EQ(p.small_points, 10);
    }
}

// The acceptance books what was given since the previous game into the next one.
TEST(Equalisation, AcceptanceBooksTheDeltasIntoTheNextGame) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Beata", "Lis");
    const auto play = [&f] {
        f.state.pair_array = {1, 2};
        f.state.score_array = {300, 300};
        f.state.round_open = true;
        book_round(f.state);
    };
    give_equalisation(f.state, 0, "1", "30");
    play();
    play();
    give_equalisation(f.state, 0, "-0.5", "-10");
    play();
    const participant_& a = f.by_number(1);
    const int expected[3][2] = {{2, 30}, {0, 0}, {-1, -10}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(a.history[g].eq_big_delta, expected[g][0]) << g;
        EXPECT_EQ(a.history[g].eq_small_delta, expected[g][1]) << g;
    }
    // Three 300:300 draws give 3 halves, and the equalisations add 2-1 = 1. Small points are 900
    // plus 30-10 = 20.
    EXPECT_EQ(a.big_points, 3 + 1);
    EXPECT_EQ(a.small_points, 900 + 20);
}

// What the next game carries is the difference of two totals, which can lie
// beyond the 32-bit range though both totals fit: such an equalisation is
// refused while nothing has changed, and the acceptance never books a
// difference that does not fit.
TEST(Equalisation, ADifferenceTheNextGameCannotCarryIsRefused) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Beata", "Lis");
    const auto play = [&f] {
        f.state.pair_array = {1, 2};
        f.state.score_array = {300, 300};
        f.state.round_open = true;
        book_round(f.state);
    };
    // "1000000000" becomes 2000000000 halves, and the first game carries all of it as its delta.
    give_equalisation(f.state, 0, "1000000000", "1000000000");
    play();
    participant_& a = f.by_number(1);
    ASSERT_EQ(a.history[0].eq_big_delta, 2000000000);

    // A total read from a file may already hold such a difference: the
    // acceptance refuses it before anything is booked.
    a.eq_big = -2000000000;
    f.state.pair_array = {1, 2};
    f.state.score_array = {300, 300};
    f.state.round_open = true;
    EXPECT_THROW(book_round(f.state), CapacityError);
    EXPECT_EQ(a.games, 1);
    EXPECT_TRUE(f.state.round_open);
    a.eq_big = 2000000000;
    // The round is closed again because equalisations are refused while a round is open.
    f.state.round_open = false;

    // This brings both totals back to 0. The next game would then carry 0-2000000000 big and
    // 0-1000000000 small.
    give_equalisation(f.state, 0, "-1000000000", "-1000000000");
    // Going 1000000000 lower in big would make a delta of -4000000000, and -2000000000 small would
    // make one of -3000000000. Both totals would fit, but neither difference does.
    for (auto [big, small] : {std::pair{"-1000000000", "0"}, std::pair{"0", "-2000000000"}}) {
        EXPECT_EQ(refusal([&] { give_equalisation(f.state, 0, big, small); }),
                  pl("Wyrównanie przekroczyłoby zakres punktów zawodnika Adam Nowak."))
            << big << " " << small;
        EXPECT_EQ(a.eq_big, 0);
        EXPECT_EQ(a.eq_small, 0);
    }
    play();
    // The deltas that fit are carried by the next game, measured from the totals at the first
    // game.
    EXPECT_EQ(a.history[1].eq_big_delta, -2000000000);
    EXPECT_EQ(a.history[1].eq_small_delta, -1000000000);
}

}  // namespace
}  // namespace selvano
