// Writing and reading the state file of a large tournament (1,000 participants
// after 30 rounds), beside plain buffered I/O of the same bytes; reading an
// archive of 2,500 tournaments (40 participants after 10 rounds each) over a
// register of 5,000 players. Each read stands beside a bare tokenizer of the
// same file: split on blanks, std::from_chars on every number.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <stdexcept>

#include "core/dates.h"
#include "core/text_format.h"
#include "register/register_files.h"
#include "storage/archive_list.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"

#include "no_questions.h"

namespace {

using namespace selvano;

// The single large state file holds 1,000 participants after 30 rounds.
constexpr int kParticipants = 1000;
constexpr int kRounds = 30;
constexpr int kRegisterPlayers = 5000;
// The archive holds 2,500 entries of 40 participants after 10 rounds, drawn from 5,000 register
// players.
constexpr int kArchiveTournaments = 2500;
constexpr int kArchiveParticipants = 40;
constexpr int kArchiveRounds = 10;

using bench::NoQuestions;

// Every round pairs neighbours of a rotated order, so the histories fill up.
void play_rounds(tournament_& tournament, int rounds) {
    // Round r seats slot s with (s + 7r) % count + 1. That is a rotation of 1..count, so each
    // participant plays exactly once per round. With count 40 and r = 1, table 1 pairs 8 with 9.
    // Each side gets a mirrored record: the other's number and rank, its own score first. Scores
    // run from 300 to 499. A win adds 2 big points and a tie adds 1. The first seat of each table
    // gets first_seats. The counts used here are even, so no slot is left over.
    const int count = tournament.count();
    for (int r = 1; r <= rounds; ++r) {
        auto round = std::make_unique<round_>();
        round->round_number = r;
        for (int slot = 0; slot < count; ++slot) {
            round->pairs.push_back((slot + r * 7) % count + 1);
            round->scores.push_back(300 + (slot * 37 + r * 11) % 200);
        }
        for (int table = 0; table < count / 2; ++table) {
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
    tournament.rounds_played = rounds;
}

// mkdtemp replaces the X's in place, so the writable string buffer becomes the path of a new,
// unique directory. A null result throws.
std::filesystem::path make_temp_dir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "selvano-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Built once for all state benchmarks. text is the formatted state: its size is the byte count
// each benchmark reports, and it is the payload of the plain writes.
struct Fixture {
    Register reg;      // the 1,000 participants
    Register big_reg;  // 5,000 players, the participants last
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
            // Ranks cycle through 100..299.
            participant->tour_rank = 100 + i % 200;
            reg.players.push_back(std::move(player));
            tournament.participants.push_back(std::move(participant));
        }
        play_rounds(tournament, kRounds);
        tournament.rounds_played = kRounds;
        tournament.name = "Duzy_Turniej";
        tournament.date = date_from_ymd(2026, 11, 7);
        text = write_state(tournament);

        dir = make_temp_dir();
        // Writes the state file that the read and tokenizer benchmarks open.
        save_tournament(dir, tournament);
        // The same players behind 4,000 others: the register of a large club.
        for (int i = 0; i < kRegisterPlayers - kParticipants; ++i) {
            auto player = std::make_unique<player_>();
            player->first_name = strprintf("Gracz%04d", i);
            player->surname = strprintf("Klubowy%04d", i);
            player->town = "Radom";
            big_reg.players.push_back(std::move(player));
        }
        // The participants' players are appended last as separate copies, so big_reg holds objects
        // distinct from those in reg.
        for (const auto& player : reg.players)
            big_reg.players.push_back(std::make_unique<player_>(*player));
    }
    // Removal errors are ignored, so leaving the directory behind cannot throw at program exit.
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& fixture() {
    // The fixture is built on the first call, which each benchmark makes before its timed loop, so
    // setup is never measured. It is destroyed at program exit, and that removes its directory.
    static Fixture f;
    return f;
}

void BM_WriteStateText(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string text = write_state(f.tournament);
        benchmark::DoNotOptimize(text.data());
    }
    // Bytes processed per pass is the length of the state text, so the report gives throughput
    // next to time.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// Formatting and a buffered write of the result, no flush to disk.
void BM_WriteStateToFile(benchmark::State& state) {
    Fixture& f = fixture();
    // The same file is overwritten on every pass.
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
    // The text is already formatted, so the gap to BM_WriteStateToFile is the cost of formatting.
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
    // Each pass rewrites the state file that the read benchmarks load, with the same content.
    for (auto _ : state)
        save_tournament(f.dir, f.tournament);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// Reading the file, checking it and linking 1,000 participants to the register:
// Arg 1000 a register of the participants alone, Arg 5000 one of 5,000 players
// with the participants last.
void BM_ReadState(benchmark::State& state) {
    Fixture& f = fixture();
    NoQuestions prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    // Argument 1000 links against the participants' register alone. Any other argument uses the
    // 5,000-player register with the participants at its end.
    ReadContext context{state.range(0) == kParticipants ? f.reg : f.big_reg, f.dir, prompt, clock};
    for (auto _ : state) {
        LoadResult result = load_tournament(f.dir, f.tournament.name, context);
        if (result.status != LoadStatus::loaded)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(result.tournament.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// The floor of reading: the file read whole, split on blanks, every number
// converted with std::from_chars.
long long bare_tokenize(const std::filesystem::path& path, std::string& buffer) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        throw std::runtime_error("cannot open " + path.string());
    // The buffer is sized to the file and then cut to what fread returned, so a short read leaves
    // no stale bytes behind.
    buffer.resize(static_cast<size_t>(std::filesystem::file_size(path)));
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    std::fclose(in);
    buffer.resize(got);
    long long sum = 0;
    const char* p = buffer.data();
    const char* const end = p + buffer.size();
    // Space, tab, newline and carriage return separate tokens.
    auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (p < end) {
        while (p < end && blank(*p))
            ++p;
        const char* start = p;
        while (p < end && !blank(*p))
            ++p;
        int value = 0;
        // A token that parses entirely as an int adds its value; any other token adds its length.
        // "12 ab -3 1.5" gives 12 + 2 - 3 + 3 = 14. An int out of range leaves value at 0 and adds
        // nothing. A trailing blank run ends in an empty token that adds 0. The sum is returned so
        // the work stays observable.
        if (start < p && std::from_chars(start, p, value).ptr == p)
            sum += value;
        else
            sum += p - start;
    }
    return sum;
}

void BM_BareTokenizeStateFile(benchmark::State& state) {
    Fixture& f = fixture();
    const auto path = state_file_path(f.dir, f.tournament.name);
    // One buffer across all passes, so its storage is reused from call to call.
    std::string buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare_tokenize(path, buffer));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}

// baza.stt of 2,500 tournaments, 40 participants each drawn from a register of
// 5,000 players, 10 rounds played; the register files hold the players
// without games.
struct ArchiveFixture {
    Register reg;
    std::filesystem::path dir;
    int64_t bytes = 0;

    ArchiveFixture() {
        for (int i = 0; i < kRegisterPlayers; ++i) {
            auto player = std::make_unique<player_>();
            player->first_name = strprintf("Imie%04d", i);
            player->surname = strprintf("Nazwisko%04d", i);
            player->town = "Radom";
            reg.players.push_back(std::move(player));
        }
        // Seed 5 makes the same archive on every run.
        std::mt19937 random(5);
        std::vector<int> order(kRegisterPlayers);
        std::iota(order.begin(), order.end(), 0);
        std::string archive;
        for (int t = 0; t < kArchiveTournaments; ++t) {
            tournament_ tournament;
            tournament.name = strprintf("Turniej_%04d", t);
            // Each tournament's date is one day after the one before.
            tournament.date = date_from_ymd(2015, 1, 1) + t;
            // A new shuffle for each tournament, and its first 40 entries give 40 distinct
            // players.
            std::shuffle(order.begin(), order.end(), random);
            for (int i = 0; i < kArchiveParticipants; ++i) {
                auto participant = std::make_unique<participant_>();
                participant->player = reg.players[static_cast<size_t>(order[i])].get();
                participant->number = i + 1;
                // The rank follows the player's index, in 100..299.
                participant->tour_rank = 100 + order[i] % 200;
                tournament.participants.push_back(std::move(participant));
            }
            play_rounds(tournament, kArchiveRounds);
            // All entries are concatenated into one archive text, and its size becomes the
            // reported byte count.
            archive += archive_entry(tournament);
        }
        dir = make_temp_dir();
        std::FILE* out = std::fopen((dir / kArchiveFile).c_str(), "wb");
        std::fwrite(archive.data(), 1, archive.size(), out);
        std::fclose(out);
        bytes = static_cast<int64_t>(archive.size());
        // The register files written here are what BM_OpenArchive loads, unlike BM_ReadArchive,
        // which links against the register in memory.
        write_register(dir, reg);
    }
    ~ArchiveFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

ArchiveFixture& archive_fixture() {
    static ArchiveFixture f;
    return f;
}

// Read archive: every entry checked and its participants linked to the register.
void BM_ReadArchive(benchmark::State& state) {
    ArchiveFixture& f = archive_fixture();
    NoQuestions prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ReadContext context{f.reg, f.dir, prompt, clock};
    for (auto _ : state) {
        auto archive = read_archive_file(f.dir, context);
        // A missing archive or any entry count other than 2,500 marks the run as failed.
        if (!archive || archive->size() != static_cast<size_t>(kArchiveTournaments))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(archive);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

// Opening the archive screen: the register loaded from its files, the archive
// read and sorted by date.
void BM_OpenArchive(benchmark::State& state) {
    ArchiveFixture& f = archive_fixture();
    NoQuestions prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    for (auto _ : state) {
        // A default-constructed state on each pass, so every opening loads the register and the
        // list from scratch.
        AppState app;
        if (open_archive(app, f.dir, prompt, clock) != ArchiveOpen::opened ||
            app.archive_list.size() != static_cast<size_t>(kArchiveTournaments)) {
            state.SkipWithError("not opened");
        }
        benchmark::DoNotOptimize(app.archive_list.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_BareTokenizeArchive(benchmark::State& state) {
    ArchiveFixture& f = archive_fixture();
    std::string buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare_tokenize(f.dir / kArchiveFile, buffer));
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_PlainBufferedRead(benchmark::State& state) {
    Fixture& f = fixture();
    const auto path = state_file_path(f.dir, f.tournament.name);
    // The buffer holds exactly the formatted text's size, so each pass reads at most the whole
    // file.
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
// The benchmark runs twice: once with the 1,000-player register and once with the 5,000-player
// one.
BENCHMARK(BM_ReadState)->Arg(kParticipants)->Arg(kRegisterPlayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTokenizeStateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTokenizeArchive)->Unit(benchmark::kMillisecond);

}  // namespace
