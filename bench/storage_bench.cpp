// Writing and reading the state file of a large tournament (1,000 participants
// after 30 rounds), beside plain buffered I/O of the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/dates.h"
#include "core/text_format.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"

namespace {

using namespace selvano;

constexpr int kParticipants = 1000;
constexpr int kRounds = 30;

class NoQuestions final : public UserPrompt {
  public:
    MissingPlayerAnswer ask_missing_player(const std::string&,
                                           const std::vector<std::string>&) override {
        throw std::logic_error("the benchmark register holds every participant");
    }
    double ask_date(double initial, const std::string&) override { return initial; }
    bool confirm(const std::string&) override { return false; }
    void report(const std::string&) override {}
};

struct Fixture {
    Register reg;
    tournament_ tournament;
    std::filesystem::path dir;
    std::string text;

    Fixture() {
        for (int i = 0; i < kParticipants; ++i) {
            auto player = std::make_unique<player_>();
            player->first_name = strprintf("Imie%04d", i);
            player->surname = strprintf("Nazwisko%04d", i);
            player->town = "Radom";
            auto participant = std::make_unique<participant_>();
            participant->player = player.get();
            participant->number = i + 1;
            participant->tour_rank = 100 + i % 200;
            reg.players.push_back(std::move(player));
            tournament.participants.push_back(std::move(participant));
        }
        // Every round pairs neighbours of a rotated order, so the histories fill up.
        for (int r = 1; r <= kRounds; ++r) {
            auto round = std::make_unique<round_>();
            round->round_number = r;
            for (int slot = 0; slot < kParticipants; ++slot) {
                round->pairs.push_back((slot + r * 7) % kParticipants + 1);
                round->scores.push_back(300 + (slot * 37 + r * 11) % 200);
            }
            for (int table = 0; table < kParticipants / 2; ++table) {
                const int a = round->pairs[2 * table], b = round->pairs[2 * table + 1];
                const int sa = round->scores[2 * table], sb = round->scores[2 * table + 1];
                auto& pa = *tournament.participants[a - 1];
                auto& pb = *tournament.participants[b - 1];
                append_game(pa, {b, r, pb.tour_rank, sa, sb, table + 1, 0, 0});
                append_game(pb, {a, r, pa.tour_rank, sb, sa, table + 1, 0, 0});
                pa.small_points += sa;
                pb.small_points += sb;
                pa.big_points += sa > sb ? 2 : sa == sb ? 1 : 0;
                pb.big_points += sb > sa ? 2 : sa == sb ? 1 : 0;
                ++pa.first_seats;
            }
            tournament.rounds.push_back(std::move(round));
        }
        tournament.rounds_played = kRounds;
        tournament.name = "Duzy_Turniej";
        tournament.date = date_from_ymd(2026, 11, 7);
        text = write_state(tournament);

        std::string pattern =
            (std::filesystem::temp_directory_path() / "selvano-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        save_tournament(dir, tournament);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_WriteStateText(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string text = write_state(f.tournament);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// Formatting and a buffered write of the result, no flush to disk.
void BM_WriteStateToFile(benchmark::State& state) {
    Fixture& f = fixture();
    const auto path = f.dir / "write.stt";
    for (auto _ : state) {
        const std::string text = write_state(f.tournament);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

void BM_PlainBufferedWrite(benchmark::State& state) {
    Fixture& f = fixture();
    const auto path = f.dir / "plain.stt";
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(f.text.data(), 1, f.text.size(), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// The whole save: formatting, work file, fsync, rename.
void BM_SaveTournament(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        save_tournament(f.dir, f.tournament);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// Reading the file, checking it and linking 1,000 participants to the register.
void BM_ReadState(benchmark::State& state) {
    Fixture& f = fixture();
    NoQuestions prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ReadContext context{f.reg, f.dir, prompt, clock};
    for (auto _ : state) {
        LoadResult result = load_tournament(f.dir, f.tournament.name, context);
        if (result.status != LoadStatus::loaded)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(result.tournament.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

void BM_PlainBufferedRead(benchmark::State& state) {
    Fixture& f = fixture();
    const auto path = state_file_path(f.dir, f.tournament.name);
    std::string buffer(f.text.size(), '\0');
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        std::fclose(in);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

BENCHMARK(BM_WriteStateText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStateToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTournament)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedRead)->Unit(benchmark::kMillisecond);

}  // namespace
