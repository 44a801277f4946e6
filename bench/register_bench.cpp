// The register of 5,000 players with 300 dated scalps each (Daty.stt of 1.5
// million entry lines): loading and writing it, each beside its floor, and the
// peak memory of the load measured in a child process. A second register has
// 60 to 300 dated scalps per player, the last ones recent, and is loaded with
// and without the validity of games in days, and merged into Daty.stt with and
// without changed players.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/dates.h"
#include "register/register_files.h"

namespace {

namespace fs = std::filesystem;
using selvano::Register;
using selvano::Settings;

constexpr int kPlayers = 5000;
constexpr int kEntries = 300;
constexpr int kFewestEntries = 60;

// The generated register files in a folder of their own, removed at exit.
// Entries are three days apart and the last one is three days before now.
class BenchFiles {
  public:
    // `mixed`: each player holds 60 to 300 entries; otherwise 300 each.
    explicit BenchFiles(bool mixed) {
        dir_ = fs::temp_directory_path() /
               ("selvano-register-bench-" + std::to_string(getpid()) + (mixed ? "-mixed" : ""));
        fs::create_directories(dir_);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> scalp(40, 260);
        std::uniform_int_distribution<int> entry_count(kFewestEntries, kEntries);
        const double first_day = selvano::date_from_ymd(2024, 1, 1);
        std::ofstream daty(dir_ / selvano::kDatesFile, std::ios::binary);
        std::ofstream players(dir_ / selvano::kPlayersFile, std::ios::binary);
        std::vector<std::string> date_texts;
        for (int i = 0; i < kEntries; ++i)
            date_texts.push_back(selvano::format_date(first_day + 3 * i));
        std::string record;
        for (int p = 0; p < kPlayers; ++p) {
            const int entries = mixed ? entry_count(random) : kEntries;
            char header[128];
            std::snprintf(header, sizeof header, "Imie%04d Nazwisko%04d Miasto%02d %d.%02d ", p, p,
                          p % 50, 100 + p % 80, p % 100);
            record = header;
            record += std::to_string(entries) + "\n";
            std::string scalps;
            for (int i = 0; i < entries; ++i) {
                const int value = scalp(random);
                record += std::to_string(value) + " " +
                          date_texts[static_cast<size_t>(kEntries - entries + i)] + "\n";
                if (i >= entries - 60)
                    scalps += std::to_string(value) + " ";
            }
            record += "\n";
            daty << record;
            players << header << std::min(entries, 60) << "\n" << scalps << "\n";
        }
        now_ = first_day + 3 * kEntries;
    }
    ~BenchFiles() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }
    double now() const { return now_; }
    std::uintmax_t dates_size() const { return fs::file_size(dir_ / selvano::kDatesFile); }

  private:
    fs::path dir_;
    double now_ = 0;
};

const BenchFiles& files() {
    static const BenchFiles generated(false);
    return generated;
}

const BenchFiles& mixed_files() {
    static const BenchFiles generated(true);
    return generated;
}

// Every game still valid, so the load keeps the last RANK_GAMES of each player.
Settings load_settings(int rank_games) {
    Settings settings;
    settings.RANK_DAYS = 3650;
    settings.RANK_GAMES = rank_games;
    return settings;
}

void BM_RegisterLoadFromDaty(benchmark::State& state) {
    const BenchFiles& bench = files();
    const selvano::FixedClock clock(bench.now());
    const Settings settings = load_settings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Register reg;
        const auto result = selvano::load_register(bench.dir(), settings, clock, reg);
        if (!result.error.empty() || reg.players.size() != kPlayers) {
            state.SkipWithError("the register did not load whole");
            break;
        }
        benchmark::DoNotOptimize(reg.players.back()->games);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench.dates_size()));
}
BENCHMARK(BM_RegisterLoadFromDaty)->Arg(60)->Arg(249)->Unit(benchmark::kMillisecond);

// Floor of the load: the same file read line by line.
void BM_RegisterLoadFloorGetline(benchmark::State& state) {
    const BenchFiles& bench = files();
    for (auto _ : state) {
        std::ifstream in(bench.dir() / selvano::kDatesFile, std::ios::binary);
        std::string line;
        size_t bytes = 0;
        while (std::getline(in, line))
            bytes += line.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench.dates_size()));
}
BENCHMARK(BM_RegisterLoadFloorGetline)->Unit(benchmark::kMillisecond);

// Writing the loaded register back: Zawodnicy.stt whole and the merge rewrite
// of Daty.stt (which reads the old file), both through work files with fsync.
void BM_RegisterWrite(benchmark::State& state) {
    const BenchFiles& bench = files();
    const selvano::FixedClock clock(bench.now());
    Register reg;
    selvano::load_register(bench.dir(), load_settings(60), clock, reg);
    const auto before = bench.dates_size();
    for (auto _ : state)
        selvano::write_register(bench.dir(), reg);
    if (bench.dates_size() != before)
        state.SkipWithError("the rewrite changed Daty.stt");
}
BENCHMARK(BM_RegisterWrite)->Unit(benchmark::kMillisecond);

