// A round of a large field: 1,000 participants in round 20 (19 rounds
// accepted). Danish pairing with its two reports, the live standings after a
// score, and the acceptance with its two reports; the booking alone beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/app_state.h"
#include "core/random.h"
#include "pairing/danish.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "round/standings.h"

#include "played_field.h"

namespace {

using namespace selvano;
using bench::BenchDir;

constexpr int kField = 1000;
constexpr int kRoundsBefore = 19;

// Each table takes two slots of pair_array, so 1,000 slots give 500 tables. The two scores come
// from the caller's generator in 0..499, and a fixed seed makes the same scores on every run.
void score_every_table(AppState& state, std::mt19937& scores) {
    for (int t = 0; t < static_cast<int>(state.pair_array.size() / 2); ++t) {
        record_table_scores(state, t, static_cast<int>(scores() % 500),
                            static_cast<int>(scores() % 500));
    }
}

// The field after 19 rounds played through the logic itself.
AppState played_field(const std::filesystem::path& dir) {
    return bench::played_field(dir, kRoundsBefore, kField);
}

// A deep copy of the tournament (the register is shared).
std::unique_ptr<tournament_> clone(const tournament_& source) {
    // Acceptance writes into the tournament, so the acceptance benchmark needs an untouched copy
    // for every pass. Each participant and round is copy-constructed into a new object, so the
    // copy owns its own participants and rounds.
    auto copy = std::make_unique<tournament_>();
    copy->name = source.name;
    copy->date = source.date;
    copy->rounds_played = source.rounds_played;
    for (const auto& p : source.participants) {
        copy->participants.push_back(std::make_unique<participant_>(*p));
    }
    for (const auto& r : source.rounds)
        copy->rounds.push_back(std::make_unique<round_>(*r));
    return copy;
}

void BM_PairDanishRound20(benchmark::State& bench) {
    BenchDir dir;
    // The field is built before the loop, so only pairing and opening are timed.
    AppState state = played_field(dir.path());
    SeededRandom random(5);
    for (auto _ : bench) {
        // The flag is cleared on every pass so each opening starts from a closed round. The
        // generator is not reseeded, so each pass pairs with a fresh draw.
        state.round_open = false;
        const OpenRoundResult result =
            open_round(state, pair_danish(state, random), random, dir.path());
        benchmark::DoNotOptimize(result.pair_lines.data());
    }
}
BENCHMARK(BM_PairDanishRound20)->Unit(benchmark::kMillisecond);

void BM_LiveStandingsRound20(benchmark::State& bench) {
    BenchDir dir;
    AppState state = played_field(dir.path());
    SeededRandom random(5);
    open_round(state, pair_danish(state, random), random, dir.path());
    std::mt19937 scores(13);
    // kField / 4 = 250 tables are scored, half of the 500, so the standings mix entered and
    // missing results.
    for (int t = 0; t < kField / 4; ++t) {
        record_table_scores(state, t, static_cast<int>(scores() % 500),
                            static_cast<int>(scores() % 500));
    }
    for (auto _ : bench) {
        // Pairs and scores are not changed inside the loop, so every pass builds the standings
        // from the same input.
        const auto lines =
            live_standings_lines(*state.current_tournament, state.pair_array, state.score_array);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_LiveStandingsRound20)->Unit(benchmark::kMillisecond);

// Pairs and scores round 20 once; every iteration accepts it on a fresh copy.
template <bool kWithReports>
void accept_round20(benchmark::State& bench) {
    BenchDir dir;
    AppState state = played_field(dir.path());
    SeededRandom random(5);
    open_round(state, pair_danish(state, random), random, dir.path());
    std::mt19937 scores(17);
    score_every_table(state, scores);
    // Snapshot of the scored but not yet accepted round: the tournament, the pairs and the entered
    // scores.
    const std::unique_ptr<tournament_> open = clone(*state.current_tournament);
    const std::vector<int> pairs = state.pair_array;
    const std::vector<int> entered = state.score_array;
    for (auto _ : bench) {
        // Restoring the snapshot runs with the timer paused, so only the acceptance or booking
        // itself is measured.
        bench.PauseTiming();
        state.current_tournament = clone(*open);
        state.pair_array = pairs;
        state.score_array = entered;
        state.round_open = true;
        bench.ResumeTiming();
        // The branch is chosen at compile time. The gap between the two benchmarks below is what
        // the two reports cost.
        if constexpr (kWithReports) {
            const AcceptanceResult result = accept_round(state, dir.path());
            benchmark::DoNotOptimize(result.standings_lines.data());
        } else {
            book_round(state);
            // Keeps the booked round observable, so the booking cannot be discarded as unused.
            benchmark::DoNotOptimize(state.current_tournament->rounds.back().get());
        }
    }
}

void BM_AcceptRound20(benchmark::State& bench) {
    accept_round20<true>(bench);
}
BENCHMARK(BM_AcceptRound20)->Unit(benchmark::kMillisecond);

void BM_BookRound20(benchmark::State& bench) {
    accept_round20<false>(bench);
}
BENCHMARK(BM_BookRound20)->Unit(benchmark::kMillisecond);

}  // namespace
