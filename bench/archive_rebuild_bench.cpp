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
// the files, then the rebuild, against the size of baza.stt.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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

#include "no_questions.h"

namespace {

using namespace selvano;
namespace fs = std::filesystem;

constexpr int kPlayers = 5000;
constexpr int kParticipants = 40;
constexpr int kRounds = 10;

using bench::NoQuestions;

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

double now() {
    return date_from_ymd(2030, 12, 15) + 0.6;
}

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

// The resident memory now and its peak since the last reset, in megabytes.
struct Resident {
    double now = 0;
    double peak = 0;
};

Resident resident_mb() {
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const auto value = [&line] { return std::strtod(line.c_str() + 6, nullptr) / 1024.0; };
        if (line.rfind("VmRSS:", 0) == 0)
            resident.now = value();
        else if (line.rfind("VmHWM:", 0) == 0)
            resident.peak = value();
    }
    return resident;
}

// Starts a new peak at the present resident memory.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double file_mb(const fs::path& path) {
    return static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

void BM_ArchiveRebuild(benchmark::State& bench) {
    const int tournaments = static_cast<int>(bench.range(0));
    BenchDir dir;
    FixedClock clock{now()};
    bool first = true;
    std::unique_ptr<AppState> state;
    for (auto _ : bench) {
        bench.PauseTiming();
        fs::remove_all(dir.path() / kBackupFolder);
        state.reset();  // the last pass's archive is freed outside the time
        state = std::make_unique<AppState>();
        generate(*state, dir.path(), tournaments, first);
        bench.counters["archive_MB"] = file_mb(dir.path() / kArchiveFile);
        reset_peak();
        const double rss_before = resident_mb().now;
        bench.ResumeTiming();
        const RankingRebuildResult result = rebuild_rankings(*state, dir.path(), clock, nullptr);
        bench.PauseTiming();
        if (!result.failures.empty())
            bench.SkipWithError("a file could not be written");
        if (first)
            bench.counters["rss_peak_MB"] = resident_mb().peak - rss_before;
        first = false;
        bench.ResumeTiming();
    }
    bench.counters["dates_MB"] = file_mb(dir.path() / kDatesFile);
}
// The rebuild works in three threads: CPU time counts all of them.
BENCHMARK(BM_ArchiveRebuild)
    ->Arg(2500)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The memory of the whole: in a child process, whose resident memory starts
// without the generator's, the archive screen is opened from the files and the
// rankings rebuilt. The counters are the rise of resident memory once the
// archive is loaded and at the peak, and that peak over the size of baza.stt.
void BM_ArchiveRebuildMemory(benchmark::State& bench) {
    const int tournaments = static_cast<int>(bench.range(0));
    BenchDir dir;
    // Generated in a child of its own: the heap the generator leaves behind,
    // free but scattered, would spread the measured child's records.
    const pid_t generator = fork();
    if (generator == 0) {
        AppState state;
        generate(state, dir.path(), tournaments, true);
        _exit(0);
    }
    int generated = -1;
    if (generator < 0 || waitpid(generator, &generated, 0) != generator || generated != 0) {
        bench.SkipWithError("the archive could not be generated");
        return;
    }
    const double archive_mb = file_mb(dir.path() / kArchiveFile);
    double figures[2] = {0, 0};  // loaded, peak
    for (auto _ : bench) {
        fs::remove_all(dir.path() / kBackupFolder);
        int channel[2];
        if (pipe(channel) != 0) {
            bench.SkipWithError("pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            reset_peak();
            const double start = resident_mb().now;
            double out[2] = {-1, -1};
            {
                AppState state;
                state.settings.RANK_DAYS = 365;  // as the generator's archive was made
                NoQuestions prompt;
                const FixedClock clock{now()};
                if (open_archive(state, dir.path(), prompt, clock) == ArchiveOpen::opened) {
                    out[0] = resident_mb().now - start;
                    if (rebuild_rankings(state, dir.path(), clock, nullptr).failures.empty())
                        out[1] = resident_mb().peak - start;
                }
            }
            const ssize_t written = write(channel[1], out, sizeof out);
            _exit(written == sizeof out ? 0 : 1);
        }
        const ssize_t got = read(channel[0], figures, sizeof figures);
        close(channel[0]);
        close(channel[1]);
        waitpid(child, nullptr, 0);
        if (got != sizeof figures || figures[1] < 0) {
            bench.SkipWithError("the child did not open and rebuild the archive");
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
    const int tournaments = static_cast<int>(bench.range(0));
    BenchDir dir;
    std::vector<std::pair<fs::path, std::string>> outputs;
    {
        AppState state;
        generate(state, dir.path(), tournaments, true);
        FixedClock clock{now()};
        rebuild_rankings(state, dir.path(), clock, nullptr);
        for (const char* name : {kArchiveFile, kPlayersFile, kDatesFile, kRankingListFile})
            outputs.emplace_back(dir.path() / name, read_file(dir.path() / name).value());
    }
    for (auto _ : bench) {
        const std::optional<std::string> archive = read_file(dir.path() / kArchiveFile);
        benchmark::DoNotOptimize(archive->data());
        FileCommit files(dir.path());
        for (const auto& [path, bytes] : outputs)
            files.stage(path, bytes);
        files.commit();
    }
}
BENCHMARK(BM_ArchiveRebuildFloor)->Arg(2500)->Iterations(3)->Unit(benchmark::kMillisecond);

// The parts of the rebuild's time: the in-memory replay with the register
// files' text, and baza.stt's text.
void BM_ArchiveReplayOnly(benchmark::State& bench) {
    const int tournaments = static_cast<int>(bench.range(0));
    FixedClock clock{now()};
    for (auto _ : bench) {
        bench.PauseTiming();
        AppState state;
        generate(state, {}, tournaments, false);
        bench.ResumeTiming();
        ArchiveReplay replay(state.register_list, state.settings);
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
    const int tournaments = static_cast<int>(bench.range(0));
    AppState state;
    generate(state, {}, tournaments, false);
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
    FixedClock clock{now()};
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
