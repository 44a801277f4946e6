// The fast pairings against the step-by-step searches (Swiss, both half
// systems, Dubov) on generated
// tournaments: fields of 2 to 40, up to 30 rounds, odd and even, participants
// who withdraw, come back or join late, every range and rule of the ZSO
// variant. Searches that exceed their budget are counted and left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "core/errors.h"
#include "literal_pairing.h"
#include "pairing/danish.h"
#include "pairing/dubov.h"
#include "pairing/half_systems.h"
#include "pairing/pairing_field.h"
#include "pairing/round_table.h"
#include "pairing/swiss.h"
#include "walled_fields.h"

namespace selvano {
namespace {

using test::HalfVariant;
using test::LiteralOutcome;

// Answers every draw with 0, so that both sides choose the same first-round bye.
class FirstDraw final : public RandomSource {
  public:
    int below(int) override { return 0; }
};

// Candidate trials allowed to each step-by-step search before it reports over_budget; such cases
// are tallied, not compared.
constexpr long kBudget = 200000;

// compared includes the failures, so compared minus failures counts the successful pairings that
// matched.
struct Tally {
    int compared = 0;
    int failures = 0;
    int over_budget = 0;
};

// What the program answers: the pair array, or the failure message.
struct FastOutcome {
    // paired stays false when PairingFailure was thrown, in which case message holds its text and
    // pairs stays empty.
    bool paired = false;
    std::vector<int> pairs;
    std::string message;
};

// Only PairingFailure is caught; any other exception escapes and fails the test.
template <typename Pairing>
FastOutcome run_fast(Pairing&& pairing) {
    FastOutcome out;
    try {
        out.pairs = pairing();
        // Set only after the call returns, so a throw leaves it false.
        out.paired = true;
    } catch (const PairingFailure& failure) {
        out.message = failure.what();
    }
    return out;
}

// When over budget, the program's answer is not checked at all. Otherwise the outcomes must agree
// exactly, and for a failure that includes the message text.
void compare(const LiteralOutcome& literal, const FastOutcome& fast, Tally& tally,
             const std::string& where) {
    if (literal.kind == LiteralOutcome::over_budget) {
        ++tally.over_budget;
        return;
    }
    ++tally.compared;
    if (literal.kind == LiteralOutcome::failed) {
        ++tally.failures;
        EXPECT_FALSE(fast.paired) << where;
        EXPECT_EQ(fast.message, literal.message) << where;
    } else {
        // ASSERT leaves this helper early when the program failed but the search paired, since
        // there is no array to compare.
        ASSERT_TRUE(fast.paired) << where << " " << fast.message;
        EXPECT_EQ(fast.pairs, literal.pairs) << where;
    }
}

// Printed to standard output so the per-system counts appear in the test log.
void print_tally(const char* name, const Tally& tally) {
    std::printf("%-9s compared %d (no pairing in %d), over budget %d\n", name, tally.compared,
                tally.failures, tally.over_budget);
}

// A tournament played round by round with random results; between rounds
// some participants leave, some come back and some join.
class Simulation {
  public:
    // Seeded, so a seed reproduces the same field, round count and results; the where strings name
    // the seed needed to replay a mismatch.
    explicit Simulation(std::uint32_t seed) : rng_(seed) {
        state_.current_tournament = std::make_unique<tournament_>();
        const int field = pick(2, 40);
        for (int i = 0; i < field; ++i)
            join();
        // Zero rounds is possible, in which case only the opening field is compared.
        rounds_ = pick(0, 30);
    }

    int rounds() const { return rounds_; }
    AppState& state() { return state_; }
    tournament_& t() { return *state_.current_tournament; }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    void join() {
        auto p = std::make_unique<participant_>();
        // Numbers only grow, so a late joiner never reuses the number of a withdrawn participant.
        p->number = ++last_number_;
        p->tour_rank = pick(100, 180);
        t().participants.push_back(std::move(p));
    }

    // Plays one round paired by the program (any system; repeats when none works).
    void play_round() {
        FirstDraw draw;
        std::vector<int> pairs;
        // The system is drawn at random so the histories compared later come from mixed pairing
        // styles.
        const int system = pick(0, 3);
        try {
            if (system == 0)
                pairs = pair_swiss(state_, draw);
            else if (system == 1)
                pairs = pair_universal_half(state_, draw);
            else if (system == 2)
                pairs = pair_dubov(state_, draw);
            else
                pairs = pair_danish(state_, draw);
        } catch (const PairingFailure&) {
            // A failing system falls back to the Danish pairing so that a round is still booked.
            pairs = pair_danish(state_, draw);
        }
        book(pairs);
        change_field();
        standings_order();
    }

