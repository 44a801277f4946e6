// The rebuild of the rankings from a club's archive: by default 2,500
// tournaments of 40 participants and 10 rounds over a register of 5,000
// players (the argument is the number of tournaments). Beside it the floor of
// the same work: reading baza.stt once and writing the four files it produces
// once, together. And the literal replay (the register written after every
// tournament) beside the fast one on a small archive.
//
// Counters: archive_MB is the size of baza.stt; rss_peak_MB is how far above
// the memory it started with (the archive screen's state already loaded) the
// rebuild's resident memory rose at its peak (Linux: the peak is reset just
// before the rebuild through /proc/self/clear_refs). BM_ArchiveRebuildMemory
// measures the whole of it in a child process: the archive screen opened from
// the files, then the rebuild, against the size of baza.stt. Every benchmark
// of the full archive rebuilds what the archive screen read from the files.
// user_ms and kernel_ms split the process's CPU time of a pass (every thread)
// between its own work and the kernel's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/logic/archive_generator.h"
#include "../tests/logic/literal_rebuild.h"
#include "core/file_commit.h"
#include "core/file_read.h"
#include "core/large_buffer.h"
#include "ranking/archive_replay.h"
#include "ranking/ranking_list.h"
#include "ranking/ranking_rebuild.h"
#include "register/register_files.h"
#include "round/standings.h"
#include "storage/archive_list.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"

#include "archive_bench_support.h"

namespace {

using namespace selvano;
namespace fs = std::filesystem;

constexpr int kPlayers = 5000;
constexpr int kParticipants = 40;
constexpr int kRounds = 10;

using bench::open_archive_screen;
using bench::reset_peak;
using bench::resident_mb;

class BenchDir {
  public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "selvano-archive-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

test::ArchiveShape shape(int tournaments) {
    return {kPlayers, tournaments, kParticipants, kRounds, true, false};
}

// The archive screen's state over a data folder holding its files.
void generate(AppState& state, const fs::path& dir, int tournaments, bool write_files) {
    state.settings.RANK_DAYS = 365;
    test::generate_archive(state, shape(tournaments), 2026);
    if (write_files) {
        write_register(dir, state.register_list);
        write_archive(dir, state.archive_list);
    }
}

const char* const kInputFiles[] = {kArchiveFile, kPlayersFile, kDatesFile};

// A generated archive's files, made once for every benchmark of its size, in
// a child process: the generator's heap, free but scattered, is not left
// behind for the records later read from the files.
class ArchiveFiles {
  public:
    explicit ArchiveFiles(int tournaments) {
        const pid_t generator = fork();
        if (generator == 0) {
            AppState state;
            generate(state, dir_.path(), tournaments, true);
            _exit(0);
        }
        int status = -1;
        if (generator < 0 || waitpid(generator, &status, 0) != generator || status != 0)
            throw std::runtime_error("the archive could not be generated");
    }
    const fs::path& dir() const { return dir_.path(); }
    double archive_mb() const {
        return static_cast<double>(fs::file_size(dir() / kArchiveFile)) / (1024.0 * 1024.0);
    }
    // Puts the files in `to` as they were generated (a rebuild replaces them).
    void copy_to(const fs::path& to) const {
        for (const char* name : kInputFiles)
            fs::copy_file(dir() / name, to / name, fs::copy_options::overwrite_existing);
    }

