// The pairings without repeats (Swiss, universal half, ZSO half with a range
// of one and of three points, Dubov) late in large fields: 100, 400 and 1,000
// participants after 10, 25 and 40 rounds without repeats, and fields in
// which no pairing exists. Beside each fast pairing, the step-by-step search
// of the tests where it finishes within its budget of candidate trials. The
// worst cases: walled groups at the bottom of the standings that make the
// groups be enlarged over and over, for every system at 250 to 2,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <tuple>

#include "../tests/logic/literal_pairing.h"
#include "../tests/logic/walled_fields.h"
#include "core/app_state.h"
#include "pairing/dubov.h"
#include "pairing/half_systems.h"
#include "pairing/pairing_field.h"
#include "pairing/round_table.h"
#include "pairing/swiss.h"

namespace {

using namespace selvano;

class NoDraws final : public RandomSource {
  public:
    int below(int) override { return 0; }
};

void book(tournament_& t, const std::vector<int>& pairs, std::mt19937& rng) {
    const int round = ++t.rounds_played;
    const ParticipantIndex index(t);
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        participant_& a = index.at(pairs[i]);
        participant_& b = index.at(pairs[i + 1]);
        const int sa = static_cast<int>(rng() % 3);
        const int sb = static_cast<int>(rng() % 3);
        a.history[static_cast<size_t>(a.games++)] =
            game_{b.number, round, b.tour_rank, sa, sb, 0, 0, 0};
        b.history[static_cast<size_t>(b.games++)] =
            game_{a.number, round, a.tour_rank, sb, sa, 0, 0, 0};
        a.big_points += sa > sb ? 2 : sa == sb ? 1 : 0;
        b.big_points += sb > sa ? 2 : sa == sb ? 1 : 0;
    }
    std::stable_sort(t.participants.begin(), t.participants.end(),
                     [](const auto& x, const auto& y) {
                         return x->big_points != y->big_points ? x->big_points > y->big_points
                                                               : x->tour_rank > y->tour_rank;
                     });
}

// A field after `rounds` rounds paired by the Swiss system, kept per size.
AppState& played(int field, int rounds) {
    static std::map<std::pair<int, int>, std::unique_ptr<AppState>> cache;
    auto& slot = cache[{field, rounds}];
    if (!slot) {
        slot = std::make_unique<AppState>();
        slot->current_tournament = std::make_unique<tournament_>();
        tournament_& t = *slot->current_tournament;
        std::mt19937 rng(static_cast<unsigned>(field * 100 + rounds));
        for (int i = 0; i < field; ++i) {
            auto p = std::make_unique<participant_>();
            p->number = i + 1;
            p->tour_rank = 100 + static_cast<int>(rng() % 80);
            t.participants.push_back(std::move(p));
        }
        NoDraws draws;
        for (int r = 0; r < rounds; ++r)
            book(t, pair_swiss(*slot, draws), rng);
    }
    return *slot;
}

// Two cliques of 249 whose members have met everybody of the other one: each
// has 249 games (the records keep 250), and no pairing exists. With one pair
// across the cliques left unmet a pairing exists, but the half systems reach
// it only after enlarging their groups over and over.
AppState& two_cliques(bool one_pair_across) {
    static std::unique_ptr<AppState> states[2];
    std::unique_ptr<AppState>& state = states[one_pair_across ? 1 : 0];
    if (!state) {
        state = std::make_unique<AppState>();
        state->current_tournament = std::make_unique<tournament_>();
        tournament_& t = *state->current_tournament;
        const int half = 249;
        for (int i = 0; i < 2 * half; ++i) {
            auto p = std::make_unique<participant_>();
            p->number = i + 1;
            p->big_points = 2 * half - i;  // every score its own group
            t.participants.push_back(std::move(p));
        }
        t.rounds_played = half;
        for (int i = 0; i < 2 * half; ++i) {
            participant_& p = *t.participants[static_cast<size_t>(i)];
            const int other = i < half ? half : 0;
            for (int j = other; j < other + half; ++j) {
                // The first and the last of the list: every group in between is
                // enlarged to the end and given back before the first group takes all.
                const bool across = (i == 0 && j == 2 * half - 1) || (i == 2 * half - 1 && j == 0);
                if (!(one_pair_across && across))
                    p.history[static_cast<size_t>(p.games++)].opponent = j + 1;
            }
        }
    }
    return *state;
}

enum System { swiss, universal, zso_1, zso_3, dubov };

std::vector<int> fast(AppState& state, System system) {
    NoDraws draws;
    if (system == swiss)
        return pair_swiss(state, draws);
    if (system == universal)
        return pair_universal_half(state, draws);
    if (system == dubov)
        return pair_dubov(state, draws);
    state.half = HalfSettings{system == zso_1 ? 2 : 6, 0, 1};
    return pair_zso_half(state, draws);
}

