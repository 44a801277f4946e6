/*
 * Covers score entry in an open round. The tests check which table a list line opens, the names at
 * a table, and how typed text is read as a whole number within -99999 ... 99999. Refusals are
 * thrown as ScoreRefusal, naming the edit to correct and storing nothing. The tests also cover the
 * proposed next line, the all-scored flag and the lower-level record_table_scores that takes ints
 * directly. Rounds are set up by hand through open_round_of rather than by pairing.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/errors.h"
#include "core/text_format.h"
#include "round/score_entry.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::TournamentFixture;

// An open round over `n` participants paired 1-2, 3-4, ... (bye last).
TournamentFixture open_round_of(int n) {
    // Table t seats numbers 2t+1 and 2t+2. With an odd n, the last number is the bye. Every slot
    // starts as kNoScore.
    TournamentFixture f;
    for (int i = 0; i < n; ++i)
        f.add("Gracz", strprintf("X%d", i + 1));
    for (int i = 1; i <= n; ++i)
        f.state.pair_array.push_back(i);
    f.state.score_array.assign(static_cast<size_t>(n), kNoScore);
    f.state.round_open = true;
    return f;
}

TEST(TableForLine, ByeLineAndClosedRoundOpenNothing) {
    TournamentFixture f = open_round_of(5);
    EXPECT_EQ(table_for_line(f.state, -1), 0);  // nothing selected: table 1
    EXPECT_EQ(table_for_line(f.state, 0), 0);
    EXPECT_EQ(table_for_line(f.state, 1), 1);
    EXPECT_EQ(table_for_line(f.state, 2), std::nullopt);  // the bye line
    EXPECT_EQ(table_for_line(f.state, 3), std::nullopt);
    f.state.round_open = false;
    EXPECT_EQ(table_for_line(f.state, 0), std::nullopt);
}

TEST(TablePlayers, FullNamesOfBothSeats) {
    TournamentFixture f;
    f.add("Adam", "Nowak");
    f.add("Łukasz", "Żak");
    // pair_array {2, 1} puts participant 2 in the first seat. Table index 1 does not exist, so it
    // throws.
    f.state.pair_array = {2, 1};
    f.state.score_array = {kNoScore, kNoScore};
    f.state.round_open = true;
    const TablePlayers players = table_players(f.state, 0);
    EXPECT_EQ(players.first, pl("Łukasz Żak"));
    EXPECT_EQ(players.second, "Adam Nowak");
    EXPECT_THROW(table_players(f.state, 1), Error);
}

struct TypedScores {
    const char* first;
    const char* second;
    // The value the typed text must be stored as.
    int stored_first;
    int stored_second;
};

class EnterScores : public ::testing::TestWithParam<TypedScores> {};

TEST_P(EnterScores, TextIsReadAsAWholeNumber) {
    const TypedScores& c = GetParam();
    TournamentFixture f = open_round_of(4);
    enter_table_scores(f.state, 1, c.first, c.second);
    EXPECT_EQ(f.state.score_array,
              (std::vector<int>{kNoScore, kNoScore, c.stored_first, c.stored_second}))
        << c.first << " / " << c.second;
}

// Surrounding blanks and a leading + are accepted. "099999" has six characters but still reads as
// 99999, which is in range.
INSTANTIATE_TEST_SUITE_P(Cases, EnterScores,
                         ::testing::Values(TypedScores{"350", "350", 350, 350},
                                           TypedScores{"  42", "-7 ", 42, -7},
                                           TypedScores{"+5", "0", 5, 0},
                                           TypedScores{"99999", "-99999", 99999, -99999},
                                           TypedScores{"099999", "-099999", 99999, -99999}));

TEST(EnterScores, EmptyEditIsRefusedAndNothingStored) {
    TournamentFixture f = open_round_of(4);
    // Either empty edit gives the same message, and no slot of any table is filled.
    for (auto [first, second] : {std::pair{"", "5"}, std::pair{"5", ""}}) {
        try {
            enter_table_scores(f.state, 0, first, second);
            FAIL() << "no refusal";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), pl("Proszę podać wynik"));
        }
    }
    EXPECT_EQ(f.state.score_array, std::vector<int>(4, kNoScore));
}

// A typing slip outside -99999 ... 99999 is refused before anything is stored,
// naming the edit to correct; digits too many for an int are a slip too.
TEST(EnterScores, ScoreOutsideTheRangeIsRefused) {
    const struct {
        const char* first;
        const char* second;
        int field;
    } cases[] = {
        {"100000", "5", 0},       {"5", "-100000", 1},     {"99999999999", "-3", 0},
        {"7", "-99999999999", 1}, {"-2147483646", "5", 0}, {"2147483647", "2147483647", 0},
    };
    const std::string message = pl("Wynik musi leżeć w przedziale od -99999 do 99999.");
    for (const auto& c : cases) {
        TournamentFixture f = open_round_of(2);
        // The pre-set scores show that a refusal leaves earlier values in place. When both edits
        // are out of range, field 0 is reported.
        f.state.score_array = {300, 200};
        try {
            enter_table_scores(f.state, 0, c.first, c.second);
            ADD_FAILURE() << "no refusal for " << c.first << " / " << c.second;
        } catch (const ScoreRefusal& refusal) {
            EXPECT_EQ(std::string(refusal.what()), message);
            EXPECT_EQ(refusal.field(), c.field) << c.first << " / " << c.second;
        }
        EXPECT_EQ(f.state.score_array, (std::vector<int>{300, 200})) << c.first;
    }
}

// Letters, a fraction or blanks alone are a slip: refused naming the edit,
// never stored as 0 (or as the digits before them).
TEST(EnterScores, TextThatIsNoWholeNumberIsRefusedNamingTheEdit) {
    const struct {
        const char* first;
        const char* second;
        int field;
    } cases[] = {
        {"abc", "12", 0}, {"12", "-7x", 1}, {" ", "5", 0},   {"5", "12.9", 1},
        {"1,5", "5", 0},  {"5", "-", 1},    {"3 5", "5", 0}, {"abc", "def", 0},
    };
    // Indexed by field(), so each message names the edit that was refused.
    const std::string names[] = {pl("Wynik pierwszego zawodnika"), pl("Wynik drugiego zawodnika")};
    for (const auto& c : cases) {
        TournamentFixture f = open_round_of(2);
        try {
            enter_table_scores(f.state, 0, c.first, c.second);
            ADD_FAILURE() << "no refusal for " << c.first << " / " << c.second;
        } catch (const ScoreRefusal& refusal) {
            EXPECT_EQ(std::string(refusal.what()),
                      pl("Pole „") + names[c.field] + pl("” musi zawierać liczbę całkowitą."));
            EXPECT_EQ(refusal.field(), c.field) << c.first << " / " << c.second;
        }
        EXPECT_EQ(f.state.score_array, std::vector<int>(2, kNoScore)) << c.first;
    }
}

TEST(EnterScores, EmptyEditNamesTheEditToFill) {
    TournamentFixture f = open_round_of(2);
    for (auto [first, second, field] :
         {std::tuple{"", "5", 0}, std::tuple{"5", "", 1}, std::tuple{"", "", 0}}) {
        try {
            enter_table_scores(f.state, 0, first, second);
            ADD_FAILURE() << "no refusal";
        } catch (const ScoreRefusal& refusal) {
            EXPECT_EQ(refusal.field(), field);
        }
    }
}

TEST(EnterScores, ReEnteringATableReplacesItsScores) {
    TournamentFixture f = open_round_of(2);
    enter_table_scores(f.state, 0, "300", "200");
    const ScoreEntryResult result = enter_table_scores(f.state, 0, "150", "250");
    EXPECT_EQ(f.state.score_array, (std::vector<int>{150, 250}));
    // The pair line shows only the latest scores.
    EXPECT_EQ(result.pair_lines,
              std::vector<std::string>{"1.             G.X1 - G.X2             150 : 250"});
}

TEST(EnterScores, ProposesTheFirstTableWithoutScoresAndEnablesAcceptanceAtTheEnd) {
    TournamentFixture f = open_round_of(6);
    ScoreEntryResult r = enter_table_scores(f.state, 2, "1", "2");
    EXPECT_EQ(r.proposed_line, 0);
    EXPECT_FALSE(r.all_scored);
    r = enter_table_scores(f.state, 0, "1", "2");
    EXPECT_EQ(r.proposed_line, 1);  // table 2 is still without scores
    EXPECT_FALSE(r.all_scored);
    // There is one live standings line per participant, not per table.
    EXPECT_EQ(r.live_standings.size(), 6u);
    r = enter_table_scores(f.state, 1, "3", "3");
    EXPECT_EQ(r.proposed_line, 0);  // nothing left: line 0
    EXPECT_TRUE(r.all_scored);
}

TEST(EnterScores, OddFieldProposesTheByeLineWhenComplete) {
    TournamentFixture f = open_round_of(7);
    ScoreEntryResult r;
    for (int t : {0, 1, 2})
        r = enter_table_scores(f.state, t, "10", "20");
    EXPECT_TRUE(r.all_scored);
    EXPECT_EQ(r.proposed_line, 3);
    EXPECT_EQ(first_slot_without_score(f.state.score_array), 6u);
}

TEST(AllTablesScored, ByeSlotIsNotLookedAt) {
    EXPECT_TRUE(all_tables_scored({}));
    EXPECT_TRUE(all_tables_scored({kNoScore}));
    EXPECT_TRUE(all_tables_scored({0, -3, kNoScore}));
    EXPECT_FALSE(all_tables_scored({0, kNoScore, kNoScore}));
    EXPECT_FALSE(all_tables_scored({1, 2, kNoScore, 4}));
    EXPECT_EQ(first_slot_without_score({1, 2, 3, 4}), std::nullopt);
    EXPECT_EQ(proposed_line({1, 2, 3, 4}), 0);
    EXPECT_EQ(proposed_line({1, 2, 3, kNoScore}), 1);
}

TEST(RecordTableScores, ATableTheRoundDoesNotHaveIsRefused) {
    TournamentFixture f = open_round_of(5);
    // Index 2 of five players is the bye, not a table.
    EXPECT_THROW(record_table_scores(f.state, 2, 1, 1), Error);  // the bye is no table
    EXPECT_THROW(record_table_scores(f.state, -1, 1, 1), Error);
    // The values are stored as given, 0 and a negative score included, at slots 2 and 3 of table
    // index 1.
    record_table_scores(f.state, 1, 0, -12);
    EXPECT_EQ(f.state.score_array, (std::vector<int>{kNoScore, kNoScore, 0, -12, kNoScore}));
}

}  // namespace
}  // namespace selvano
