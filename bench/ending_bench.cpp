// Ending a tournament of 1,000 participants after 30 rounds with ranking,
// against a register of 5,000 players with 300 dated scalps each, beside the
// floor of writing the same output bytes plainly.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "ranking/ranking_list.h"
#include "ranking/tournament_end.h"
#include "register/register_files.h"

namespace {

namespace fs = std::filesystem;
using selvano::AppState;

// Times ending a tournament with ranking against a large register, beside a floor that writes the
// same bytes plainly. EndingData builds the text of the dates and players files once in memory and
// writes it into a folder of its own; before each timed pass, reset_files restores those files and
// prepare loads the register from them and plays out a tournament. reset_files must come before
// prepare, because the previous end rewrote the register files and prepare reads them back. The
// floor runs one untimed end, reads back every file it wrote, and then times only rewriting those
// bytes.
constexpr int kPlayers = 5000;
constexpr int kEntries = 300;
constexpr int kParticipants = 1000;
constexpr int kRounds = 30;
const char* const kName = "Mistrzostwa";

// Reads in binary so that the floor writes back exactly the bytes the end produced.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The register files as the register benchmark makes them, kept in memory so
// that every run starts from the same files.
class EndingData {
  public:
    EndingData() {
        // The process id in the name keeps two runs at the same time from sharing a folder.
        dir_ = fs::temp_directory_path() / ("selvano-ending-bench-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The fixed seed makes every run generate the same scalps.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> scalp(40, 260);
        const double first_day = selvano::date_from_ymd(2024, 1, 1);
        std::vector<std::string> date_texts;
        // Entry i falls 3*i days after first_day, so the 300 entries span 897 days.
        for (int i = 0; i < kEntries; ++i)
            date_texts.push_back(selvano::format_date(first_day + 3 * i));
        for (int p = 0; p < kPlayers; ++p) {
            char header[128];
            // For p = 7 the header is "Imie0007 Nazwisko0007 Miasto07 107.07 ".
            std::snprintf(header, sizeof header, "Imie%04d Nazwisko%04d Miasto%02d %d.%02d ", p, p,
                          p % 50, 100 + p % 80, p % 100);
            // The dates file gives each player the header and the entry count, then one scalp and
            // its date per line, and a blank line after the last entry.
            daty_ += header + std::to_string(kEntries) + "\n";
            std::string scalps;
            for (int i = 0; i < kEntries; ++i) {
                const int value = scalp(random);
                daty_ += std::to_string(value) + " " + date_texts[static_cast<size_t>(i)] + "\n";
                // Only the last 60 scalps (i from 240 to 299) go into the players file.
                if (i >= kEntries - 60)
                    scalps += std::to_string(value) + " ";
            }
            daty_ += "\n";
            // The players file holds the same header with a count of 60, then those scalps on one
            // line.
            players_ += std::string(header) + "60\n" + scalps + "\n";
        }
        // Three days after the last entry: first_day + 900.
        now_ = first_day + 3 * kEntries;
        reset_files();
    }
    ~EndingData() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Rewrites the register files and removes the archive and the tournament's folder, so every
    // end starts from the same files on disk.
    void reset_files() const {
        std::ofstream(dir_ / selvano::kDatesFile, std::ios::binary) << daty_;
        std::ofstream(dir_ / selvano::kPlayersFile, std::ios::binary) << players_;
        std::error_code ignored;
        fs::remove(dir_ / selvano::kArchiveFile, ignored);
        fs::remove_all(dir_ / kName, ignored);
        // Nothing of the reset is left to flush inside the measured fsyncs.
        ::sync();
    }

    // The register loaded and a tournament of its first 1,000 players after
    // 30 rounds of random pairings and scores.
    void prepare(AppState& state) const {
        state = AppState();
        state.settings.RANK_DAYS = 3650;
        const selvano::FixedClock clock(now_);
        // Loaded from the files reset_files has just written, with the settings already set above.
        selvano::load_register(dir_, state.settings, clock, state.register_list);
        auto t = std::make_unique<selvano::tournament_>();
        t->name = kName;
        t->date = now_;
        std::vector<selvano::participant_*> field;
        for (int i = 0; i < kParticipants; ++i) {
            auto p = std::make_unique<selvano::participant_>();
            // The register must load at least 1,000 players, or this index runs past its end.
            p->player = state.register_list.players[static_cast<size_t>(i)].get();
            // Numbers start at 1, so a value in the pairing order names field[value - 1].
            p->number = i + 1;
            p->tour_rank = 100 + i % 90;
            field.push_back(p.get());
            t->participants.push_back(std::move(p));
        }
        std::mt19937 random(5);
        std::uniform_int_distribution<int> score(100, 450);
        std::vector<int> order(kParticipants);
        for (int i = 0; i < kParticipants; ++i)
            order[static_cast<size_t>(i)] = i + 1;
        for (int r = 1; r <= kRounds; ++r) {
            // The field has an even size, so every shuffled participant gets a partner at i + 1.
            std::shuffle(order.begin(), order.end(), random);
            auto round = std::make_unique<selvano::round_>();
            round->round_number = r;
            round->pairs = order;
            for (size_t i = 0; i < order.size(); i += 2) {
                const int a = score(random), b = score(random);
                round->scores.push_back(a);
                round->scores.push_back(b);
                selvano::participant_& first = *field[static_cast<size_t>(order[i] - 1)];
                selvano::participant_& second = *field[static_cast<size_t>(order[i + 1] - 1)];
                // Consecutive pairs share a table: i = 4 sits at table 3.
                const int table = static_cast<int>(i / 2) + 1;
                // Each game is recorded on both sides, with the opponent's number and tour_rank
                // and the player's own score first.
                selvano::append_game(first,
                                     {second.number, r, second.tour_rank, a, b, table, 0, 0});
                selvano::append_game(second, {first.number, r, first.tour_rank, b, a, table, 0, 0});
                first.small_points += a;
                second.small_points += b;
                // A win gives 2 big points, a draw 1 and a loss 0; for a = 300 and b = 200, first
                // gains 2 and second gains nothing.
                first.big_points += a > b ? 2 : a == b ? 1 : 0;
                second.big_points += b > a ? 2 : a == b ? 1 : 0;
            }
            t->rounds.push_back(std::move(round));
        }
        t->rounds_played = kRounds;
        state.current_tournament = std::move(t);
    }

    const fs::path& dir() const { return dir_; }
    double now() const { return now_; }

  private:
    fs::path dir_;
    std::string daty_;
    std::string players_;
    double now_ = 0;
};

const EndingData& data() {
    // Built on the first call, before any timed loop, and its destructor removes the folder when
    // the program exits.
    static const EndingData generated;
    return generated;
}

// Every file the end writes: the state file, the archive, the register, the
// reports and the web pages of the end.
std::vector<fs::path> output_files(const fs::path& dir) {
    std::vector<fs::path> files = {dir / kName / (std::string(kName) + ".stt"),
                                   dir / selvano::kArchiveFile,
                                   dir / selvano::kPlayersFile,
                                   dir / selvano::kDatesFile,
                                   dir / kName / (std::string(kName) + ".txt"),
                                   dir / kName / (std::string(kName) + "HH.txt"),
                                   dir / selvano::kRankingListFile};
    // The www folder must already exist, so this is only called after an end has run.
    for (const fs::directory_entry& page : fs::directory_iterator(dir / kName / "www"))
        files.push_back(page.path());
    return files;
}

void BM_EndWithRanking(benchmark::State& state) {
    const EndingData& bench = data();
    const selvano::FixedClock clock(bench.now());
    AppState app;
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the files before prepare, because prepare loads the register from them.
        bench.reset_files();
        bench.prepare(app);
        state.ResumeTiming();
        const selvano::WriteFailures failures = selvano::end_with_ranking(app, bench.dir(), clock);
        if (!failures.empty()) {
            state.SkipWithError(failures.text().c_str());
            break;
        }
    }
    // Sizes are taken from the files the last pass left behind.
    for (const fs::path& file : output_files(bench.dir()))
        bytes += static_cast<int64_t>(fs::file_size(file));
    state.counters["output_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EndWithRanking)->Unit(benchmark::kMillisecond);

// Floor: the same output bytes written plainly from memory, one file after
// another; with fsync as a second variant, as the real write does.
void BM_EndWithRankingFloor(benchmark::State& state) {
    const EndingData& bench = data();
    // Arg 0 writes without fsync and Arg 1 fsyncs each file.
    const bool sync = state.range(0) != 0;
    {
        AppState app;
        bench.reset_files();
        bench.prepare(app);
        const selvano::FixedClock clock(bench.now());
        // One untimed end produces the exact output that the loop below rewrites.
        selvano::end_with_ranking(app, bench.dir(), clock);
    }
    std::vector<std::string> contents;
    for (const fs::path& file : output_files(bench.dir()))
        contents.push_back(read_all(file));
    const fs::path floor_dir = bench.dir() / "floor";
    fs::create_directories(floor_dir);
    for (auto _ : state) {
        for (size_t f = 0; f < contents.size(); ++f) {
            // Each file is named by its index; only the bytes matter here, not the names.
            const fs::path target = floor_dir / std::to_string(f);
            {
                // The scope closes the stream, so its bytes reach the kernel before the fsync
                // below.
                std::ofstream out(target, std::ios::binary | std::ios::trunc);
                out << contents[f];
            }
            if (sync) {
                // A fresh read-only descriptor is enough for fsync to flush the file's data.
                FILE* file = std::fopen(target.c_str(), "rb");
                fsync(fileno(file));
                std::fclose(file);
            }
        }
    }
}
BENCHMARK(BM_EndWithRankingFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