  private:
    void book(const std::vector<int>& pairs) {
        // Incremented before use, so the first round booked is round 1 and every game of it stores
        // that number.
        const int round = ++t().rounds_played;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            participant_& a = *find_participant(t(), pairs[i]);
            participant_& b = *find_participant(t(), pairs[i + 1]);
            // Scores are drawn before the capacity check, so the random stream advances the same
            // way whether or not the game is stored.
            const int sa = pick(0, 3);
            const int sb = pick(0, 3);
            // A participant with a full history gets no game and no points here, which keeps
            // history indexing below kMaxGames.
            if (a.games >= kMaxGames || b.games >= kMaxGames)
                continue;
            a.history[static_cast<size_t>(a.games++)] =
                game_{b.number, round, b.tour_rank, sa, sb, 0, 0, 0};
            b.history[static_cast<size_t>(b.games++)] =
                game_{a.number, round, a.tour_rank, sb, sa, 0, 0, 0};
            // Big points are 2 for a win, 1 for a draw and 0 for a loss. For example, scores 3 and
            // 1 give 2 and 0, while 2 and 2 give 1 each.
            a.big_points += sa > sb ? 2 : sa == sb ? 1 : 0;
            b.big_points += sb > sa ? 2 : sa == sb ? 1 : 0;
        }
        // An odd array ends with the participant left out, who gets one big point and no game.
        if (pairs.size() % 2 == 1)
            find_participant(t(), pairs.back())->big_points += 1;
    }

    void change_field() {
        auto& active = t().participants;
        // Withdrawal is a 1 in 10 chance. Requiring more than two active participants leaves at
        // least two to pair afterwards.
        if (active.size() > 2 && pick(0, 9) == 0) {
            const size_t leaving =
                static_cast<size_t>(pick(0, static_cast<int>(active.size()) - 1));
            t().withdrawn.push_back({std::move(active[leaving])});
            active.erase(active.begin() + static_cast<long>(leaving));
        }
        if (!t().withdrawn.empty() && pick(0, 9) == 0) {
            // The earliest withdrawn participant returns first, keeping the history and points
            // gathered before leaving.
            active.push_back(std::move(t().withdrawn.front().participant));
            t().withdrawn.erase(t().withdrawn.begin());
        }
        if (pick(0, 14) == 0)
            join();
    }

    // Standings order: big points, then (for ties) tournament rank.
    void standings_order() {
        // The sort is stable, so participants equal in both keys keep their previous relative
        // order.
        std::stable_sort(t().participants.begin(), t().participants.end(),
                         [](const auto& a, const auto& b) {
                             if (a->big_points != b->big_points)
                                 return a->big_points > b->big_points;
                             return a->tour_rank > b->tour_rank;
                         });
    }

    std::mt19937 rng_;
    AppState state_;
    int rounds_ = 0;
    int last_number_ = 0;
};

// The sanitizer run of the tests takes the first tournaments only
// (SELVANO_DIFFERENTIAL_SEEDS); the ordinary run compares all of them.
std::uint32_t differential_seeds() {
    const char* limit = std::getenv("SELVANO_DIFFERENTIAL_SEEDS");
    const long seeds = limit != nullptr ? std::strtol(limit, nullptr, 10) : 0;
    // A missing variable, unreadable text or a value outside 1 to 1499 falls back to 1500 seeds.
    // For example, "200" runs seeds 1 to 200.
    return seeds > 0 && seeds < 1500 ? static_cast<std::uint32_t>(seeds) : 1500;
}

TEST(PairingDifferential, FastPairingsEqualTheStepByStepSearches) {
    Tally swiss, universal, zso, dubov;
    const std::uint32_t seeds = differential_seeds();
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        Simulation sim(seed);
        // Round 0 compares the opening field before any play; each later pass plays a round first.
        for (int round = 0; round <= sim.rounds(); ++round) {
            if (round > 0)
                sim.play_round();
            // About one state in three is compared. The draw is made only for fields of two or
            // more, because the size test comes first.
            if (sim.t().participants.size() < 2 || sim.pick(0, 2) != 0)
                continue;
            const std::string where =
                "seed " + std::to_string(seed) + " round " + std::to_string(round);
            FirstDraw draw;
            // The bye is chosen once here and handed to every search, so the searches and the
            // program start from the same participant sitting out.
            const int bye = sim.t().count() % 2 == 1 ? choose_bye(sim.t(), draw) : kEmptySlot;

            compare(test::literal_swiss(sim.t(), bye, kBudget),
                    run_fast([&] { return pair_swiss(sim.state(), draw); }), swiss,
                    "Swiss " + where);
            compare(test::literal_half(sim.t(), bye, HalfVariant::universal, {}, kBudget),
                    run_fast([&] { return pair_universal_half(sim.state(), draw); }), universal,
                    "universal " + where);

            HalfSettings settings;
            settings.group_range = std::min(100, 1 << sim.pick(0, 4));  // 1, 2, 4, 8, 16
            settings.odd_group_rule = sim.pick(0, 1);
            settings.leader_rule = sim.pick(0, 1);
            // Stored in the state so pair_zso_half reads the same settings that were handed to the
            // search.
            sim.state().half = settings;
            compare(test::literal_half(sim.t(), bye, HalfVariant::zso, settings, kBudget),
                    run_fast([&] { return pair_zso_half(sim.state(), draw); }), zso,
                    "ZSO " + where + " range " + std::to_string(settings.group_range) + " rules " +
                        std::to_string(settings.odd_group_rule) +
                        std::to_string(settings.leader_rule));
            compare(test::literal_dubov(sim.t(), bye, kBudget),
                    run_fast([&] { return pair_dubov(sim.state(), draw); }), dubov,
                    "Dubov " + where);
            // Stops at the first mismatch, whose where string already names the seed and round.
            if (HasFailure())
                return;
        }
    }
    for (const auto& [name, tally] : {std::pair{"Swiss", swiss}, std::pair{"universal", universal},
                                      std::pair{"ZSO", zso}, std::pair{"Dubov", dubov}}) {
        print_tally(name, tally);
        // The generator must reach both outcomes, or the comparison proves little; a shortened
        // run is held to the same share of the full run's counts.
        EXPECT_GT(tally.failures, static_cast<int>(50 * seeds / 1500)) << name;
        // Thresholds scale with the seed count. With 1500 seeds a system needs at least 51
        // failures and 1001 successes; with 150 seeds it needs more than 5 and more than 100.
        EXPECT_GT(tally.compared - tally.failures, static_cast<int>(1000 * seeds / 1500)) << name;
    }
}