  private:
    BenchDir dir_;
};

const ArchiveFiles& archive_files(int tournaments) {
    static std::map<int, std::unique_ptr<ArchiveFiles>> made;
    std::unique_ptr<ArchiveFiles>& files = made[tournaments];
    if (!files)
        files = std::make_unique<ArchiveFiles>(tournaments);
    return *files;
}

double file_mb(const fs::path& path) {
    return static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

void BM_ArchiveRebuild(benchmark::State& bench) {
    const ArchiveFiles& archive = archive_files(static_cast<int>(bench.range(0)));
    BenchDir dir;
    FixedClock clock{bench::rebuild_day()};
    bool first = true;
    std::unique_ptr<AppState> state;
    double user_ms = 0;
    double kernel_ms = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        fs::remove_all(dir.path() / kBackupFolder);
        state.reset();  // the last pass's archive is freed outside the time
        archive.copy_to(dir.path());
        state = std::make_unique<AppState>();
        open_archive_screen(*state, dir.path());
        reset_peak();
        const double rss_before = resident_mb().now;
        const bench::CpuTime cpu_before = bench::cpu_ms();
        bench.ResumeTiming();
        const RankingRebuildResult result = rebuild_rankings(*state, dir.path(), clock, nullptr);
        bench.PauseTiming();
        const bench::CpuTime cpu_after = bench::cpu_ms();
        user_ms += cpu_after.user - cpu_before.user;
        kernel_ms += cpu_after.kernel - cpu_before.kernel;
        if (!result.failures.empty())
            bench.SkipWithError("a file could not be written");
        if (first)
            bench.counters["rss_peak_MB"] = resident_mb().peak - rss_before;
        first = false;
        bench.ResumeTiming();
    }
    bench.counters["archive_MB"] = archive.archive_mb();
    bench.counters["dates_MB"] = file_mb(dir.path() / kDatesFile);
    bench.counters["user_ms"] = user_ms / static_cast<double>(bench.iterations());
    bench.counters["kernel_ms"] = kernel_ms / static_cast<double>(bench.iterations());
}
// The rebuild works in three threads: CPU time counts all of them.
BENCHMARK(BM_ArchiveRebuild)
    ->Arg(2500)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What the memory probe printed, run over `dir` without a shell; nullopt when
// it failed.
std::optional<std::string> run_probe(const fs::path& dir) {
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    std::string program = SELVANO_MEMORY_PROBE;
    std::string folder = dir.string();
    char* const argv[] = {program.data(), folder.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    std::string said;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = -1;
    if (spawned != 0 || waitpid(child, &status, 0) != child || status != 0)
        return std::nullopt;
    return said;
}

// The memory of the whole: in a process of its own (archive_memory_probe),
// the archive screen is opened from the files and the rankings rebuilt. The
// counters are the rise of resident memory once the archive is loaded and at
// the peak, and that peak over the size of baza.stt.
void BM_ArchiveRebuildMemory(benchmark::State& bench) {
    const ArchiveFiles& archive = archive_files(static_cast<int>(bench.range(0)));
    BenchDir dir;
    const double archive_mb = archive.archive_mb();
    double figures[2] = {-1, -1};  // loaded, peak
    for (auto _ : bench) {
        fs::remove_all(dir.path() / kBackupFolder);
        archive.copy_to(dir.path());
        const std::optional<std::string> said = run_probe(dir.path());
        if (!said || std::sscanf(said->c_str(), "%lf %lf", &figures[0], &figures[1]) != 2) {
            bench.SkipWithError("the probe did not open and rebuild the archive");
            break;
        }
    }
    bench.counters["archive_MB"] = archive_mb;
    bench.counters["loaded_MB"] = figures[0];
    bench.counters["peak_MB"] = figures[1];
    bench.counters["peak_per_archive"] = figures[1] / archive_mb;
}
BENCHMARK(BM_ArchiveRebuildMemory)->Arg(2500)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: baza.stt read once, the four files the rebuild wrote written
// once through the same save of several files.
void BM_ArchiveRebuildFloor(benchmark::State& bench) {
    const ArchiveFiles& archive = archive_files(static_cast<int>(bench.range(0)));
    BenchDir dir;
    archive.copy_to(dir.path());
    std::vector<std::pair<fs::path, std::string>> outputs;
    {
        AppState state;
        open_archive_screen(state, dir.path());
        FixedClock clock{bench::rebuild_day()};
        rebuild_rankings(state, dir.path(), clock, nullptr);
        for (const char* name : {kArchiveFile, kPlayersFile, kDatesFile, kRankingListFile})
            outputs.emplace_back(dir.path() / name, read_file(dir.path() / name).value());
    }
    const bench::CpuTime cpu_before = bench::cpu_ms();
    for (auto _ : bench) {
        const std::optional<std::string> text = read_file(dir.path() / kArchiveFile);
        benchmark::DoNotOptimize(text->data());
        FileCommit files(dir.path());
        for (const auto& [path, bytes] : outputs)
            files.stage(path, bytes);
        files.commit();
    }
    const bench::CpuTime cpu_after = bench::cpu_ms();
    const auto passes = static_cast<double>(bench.iterations());
    bench.counters["user_ms"] = (cpu_after.user - cpu_before.user) / passes;
    bench.counters["kernel_ms"] = (cpu_after.kernel - cpu_before.kernel) / passes;
}
BENCHMARK(BM_ArchiveRebuildFloor)->Arg(2500)->Iterations(3)->Unit(benchmark::kMillisecond);

// The parts of the rebuild's time: the in-memory replay with the register
// files' text, and baza.stt's text.
void BM_ArchiveReplayOnly(benchmark::State& bench) {
    const ArchiveFiles& archive = archive_files(static_cast<int>(bench.range(0)));
    FixedClock clock{bench::rebuild_day()};
    for (auto _ : bench) {
        bench.PauseTiming();
        AppState state;
        open_archive_screen(state, archive.dir());
        bench.ResumeTiming();
        ArchiveReplay replay(state.register_list, state.settings);
        replay.expect(state.archive_list);
        for (const auto& tournament : state.archive_list) {
            const std::vector<participant_*> merged = merge_withdrawn(*tournament);
            replay.add_tournament(TournamentGames{merged, tournament->date});
        }
        PlayerList replaced = replay.load_register(clock);
        replay.make_dates([](std::string_view block) { benchmark::DoNotOptimize(block.data()); });
        const std::string players = replay.players_text();
        benchmark::DoNotOptimize(players.data());
        bench.PauseTiming();
        state.archive_list.clear();  // before the players its participants point to
        replaced.clear();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_ArchiveReplayOnly)->Arg(2500)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ArchiveTextOnly(benchmark::State& bench) {
    AppState state;
    open_archive_screen(state, archive_files(static_cast<int>(bench.range(0))).dir());
    // Made as the rebuild makes it: in blocks of a few megabytes, each handed
    // on and its room used again.
    constexpr size_t kBlock = size_t{4} << 20;
    std::string block;
    reserve_large(block, kBlock + kBlock / 2);
    for (auto _ : bench) {
        size_t size = 0;
        for (const auto& tournament : state.archive_list) {
            append_archive_entry(*tournament, block);
            if (block.size() >= kBlock) {
                benchmark::DoNotOptimize(block.data());
                size += block.size();
                block.clear();
            }
        }
        size += block.size();
        block.clear();
        bench.counters["archive_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ArchiveTextOnly)->Arg(2500)->Iterations(10)->Unit(benchmark::kMillisecond);

// The literal replay and the fast one on the same small archive.
void rebuild_small(benchmark::State& bench, bool literal) {
    const int tournaments = static_cast<int>(bench.range(0));
    BenchDir dir;
    FixedClock clock{bench::rebuild_day()};
    bool first = true;
    for (auto _ : bench) {
        bench.PauseTiming();
        fs::remove_all(dir.path() / kBackupFolder);
        AppState state;
        generate(state, dir.path(), tournaments, first);
        first = false;
        bench.ResumeTiming();
        if (literal) {
            test::literal_rebuild(state, dir.path(), clock);
        } else {
            rebuild_rankings(state, dir.path(), clock, nullptr);
        }
    }
}
void BM_SmallArchiveLiteral(benchmark::State& bench) {
    rebuild_small(bench, true);
}
void BM_SmallArchiveFast(benchmark::State& bench) {
    rebuild_small(bench, false);
}
BENCHMARK(BM_SmallArchiveLiteral)->Arg(50)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallArchiveFast)->Arg(50)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
