/*
 * Checks the hand change of an open round. exchange_slots swaps two entries of a pair array and
 * clears the scores of each table whose seats moved. slot_lines renders a pair array one slot per
 * line. exchange_open_round_slots applies a swap to the tournament state, and finish_hand_change
 * then writes the round's reports. Refusals must leave both arrays as they were. Slots pair up two
 * by two into tables, so slots 0 and 1 are table 1, and a lone last slot is the bye.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/errors.h"
#include "pairing/slot_exchange.h"
#include "reports/pairing_reports.h"
#include "round/hand_change.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// A short name for kNoScore, so the score arrays below read as a grid of tables.
constexpr int X = kNoScore;

// Returns the text of the Error the action throws, or "(no refusal)", so that an action that goes
// through shows up as a mismatch in the comparison.
std::string refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& refused) {
        return refused.what();
    }
    return "(no refusal)";
}

TEST(ExchangeSlots, ClearsTheScoresOfTheTablesTouchedOnly) {
    struct Case {
        const char* what;
        std::vector<int> pairs;
        std::vector<int> scores;
        int a, b;
        std::vector<int> pairs_after;
        std::vector<int> scores_after;
    };
    // In the second case, slots 2 and 5 hold players 3 and 6. Swapping them touches tables 2 and
    // 3, so slots 2 to 5 lose their scores while table 1 keeps 10 and 20. The last case shows that
    // a slot exchanged with itself changes nothing.
    const Case cases[] = {
        {"seats of table 1 swapped",
         {1, 2, 3, 4, 5, 6},
         {10, 20, 30, 40, 50, 60},
         0,
         1,
         {2, 1, 3, 4, 5, 6},
         {X, X, 30, 40, 50, 60}},
        {"tables 2 and 3",
         {1, 2, 3, 4, 5, 6},
         {10, 20, 30, 40, 50, 60},
         2,
         5,
         {1, 2, 6, 4, 5, 3},
         {10, 20, X, X, X, X}},
        {"second seat of table 1 with the bye",
         {1, 2, 3, 4, 5},
         {10, 20, 30, 40, X},
         1,
         4,
         {1, 5, 3, 4, 2},
         {X, X, 30, 40, X}},
        {"the bye slot given first",
         {1, 2, 3, 4, 5},
         {10, 20, 30, 40, X},
         4,
         2,
         {1, 2, 5, 4, 3},
         {10, 20, X, X, X}},
        {"the same slot twice",
         {1, 2, 3, 4},
         {10, 20, 30, 40},
         3,
         3,
         {1, 2, 3, 4},
         {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        std::vector<int> pairs = c.pairs;
        std::vector<int> scores = c.scores;
        // Works on copies, because exchange_slots changes both vectors in place.
        exchange_slots(pairs, scores, c.a, c.b);
        EXPECT_EQ(pairs, c.pairs_after) << c.what;
        EXPECT_EQ(scores, c.scores_after) << c.what;
    }
}

TEST(ExchangeSlots, RefusesASlotOutsideTheRound) {
    // -1 lies before the first slot, and 4 and 5 lie past the end of a four-slot round. The pair
    // 5, 5 shows that equal slots are still checked for range.
    for (const auto& [a, b] : {std::pair{-1, 0}, std::pair{0, 4}, std::pair{5, 5}}) {
        std::vector<int> pairs = {1, 2, 3, 4};
        std::vector<int> scores = {1, 2, 3, 4};
        EXPECT_THROW(exchange_slots(pairs, scores, a, b), Error) << a << " " << b;
        // A refused exchange must leave both arrays untouched, so the range check has to come
        // before any swap.
        EXPECT_EQ(pairs, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(scores, (std::vector<int>{1, 2, 3, 4}));
    }
}

struct FiveOpen : TournamentFixture {
    FiveOpen() {
        add("Adam", "Nowak");
        add("Beata", "Wiśniewska");
        add("Cezary", "Lis");
        add("Dorota", "Mak");
        add("Edward", "Zając");
        state.pair_array = {1, 2, 3, 4, 5};
        // Table 1 already has its scores of 350 and 300, while table 2 and the bye have none yet.
        state.score_array = {350, 300, X, X, X};
        state.round_open = true;
    }
};

TEST(SlotLines, OneLinePerSlotWithTheByeMarked) {
    FiveOpen f;
    // Each name is padded to a fixed width, the first seat before " - " and the second after it.
    // The fifth, single slot is marked PAUZA as the bye.
    EXPECT_EQ(slot_lines(f.tournament(), f.state.pair_array),
              (std::vector<std::string>{
                  pl("1.           Adam Nowak - "),
                  pl("              - Beata Wiśniewska         "),
                  pl("2.           Cezary Lis - "),
                  pl("              - Dorota Mak               "),
                  pl("3.         Edward Zając - PAUZA"),
              }));
}

TEST(HandChange, RefusalsBeforeAnythingChanges) {
    FiveOpen f;
    // -1 on either side stands for no player chosen.
    EXPECT_EQ(refusal([&] { exchange_open_round_slots(f.state, -1, 2); }),
              pl("Proszę wybrać zawodników do zamiany"));
    EXPECT_EQ(refusal([&] { exchange_open_round_slots(f.state, 2, -1); }),
              pl("Proszę wybrać zawodników do zamiany"));
    f.state.round_open = false;
    // With the round closed, the same refusal comes from the exchange and from
    // check_hand_change_allowed on its own.
    EXPECT_EQ(refusal([&] { exchange_open_round_slots(f.state, 0, 1); }),
              pl("Najpierw należy dokonać rozstawienia"));
    EXPECT_EQ(refusal([&] { check_hand_change_allowed(f.state); }),
              pl("Najpierw należy dokonać rozstawienia"));
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(f.state.score_array, (std::vector<int>{350, 300, X, X, X}));
}

TEST(HandChange, LeavingRewritesTheRoundsReportsWithTheNewPairing) {
    FiveOpen f;
    f.tournament().rounds_played = 2;
    TempDir dir;
    // Players who have met may be put together: nothing is checked.
    EXPECT_EQ(exchange_open_round_slots(f.state, 3, 3), std::nullopt);
    // Slots 1 and 4 swap Beata and Edward. Edward takes the second seat of table 1 and Beata takes
    // the bye, which gives the pair array {1, 5, 3, 4, 2} checked below.
    const auto lines = *exchange_open_round_slots(f.state, 1, 4);
    EXPECT_EQ(lines[1], pl("              - Edward Zając             "));
    EXPECT_EQ(lines[4], pl("3.     Beata Wiśniewska - PAUZA"));
    // With two rounds played, the reports are written for round 3 into the given folder. In the
    // pair lines, first names are shortened to an initial.
    const HandChangeResult result = finish_hand_change(f.state, dir.path());
    EXPECT_TRUE(result.failures.empty());
    ASSERT_EQ(result.pair_lines.size(), 3u);
    EXPECT_EQ(result.pair_lines[2], pl("3.     B.Wiśniewska - PAUZA"));
    // Table 1 lost its scores: nobody is marked in the live standings.
    for (const std::string& line : result.live_standings)
        EXPECT_EQ(line.find('+'), std::string::npos) << line;
    // The files are compared with the report generators fed the expected array, so this checks
    // which pairing was written rather than the report layout.
    EXPECT_EQ(dir.read("Liga/Liga3R.txt"), pairing_report_text(f.tournament(), 3, {1, 5, 3, 4, 2}));
    EXPECT_EQ(dir.read("Liga/Liga3K.txt"), score_sheets_text(f.tournament(), 3, {1, 5, 3, 4, 2}));
}

}  // namespace
}  // namespace selvano
