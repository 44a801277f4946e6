// The rebuild after a correction for a large field: 1,001 participants (a bye
// in every round) after 30 accepted rounds. The whole rebuild (replay, the 60
// round reports and the save), the replay alone, and the same bytes written
// plainly beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "core/app_state.h"
#include "core/file_commit.h"
#include "core/text_format.h"
#include "round/acceptance.h"
#include "round/rebuild.h"
#include "storage/tournament_files.h"

namespace {

using namespace selvano;

// The field is kField + 1 = 1,001 participants, so every round has an odd count and leaves one
// participant without an opponent.
constexpr int kField = 1000;
constexpr int kRounds = 30;

// Owns a uniquely named temporary folder for the lifetime of one benchmark and removes it with its
// contents at the end.
class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "selvano-rebuild-XXXXXX").string();
        // mkdtemp writes the created name into `pattern` in place; on failure the constructor
        // throws, so no object exists without a folder.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Rounds booked straight into the records: random pairings with a bye
// (odd field), random scores, an equalisation now and then.
AppState played_field() {
    AppState state;
    state.current_tournament = std::make_unique<tournament_>();
    tournament_& t = *state.current_tournament;
    t.name = "Bench";
    for (int i = 0; i < kField + 1; ++i) {
        auto player = std::make_unique<player_>();
        player->first_name = "Gracz";
        player->surname = strprintf("Nr%d", i + 1);
        player->town = "Miasto";
        auto participant = std::make_unique<participant_>();
        participant->player = player.get();
        participant->number = i + 1;
        participant->tour_rank = 100 + i % 200;
        state.register_list.players.push_back(std::move(player));
        t.participants.push_back(std::move(participant));
    }
    std::mt19937 random(7);
    for (int r = 0; r < kRounds; ++r) {
        // Each round pairs the whole list in a random order: consecutive entries of pair_array
        // form the tables.
        state.pair_array.clear();
        for (const auto& p : t.participants)
            state.pair_array.push_back(p->number);
        std::shuffle(state.pair_array.begin(), state.pair_array.end(), random);
        // Every slot starts as kNoScore and only indices 0 to size − 2 get a score of 0 to 499.
        // With 1,001 entries, i runs 0 to 999 and the last entry, the one left without a partner,
        // keeps kNoScore.
        state.score_array.assign(state.pair_array.size(), kNoScore);
        for (size_t i = 0; i + 1 < state.pair_array.size(); ++i)
            state.score_array[i] = static_cast<int>(random() % 500);
        // The index is drawn below kField, so it falls among the first 1,000 places of the list.
        t.participants[random() % kField]->eq_big += 1;
        state.round_open = true;
        book_round(state);
    }
    return state;
}

// Adapts staging of the tournament files to the save step that rebuild_from_history calls with its
// FileCommit.
void save(FileCommit& files, const AppState& state) {
    stage_tournament(files, *state.current_tournament);
}

void BM_RebuildWithReportsAndSave(benchmark::State& bench) {
    // The field is built once, outside the clock; every iteration rebuilds from the same history
    // into the same folder.
    AppState state = played_field();
    BenchDir dir;
    for (auto _ : bench) {
        const RebuildResult result = rebuild_from_history(state, dir.path(), save);
        // A failed write skips the run, so a timing without the complete set of files is never
        // reported.
        if (!result.failures.empty())
            bench.SkipWithError("a file could not be written");
        benchmark::DoNotOptimize(result.standings_lines.data());
    }
}
BENCHMARK(BM_RebuildWithReportsAndSave)->Unit(benchmark::kMillisecond);

void BM_ReplayOnly(benchmark::State& bench) {
    // Replays the history only: no reports and no save, for comparison with the full rebuild.
    AppState state = played_field();
    for (auto _ : bench) {
        replay_history(state);
        benchmark::DoNotOptimize(state.current_tournament->participants.front()->big_points);
    }
}
BENCHMARK(BM_ReplayOnly)->Unit(benchmark::kMillisecond);

// The bytes one rebuild writes, written again with plain streams.
void BM_SameBytesWrittenPlainly(benchmark::State& bench) {
    AppState state = played_field();
    BenchDir source;
    // One untimed rebuild into `source` captures exactly which files a rebuild writes and their
    // bytes.
    rebuild_from_history(state, source.path(), save);
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source.path())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are paths relative to `source`, so the same layout is recreated under `target`.
        files[std::filesystem::relative(entry.path(), source.path())].assign(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    BenchDir target;
    // Directories are made before the clock starts, so the loop times only opening, truncating and
    // writing each file.
    for (const auto& [name, bytes] : files)
        std::filesystem::create_directories((target.path() / name).parent_path());
    for (auto _ : bench) {
        for (const auto& [name, bytes] : files) {
            std::ofstream out(target.path() / name, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    // Reports how many files one rebuild writes.
    bench.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SameBytesWrittenPlainly)->Unit(benchmark::kMillisecond);

}  // namespace
