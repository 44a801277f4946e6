// Players from a spreadsheet: 5,000 rows into a register of 5,000 players
// with their dated games. The preview (the file read, every row checked), and
// the save that follows "Dodaj" (the player database's OK with 5,000 more
// players) beside the same OK after one typed player.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/text_format.h"
#include "register/player_database.h"
#include "register/player_import.h"
#include "register/register_files.h"
#include "reports/csv_format.h"

namespace {

namespace fs = std::filesystem;
using namespace selvano;

constexpr int kPlayers = 5000;
constexpr int kRows = 5000;

double today() {
    return date_from_ymd(2026, 12, 15) + 0.5;
}

// A register of 5,000 players with 60 to 300 dated games each, written once
// by the program's own writer and copied back before every save.
class ImportBenchData {
  public:
    ImportBenchData() {
        root_ = fs::temp_directory_path() / ("selvano-import-bench-" + std::to_string(getpid()));
        fs::create_directories(pristine());
        Register reg;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> games_of(60, 300);
        std::uniform_int_distribution<int> scalp(40, 260);
        const double first_day = date_from_ymd(2021, 1, 1);
        for (int p = 0; p < kPlayers; ++p) {
            auto player = std::make_unique<player_>();
            player->first_name = strprintf("\xA3ukasz%04d", p);
            player->surname = strprintf("Zieli\xF1ski%04d", (p * 7919) % kPlayers);
            player->town = strprintf("Miasto%02d", p % 50);
            player->rank = 100.0f + static_cast<float>(p % 80);
            player->games = games_of(random);
            for (int g = 0; g < player->games; ++g) {
                player->scalps[static_cast<size_t>(g)] = scalp(random);
                player->dates[static_cast<size_t>(g)] = first_day + 2 * g + p % 3;
            }
            player->new_games = player->games;
            reg.players.push_back(std::move(player));
        }
        write_register(pristine(), reg);
        // Rows of a club's list: new names, and every tenth one already registered.
        csv_ = csv_record({"Nazwisko", "Imię", "Miejscowość", "Ranking"});
        for (int r = 0; r < kRows; ++r) {
            const bool known = r % 10 == 0;
            csv_ += csv_record_from_cp1250(
                {known ? strprintf("Zieli\xF1ski%04d", (r * 7919) % kPlayers)
                       : strprintf("Nowak\xF3w%04d", r),
                 known ? strprintf("\xA3ukasz%04d", r) : strprintf("Adam%04d", r),
                 strprintf("Wie\x9C %02d", r % 40), strprintf("%d,%02d", 100 + r % 90, r % 100)});
        }
        reset();
    }
    ~ImportBenchData() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path dir() const { return root_ / "work"; }
    const std::string& csv() const { return csv_; }
    void reset() const {
        std::error_code ignored;
        fs::remove_all(dir(), ignored);
        fs::copy(pristine(), dir(), fs::copy_options::recursive);
        sync();
    }

  private:
    fs::path pristine() const { return root_ / "pristine"; }
    fs::path root_;
    std::string csv_;
};

const ImportBenchData& data() {
    static const ImportBenchData generated;
    return generated;
}

// The preview: the file's bytes read as CSV, the header and the columns
// guessed, every row checked against the file and the register.
void BM_ImportPreview(benchmark::State& bench) {
    const FixedClock clock(today());
    AppState state;
    PlayerDatabase database(state, data().dir(), clock);
    database.open_from_menu();
    size_t taken = 0;
    for (auto _ : bench) {
        const CsvTable table = read_csv(data().csv(), "lista.csv");
        const bool header = looks_like_header(table);
        const ImportRows rows =
            preview_import(table, header, guess_columns(table, header), state.register_list);
        taken = rows.players.size();
        benchmark::DoNotOptimize(rows);
    }
    if (taken != kRows - kRows / 10)
        bench.SkipWithError("the preview took the wrong rows");
}
BENCHMARK(BM_ImportPreview)->Unit(benchmark::kMillisecond);

// "Dodaj" and the OK that writes the register, or the same OK after one typed player.
void save(benchmark::State& bench, bool imported) {
    const FixedClock clock(today());
    for (auto _ : bench) {
        bench.PauseTiming();
        data().reset();
        AppState state;
        PlayerDatabase database(state, data().dir(), clock);
        database.open_from_menu();
        ImportRows rows;
        if (imported) {
            const CsvTable table = read_csv(data().csv(), "lista.csv");
            rows = preview_import(table, true, guess_columns(table, true), state.register_list);
        }
        bench.ResumeTiming();
        if (imported)
            database.add_imported(rows.players);
        else
            database.add({"Nowy", "Gracz", "Torun"});
        if (!database.confirm().closed) {
            bench.SkipWithError("the register was not written");
            break;
        }
    }
}
void BM_ImportSave(benchmark::State& bench) {
    save(bench, true);
}
BENCHMARK(BM_ImportSave)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_PlayerDatabaseOKOneTyped(benchmark::State& bench) {
    save(bench, false);
}
BENCHMARK(BM_PlayerDatabaseOKOneTyped)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
