// Sorting a large register in Polish name order.
#include <benchmark/benchmark.h>

#include <random>

#include "core/names.h"

namespace {

// Builds a register of random names with a fixed seed and times sort_register over it: each name
// is drawn from a fixed alphabet (the size minus one leaves out the terminating null), and each
// pass sorts a fresh copy made with timing paused, so only the sort itself is measured and every
// pass starts from the same unsorted order.
selvano::PlayerList make_register(int count) {
    std::mt19937 random(7);
    const char letters[] = "abcdefghijklmnoprstuwyz\xB3\xB9\xEA\x9C\xBF";
    selvano::PlayerList players;
    for (int i = 0; i < count; ++i) {
        auto player = std::make_unique<selvano::player_>();
        for (int k = 0; k < 8; ++k) player->surname += letters[random() % (sizeof letters - 1)];
        for (int k = 0; k < 6; ++k) player->first_name += letters[random() % (sizeof letters - 1)];
        players.push_back(std::move(player));
    }
    return players;
}

void BM_SortRegister(benchmark::State& state) {
    const auto source = make_register(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        selvano::PlayerList players;
        for (const auto& p : source) players.push_back(std::make_unique<selvano::player_>(*p));
        state.ResumeTiming();
        selvano::sort_register(players);
        benchmark::DoNotOptimize(players.front().get());
    }
}
BENCHMARK(BM_SortRegister)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