void run_fast(benchmark::State& bench, AppState& state, System system) {
    bool paired = false;
    for (auto _ : bench) {
        try {
            auto pairs = fast(state, system);
            benchmark::DoNotOptimize(pairs);
            paired = true;
        } catch (const PairingFailure&) {
            paired = false;
        }
    }
    bench.SetLabel(paired ? "paired" : "no pairing");
}

void run_literal(benchmark::State& bench, const AppState& state, System system) {
    const tournament_& t = *state.current_tournament;
    NoDraws draws;
    const int bye = t.count() % 2 == 1 ? choose_bye(t, draws) : kEmptySlot;
    constexpr long kBudget = 2'000'000;
    test::LiteralOutcome out;
    for (auto _ : bench) {
        if (system == swiss) {
            out = test::literal_swiss(t, bye, kBudget);
        } else if (system == dubov) {
            out = test::literal_dubov(t, bye, kBudget);
        } else {
            HalfSettings settings{system == zso_3 ? 6 : 2, 0, 1};
            out = test::literal_half(
                t, bye, system == universal ? test::HalfVariant::universal : test::HalfVariant::zso,
                settings, kBudget);
        }
        if (out.kind == test::LiteralOutcome::over_budget) {
            bench.SkipWithError("over the budget of 2e6 candidate trials");
            break;
        }
    }
    bench.counters["trials"] = static_cast<double>(out.steps);
}

void BM_Pairing(benchmark::State& bench) {
    const auto system = static_cast<System>(bench.range(0));
    run_fast(bench, played(static_cast<int>(bench.range(1)), static_cast<int>(bench.range(2))),
             system);
}

void BM_PairingLiteral(benchmark::State& bench) {
    const auto system = static_cast<System>(bench.range(0));
    run_literal(bench, played(static_cast<int>(bench.range(1)), static_cast<int>(bench.range(2))),
                system);
}

void BM_NoPairing(benchmark::State& bench) {
    run_fast(bench, two_cliques(false), static_cast<System>(bench.range(0)));
}

void BM_EnlargedOverAndOver(benchmark::State& bench) {
    run_fast(bench, two_cliques(true), static_cast<System>(bench.range(0)));
}

enum Walls { two_groups, three_groups, few_across, no_pairing };

// A walled field of each kind and size, made once.
AppState& walled(Walls walls, int players) {
    static std::map<std::pair<int, int>, std::unique_ptr<AppState>> cache;
    auto& slot = cache[{walls, players}];
    if (!slot) {
        test::WalledField field = walls == three_groups ? test::three_walled_groups(players)
                                  : walls == few_across ? test::few_unplayed_across(players)
                                                        : test::two_walled_groups(players);
        if (walls == no_pairing)
            field.unplayed_across.clear();
        slot = std::make_unique<AppState>(test::walled_field_state(field));
    }
    return *slot;
}

void BM_WalledGroups(benchmark::State& bench) {
    run_fast(bench, walled(static_cast<Walls>(bench.range(1)), static_cast<int>(bench.range(2))),
             static_cast<System>(bench.range(0)));
}

void walled_fields(benchmark::internal::Benchmark* b) {
    b->ArgNames({"system", "walls", "players"});
    for (int system : {swiss, universal, zso_1, zso_3, dubov}) {
        for (int walls : {two_groups, three_groups, few_across, no_pairing}) {
            for (int players : {250, 500, 1000, 2000})
                b->Args({system, walls, players});
        }
    }
    b->Unit(benchmark::kMillisecond)->MinTime(0.1);
}

void fields(benchmark::internal::Benchmark* b) {
    b->ArgNames({"system", "field", "rounds"});
    for (int system : {swiss, universal, zso_1, zso_3, dubov}) {
        for (int field : {100, 400, 1000}) {
            for (int rounds : {10, 25, 40})
                b->Args({system, field, rounds});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

// The ordinary field beside the largest walled one.
void large_fields(benchmark::internal::Benchmark* b) {
    b->ArgNames({"system", "field", "rounds"});
    for (int system : {swiss, universal, zso_1, zso_3, dubov})
        b->Args({system, 2000, 40});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Pairing)->Apply(fields);
BENCHMARK(BM_Pairing)->Apply(large_fields);
BENCHMARK(BM_WalledGroups)->Apply(walled_fields);
BENCHMARK(BM_PairingLiteral)->Apply(fields)->Iterations(1);
BENCHMARK(BM_EnlargedOverAndOver)
    ->ArgName("system")
    ->Arg(universal)
    ->Arg(dubov)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoPairing)->ArgName("system")->DenseRange(swiss, dubov)->Unit(benchmark::kMillisecond);

}  // namespace