// Floor of the write: the same bytes of both files written line by line from
// prepared strings; with fsync as a second variant, as the real write does.
void BM_RegisterWriteFloor(benchmark::State& state) {
    const BenchFiles& bench = files();
    const bool sync = state.range(0) != 0;
    std::vector<std::vector<std::string>> lines(2);
    const char* names[] = {selvano::kPlayersFile, selvano::kDatesFile};
    for (size_t f = 0; f < 2; ++f) {
        std::ifstream in(bench.dir() / names[f], std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            lines[f].push_back(line + "\n");
    }
    const fs::path floor_dir = bench.dir() / "floor";
    fs::create_directories(floor_dir);
    for (auto _ : state) {
        for (size_t f = 0; f < 2; ++f) {
            const fs::path target = floor_dir / names[f];
            {
                std::ofstream out(target, std::ios::binary | std::ios::trunc);
                for (const std::string& line : lines[f])
                    out << line;
            }
            if (sync) {
                FILE* file = std::fopen(target.c_str(), "rb");
                fsync(fileno(file));
                std::fclose(file);
            }
        }
    }
}
BENCHMARK(BM_RegisterWriteFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The register of 60 to 300 entries a player: RANK_DAYS 0 loads Zawodnicy.stt
// and counts the entries of Daty.stt; RANK_DAYS 365 loads Daty.stt, keeping
// at most the last RANK_GAMES (60) entries of the last year.
void BM_RegisterLoadMixed(benchmark::State& state) {
    const BenchFiles& bench = mixed_files();
    const selvano::FixedClock clock(bench.now());
    Settings settings;
    settings.RANK_DAYS = static_cast<int>(state.range(0));
    settings.RANK_GAMES = 60;
    for (auto _ : state) {
        Register reg;
        const auto result = selvano::load_register(bench.dir(), settings, clock, reg);
        if (!result.error.empty() || !result.warning.empty() || reg.players.size() != kPlayers) {
            state.SkipWithError("the register did not load whole");
            break;
        }
        benchmark::DoNotOptimize(reg.players.back()->games);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench.dates_size()));
}
BENCHMARK(BM_RegisterLoadMixed)->Arg(0)->Arg(365)->Unit(benchmark::kMillisecond);

// The bytes of both register files for the register of 60 to 300 entries a
// player, without writing them. Arg 0: nothing changed. Arg 1: as after a
// tournament of 1,000 players with 10 games each, with 20 players renamed and
// 20 deleted.
void BM_RegisterMergeMixed(benchmark::State& state) {
    const BenchFiles& bench = mixed_files();
    const selvano::FixedClock clock(bench.now());
    Settings settings;
    settings.RANK_DAYS = 0;
    Register reg;
    selvano::load_register(bench.dir(), settings, clock, reg);
    if (state.range(0) != 0) {
        for (int p = 0; p < 1000; ++p) {
            selvano::player_& player = *reg.players[static_cast<size_t>(p * 5)];
            for (int g = 0; g < 10; ++g) {
                selvano::append_scalp(player, 150 + g, bench.now());
                ++player.stored_games;
            }
            player.new_games = 10;
        }
        for (int p = 0; p < 20; ++p) {
            selvano::player_& player = *reg.players[static_cast<size_t>(p * 200 + 1)];
            player.old_first_name = player.first_name;
            player.old_surname = player.surname;
            player.surname += "_Nowy";
            player.name_changed = true;
        }
        for (int p = 0; p < 20; ++p)
            reg.players.erase(reg.players.begin() + p * 200 + 2);
    }
    for (auto _ : state) {
        const auto contents = selvano::register_file_contents(bench.dir(), reg);
        benchmark::DoNotOptimize(contents.dates.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench.dates_size()));
}
BENCHMARK(BM_RegisterMergeMixed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole write of the unchanged register of 60 to 300 entries a player:
// both files through work files with fsync, as on OK of the player database.
void BM_RegisterWriteMixed(benchmark::State& state) {
    const BenchFiles& bench = mixed_files();
    const selvano::FixedClock clock(bench.now());
    Settings settings;
    settings.RANK_DAYS = 0;
    Register reg;
    selvano::load_register(bench.dir(), settings, clock, reg);
    const auto before = bench.dates_size();
    for (auto _ : state)
        selvano::write_register(bench.dir(), reg);
    if (bench.dates_size() != before)
        state.SkipWithError("the rewrite changed Daty.stt");
}
BENCHMARK(BM_RegisterWriteMixed)->Unit(benchmark::kMillisecond);

// Resident memory figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long status_kb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == std::string(key) + ":") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

// Peak memory of one load, in a child process so that nothing the other
// benchmarks hold or freed is counted or reused: the peak resident set is
// reset, the load runs, and the rise of the peak over the start is reported.
void BM_RegisterLoadPeakMemory(benchmark::State& state) {
    const BenchFiles& bench = files();
    double peak_rise_mb = 0, peak_mb = 0;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";  // reset the peak to the present
            const long start = status_kb("VmRSS");
            long figures[2] = {0, 0};
            {
                Register reg;
                const selvano::FixedClock clock(bench.now());
                selvano::load_register(bench.dir(), load_settings(static_cast<int>(state.range(0))),
                                       clock, reg);
                figures[1] = status_kb("VmHWM");
                figures[0] = figures[1] - start;
            }
            const ssize_t written = write(channel[1], figures, sizeof figures);
            _exit(written == sizeof figures ? 0 : 1);
        }
        long figures[2] = {0, 0};
        const ssize_t got = read(channel[0], figures, sizeof figures);
        close(channel[0]);
        close(channel[1]);
        waitpid(child, nullptr, 0);
        if (got != sizeof figures) {
            state.SkipWithError("no figures from the child");
            break;
        }
        peak_rise_mb = static_cast<double>(figures[0]) / 1024.0;
        peak_mb = static_cast<double>(figures[1]) / 1024.0;
    }
    const double file_mb = static_cast<double>(bench.dates_size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = file_mb;
    state.counters["load_peak_rise_MB"] = peak_rise_mb;
    state.counters["process_peak_MB"] = peak_mb;
    state.counters["rise_per_file_size"] = peak_rise_mb / file_mb;
}
BENCHMARK(BM_RegisterLoadPeakMemory)
    ->Arg(60)
    ->Arg(249)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
