/*
 * Exercises the two half-system pairings and the score-group helpers beneath them: grouping by a
 * point range, evening out odd groups under two rules, the order of candidates within a group,
 * enlarging a group that cannot be paired, and reading the group range typed by a user. Fields
 * come from field_with, with big points in half-point units and one round marked played. Pairing
 * cases compare the flat table list or the PairingFailure text, and each also checks that
 * state.pair_array is left empty.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text_format.h"
#include "pairing/half_systems.h"
#include "pairing/pairing_field.h"
#include "pairing/score_groups.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::ScriptedRandom;
using test::TournamentFixture;

// Books one game both ways; the opponent rank is a constant 100 because these cases vary only
// points and meetings.
void met(TournamentFixture& f, int a, int b) {
    append_game(f.by_number(a), game_{b, 1, 100, 1, 0, 0, 0, 0});
    append_game(f.by_number(b), game_{a, 1, 100, 0, 1, 0, 0, 0});
}

// A field in list order with these big points (half-point units); numbers
// follow the list from 1.
TournamentFixture field_with(const std::vector<int>& points,
                             const std::vector<std::pair<int, int>>& meetings = {}) {
    TournamentFixture f;
    for (size_t i = 0; i < points.size(); ++i)
        f.add("Gracz", strprintf("X%zu", i + 1)).big_points = points[i];
    f.tournament().rounds_played = 1;
    for (auto [a, b] : meetings)
        met(f, a, b);
    return f;
}

// Expected exception texts, passed through pl() before being compared with what().
const std::string kUniversalFailure = "Nie da się utworzyć rozstawienia bez powtórzeń";
const std::string kZsoFailure = "Nie da się utworzyć rozstawienia połówkowego";

enum class System { universal, zso };

struct HalfCase {
    const char* name;
    System system;
    HalfSettings settings;
    std::vector<int> points;
    std::vector<std::pair<int, int>> met;
    std::vector<int> expected;  // when it pairs
    std::string failure = "";   // when it does not (UTF-8)
};

TEST(PairHalves, WorkedExamples) {
    const HalfSettings defaults;  // 2, 0, 1
    // Field order is group range in half points, odd-group rule, leader rule, matching the
    // defaults 2, 0, 1. universal_like only turns the leader rule off; weakest_down also sets the
    // odd-group rule to 1.
    const HalfSettings universal_like{2, 0, 0};
    const HalfSettings weakest_down{2, 1, 0};
    // Second-round standings: four players on 1.0 point (2 half points) and four on 0.
    const std::vector<int> round2 = {2, 2, 2, 2, 0, 0, 0, 0};
    const std::vector<HalfCase> cases = {
        {"first round: one group of eight, upper half against lower",
         System::universal,
         {},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {},
         {1, 5, 2, 6, 3, 7, 4, 8}},
        {"winners and losers in two groups of four",
         System::universal,
         {},
         round2,
         {{1, 5}, {2, 6}, {3, 7}, {4, 8}},
         {1, 3, 2, 4, 5, 7, 6, 8}},
        {"met: the next candidate of the lower half, then the upper half upwards",
         System::universal,
         {},
         round2,
         {{1, 3}, {2, 4}},
         {1, 4, 2, 3, 5, 7, 6, 8}},
        {"groups of 3 and 5, the best of the second joins the first",
         System::zso,
         universal_like,
         {4, 4, 4, 2, 2, 2, 2, 2},
         {},
         {1, 3, 2, 4, 5, 7, 6, 8}},
        {"groups of 3 and 5, the weakest of the first moves down",
         System::zso,
         weakest_down,
         {4, 4, 4, 2, 2, 2, 2, 2},
         {},
         {1, 2, 3, 6, 4, 7, 5, 8}},
        {"a lone leader joins the second group",
         System::zso,
         defaults,
         {6, 4, 4, 4},
         {},
         {1, 3, 2, 4}},
        {"a lone leader like any odd group",
         System::zso,
         universal_like,
         {6, 4, 4, 4},
         {},
         {1, 2, 3, 4}},
        {"range of half a point: every score its own group",
         System::zso,
         {1, 0, 0},
         {4, 4, 3, 3},
         {},
         {1, 2, 3, 4}},
        {"range of three points: one group",
         System::zso,
         {6, 0, 0},
         {6, 4, 2, 1},
         {},
         {1, 3, 2, 4}},
        {"a group of two who met (ZSO) gives up",
         System::zso,
         defaults,
         {4, 4, 2, 2, 2, 2},
         {{1, 2}},
         {},
         kZsoFailure},
        {"a group of two who met (universal) takes two of the next group",
         System::universal,
         {},
         {4, 4, 2, 2, 2, 2},
         {{1, 2}},
         {1, 3, 2, 4, 5, 6}},
        {"the last group gives its first two to the group before",
         System::universal,
         {},
         {4, 4, 2, 2},
         {{3, 4}},
         {1, 3, 2, 4}},
        {"the first group alone cannot be paired",
         System::universal,
         {},
         {2, 2},
         {{1, 2}},
         {},
         kUniversalFailure},
        {"a whole field that has met",
         System::universal,
         {},
         {4, 4, 2, 2},
         {{1, 2}, {1, 3}, {1, 4}},
         {},
         kUniversalFailure},
    };
    for (const HalfCase& c : cases) {
        TournamentFixture f = field_with(c.points, c.met);
        f.state.half = c.settings;
        ScriptedRandom random;
        // One lambda for both systems, so the success and failure checks below are shared.
        const auto pair = [&] {
            return c.system == System::zso ? pair_zso_half(f.state, random)
                                           : pair_universal_half(f.state, random);
        };
        if (c.failure.empty()) {
            EXPECT_EQ(pair(), c.expected) << c.name;
        } else {
            try {
                pair();
                ADD_FAILURE() << c.name << ": paired";
            } catch (const PairingFailure& failure) {
                EXPECT_EQ(std::string(failure.what()), pl(c.failure)) << c.name;
            }
        }
        // Whether it pairs or throws, state.pair_array stays empty: the tables come back only as
        // the return value.
        EXPECT_TRUE(f.state.pair_array.empty()) << c.name;
    }
}

TEST(PairHalves, AByeBetweenTwoGroupsIsLeftOutOfEveryCount) {
    // Place 3 played twice against a participant who has left since: he has
    // the most games and the bye, and stands between the groups {1, 2} and {4, …}.
    struct Case {
        const char* name;
        std::vector<int> points;
        std::pair<int, int> also_met;
        std::vector<int> expected;
    };
    // In case one, 1 and 2 have met, so group {1, 2} takes the next two, 4 and 5, skipping the bye
    // 3, who is listed last. In case two, 4 and 5 have met as well, so as the last group they join
    // {1, 2} rather than pair among themselves.
    const std::vector<Case> cases = {
        {"the first group takes the two after the bye",
         {4, 4, 3, 2, 2, 2, 2},
         {0, 0},
         {1, 4, 2, 5, 6, 7, 3}},
        {"the last group joins the group before the bye", {4, 4, 3, 2, 2}, {4, 5}, {1, 4, 2, 5, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> points = c.points;
        // Appended last with no points, then withdrawn, so 3's two games against him still count
        // but he takes no table.
        points.push_back(0);  // the one who leaves
        const int leaving = static_cast<int>(points.size());
        TournamentFixture f = field_with(points, {{1, 2}, {3, leaving}, {3, leaving}});
        f.withdraw(leaving);
        if (c.also_met.first != 0)
            met(f, c.also_met.first, c.also_met.second);
        ScriptedRandom random;
        EXPECT_EQ(pair_universal_half(f.state, random), c.expected) << c.name;
    }
}

TEST(ScoreGroups, EvenOutUnderBothRules) {
    struct Case {
        const char* name;
        GroupValues groups;
        int rule;
        GroupValues expected;
    };
    // Each value is a player's group label in list order. Rule 0 evens an odd group by pulling in
    // the first of the next group, so 3 + 5 becomes 4 + 4. Rule 1 drops its last player into the
    // next group, so 3 + 5 becomes 2 + 6. In the last case, pulling one of group 2 into group 1
    // leaves group 2 even too.
    const std::vector<Case> cases = {
        {"3 and 5, rule 0", {1, 1, 1, 2, 2, 2, 2, 2}, 0, {1, 1, 1, 1, 2, 2, 2, 2}},
        {"3 and 5, rule 1", {1, 1, 1, 2, 2, 2, 2, 2}, 1, {1, 1, 2, 2, 2, 2, 2, 2}},
        {"a lone leader takes the best of the next", {1, 2, 3, 3}, 0, {1, 1, 3, 3}},
        {"a lone leader moves down and evens the next", {1, 2, 3, 3}, 1, {2, 2, 3, 3}},
        {"even groups stay", {1, 1, 2, 2, 3, 3}, 0, {1, 1, 2, 2, 3, 3}},
        {"odd, odd, even, rule 0", {1, 2, 2, 2, 3, 3}, 0, {1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        GroupValues groups = c.groups;
        even_out_groups(groups, c.rule);
        EXPECT_EQ(groups, c.expected) << c.name;
    }
}

TEST(ScoreGroups, FormByRangeFromTheTopOfEachGroup) {
    // Half points 6, 5, 4, 4, 1 are 3.0, 2.5, 2.0, 2.0 and 0.5. A score joins a group only while
    // it is less than the range below that group's top. So with range 2 the first 2.0, exactly one
    // point below 3.0, opens a new group.
    TournamentFixture f = field_with({6, 5, 4, 4, 1});
    std::vector<const participant_*> players;
    for (const auto& p : f.tournament().participants)
        players.push_back(p.get());
    // 3.0, 2.5 share a group; 2.0 opens the next, 0.5 the one after.
    EXPECT_EQ(form_score_groups(players, 2), (GroupValues{1, 1, 2, 2, 3}));
    // With range 1 the half-point gap between 3.0 and 2.5 is already enough to split them.
    EXPECT_EQ(form_score_groups(players, 1), (GroupValues{1, 2, 3, 3, 4}));
}

TEST(ScoreGroups, CandidateOrderAndEnlargement) {
    // Indices tried as partners for a group's top player: the lower half from its start at n / 2
    // to the last, then the upper half back towards the top.
    EXPECT_EQ(half_candidate_order(5), (std::vector<int>{2, 3, 4, 1, 0}));
    EXPECT_EQ(half_candidate_order(4), (std::vector<int>{2, 3, 1, 0}));
    EXPECT_EQ(half_candidate_order(2), (std::vector<int>{1, 0}));

    GroupValues groups = {1, 1, 2, 2, 3, 3};
    // The group starting at index 2 absorbs the whole following group; the return value is the
    // index where pairing resumes.
    EXPECT_EQ(enlarge_group(groups, 2), 2);
    EXPECT_EQ(groups, (GroupValues{1, 1, 2, 2, 2, 2}));
    // A last group gives its first two to the group before and pairing restarts there.
    groups = {1, 1, 2, 2, 3, 3, 3, 3};
    EXPECT_EQ(enlarge_group(groups, 4), 2);
    EXPECT_EQ(groups, (GroupValues{1, 1, 2, 2, 2, 2, 3, 3}));
    groups = {1, 1, 1, 1};
    // A single group has no other group to merge with, so nothing is returned.
    EXPECT_EQ(enlarge_group(groups, 0), std::nullopt);
}

TEST(GroupRange, ReadAsTypedInPoints) {
    // Results are in half points, with any remainder cut to the half below: 0.4 gives 0 and 50.04
    // gives 100. A dot or comma, a plus sign, leading spaces and a bare leading or trailing dot
    // are all read. Empty text, letters, nan, an exponent or a second dot give 0. No cap is
    // applied at this step: 51 gives 102.
    const std::vector<std::pair<const char*, int>> cases = {
        {"1.0", 2},
        {"0.5", 1},
        {"0.4", 0},
        {"51", 102},
        {"1,5", 3},
        {"0,5", 1},
        {"  1.5", 3},
        {"+2", 4},
        {"-1", -1},
        {"", 0},
        {"abc", 0},
        {"50", 100},
        {"50.04", 100},
        {".5", 1},
        {"2.", 4},
        {"nan", 0},
        {"1e3", 0},
        {"1.5.", 0},
        {"99999999999999999999", 101},
    };
    for (const auto& [text, half_points] : cases)
        EXPECT_EQ(group_range_from_text(text), half_points) << '"' << text << '"';
    EXPECT_EQ(group_range_text(2), "1.0");
    EXPECT_EQ(group_range_text(1), "0.5");
    EXPECT_EQ(group_range_text(100), "50.0");
}

TEST(HalfSettings, StoredOnlyWhenTheRangeIsValid) {
    AppState state;
    // Each refused range throws Error and leaves the three settings at their defaults 2, 0, 1.
    for (const char* refused : {"0.4", "51", "", "-3"}) {
        try {
            set_half_settings(state, refused, 1, 0);
            ADD_FAILURE() << refused << " accepted";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), pl("Nieprawidłowy zasięg grupy"));
        }
        EXPECT_EQ(state.half.group_range, 2);
        EXPECT_EQ(state.half.odd_group_rule, 0);
        EXPECT_EQ(state.half.leader_rule, 1);
    }
    try {
        // Text with no number gets its own message, distinct from the one for a readable but
        // refused value.
        set_half_settings(state, "abc", 1, 0);
        ADD_FAILURE() << "abc accepted";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  pl("Pole „Zasięg grupy” musi zawierać liczbę (np. 1,5)."));
    }
    EXPECT_EQ(state.half.group_range, 2);
    // The third and fourth arguments become odd_group_rule and leader_rule; 1,5 is stored as 3
    // half points.
    set_half_settings(state, "1,5", 1, 0);
    EXPECT_EQ(state.half.group_range, 3);
    EXPECT_EQ(state.half.odd_group_rule, 1);
    EXPECT_EQ(state.half.leader_rule, 0);
    set_half_settings(state, "50", 0, 1);
    EXPECT_EQ(state.half.group_range, 100);
}

}  // namespace
}  // namespace selvano