// Walled groups at the bottom of the standings, small enough for the
// step-by-step searches: two or three walls of odd or even size, none to a
// few pairs across unplayed, every score its own group or shared, every
// range and rule of the ZSO variant.
TEST(PairingDifferential, WalledGroupsAreEnlargedAsTheStepByStepSearchesDo) {
    Tally swiss, universal, zso, dubov;
    // Fixed seed, so every run builds the same 400 fields.
    std::mt19937 rng(28);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (int instance = 0; instance < 400; ++instance) {
        test::WalledField field;
        field.head = pick(0, 6);
        field.head_games = pick(0, 4);
        field.players_per_score = pick(1, 3);
        std::vector<int> wall_of;
        const int walls = pick(2, 3);
        for (int w = 0; w < walls; ++w) {
            field.walled_groups.push_back(pick(1, 9));
            // wall_of maps each position in the walled block to its wall; for example, walls of 2
            // and 3 give 0 0 1 1 1.
            wall_of.insert(wall_of.end(), static_cast<size_t>(field.walled_groups.back()), w);
        }
        const int block = static_cast<int>(wall_of.size());
        // Up to three pairs are tried. A pair inside one wall, or a position drawn twice, is
        // dropped, so the list may stay empty.
        for (int k = pick(0, 3); k > 0; --k) {
            const int a = pick(0, block - 1);
            const int b = pick(0, block - 1);
            if (wall_of[static_cast<size_t>(a)] != wall_of[static_cast<size_t>(b)])
                field.unplayed_across.emplace_back(a, b);
        }
        AppState state = test::walled_field_state(field);
        const tournament_& t = *state.current_tournament;
        // A field of fewer than two has nothing to pair and is skipped.
        if (t.participants.size() < 2)
            continue;
        const std::string where = "walled field " + std::to_string(instance);
        FirstDraw draw;
        const int bye = t.count() % 2 == 1 ? choose_bye(t, draw) : kEmptySlot;
        compare(test::literal_swiss(t, bye, kBudget),
                run_fast([&] { return pair_swiss(state, draw); }), swiss, "Swiss " + where);
        compare(test::literal_half(t, bye, HalfVariant::universal, {}, kBudget),
                run_fast([&] { return pair_universal_half(state, draw); }), universal,
                "universal " + where);
        // All four combinations of the two ZSO rules are tried on each field. rules/2 gives the
        // odd-group rule and rules%2 the leader rule, so rules 2 gives 1 and 0.
        for (int rules = 0; rules < 4; ++rules) {
            HalfSettings settings;
            // Only 1, 2 or 4, kept small to match the small walls.
            settings.group_range = 1 << pick(0, 2);
            settings.odd_group_rule = rules / 2;
            settings.leader_rule = rules % 2;
            state.half = settings;
            compare(test::literal_half(t, bye, HalfVariant::zso, settings, kBudget),
                    run_fast([&] { return pair_zso_half(state, draw); }), zso,
                    "ZSO " + where + " rules " + std::to_string(rules));
        }
        compare(test::literal_dubov(t, bye, kBudget),
                run_fast([&] { return pair_dubov(state, draw); }), dubov, "Dubov " + where);
        if (HasFailure())
            return;
    }
    for (const auto& [name, tally] : {std::pair{"Swiss", swiss}, std::pair{"universal", universal},
                                      std::pair{"ZSO", zso}, std::pair{"Dubov", dubov}}) {
        print_tally(name, tally);
        // Fixed thresholds fit here because the seed and the instance count never change.
        EXPECT_GT(tally.failures, 20) << name;
        EXPECT_GT(tally.compared - tally.failures, 100) << name;
    }
}

}  // namespace
}  // namespace selvano
