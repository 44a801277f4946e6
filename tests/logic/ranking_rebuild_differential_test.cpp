// The rebuild replays the archive in memory; on generated archives its four
// files must be byte for byte those of the literal replay through the files
// (tests/logic/literal_rebuild.h): tournaments deleted and re-dated on the
// archive screen, players of one name, renamed players, withdrawals, short
// validity and few counting games. Daty.stt must then hold every game of the
// archive, also of tournaments longer than RANK_GAMES, and the rebuild must
// give the files that ending the same tournaments one by one gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "archive_generator.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "literal_rebuild.h"
#include "ranking/ranking_rebuild.h"
#include "ranking/scalps.h"
#include "ranking/tournament_end.h"
#include "register/register_files.h"
#include "round/acceptance.h"
#include "round/standings.h"
#include "storage/archive_list.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"baza.stt", "Zawodnicy.stt", "Daty.stt", "Ranking.txt"};

double now() {
    return date_from_ymd(2026, 12, 15) + 0.6;
}

std::optional<std::string> file_of(const test::TempDir& dir, const char* name) {
    return dir.exists(name) ? std::optional<std::string>(dir.read(name)) : std::nullopt;
}

// The director's edits on the archive screen: some tournaments deleted, some
// given another date (which moves them in the list).
void edit_archive(ArchiveList& archive, std::uint32_t seed) {
    std::mt19937 random(seed);
    const int deletions = static_cast<int>(random() % 3);
    for (int i = 0; i < deletions && !archive.empty(); ++i)
        delete_from_archive(archive, static_cast<int>(random() % archive.size()));
    const int changes = static_cast<int>(random() % 3);
    for (int i = 0; i < changes && !archive.empty(); ++i) {
        const double date = date_from_ymd(2023, 11, 1) + static_cast<double>(random() % 1100);
        change_archive_date(archive, static_cast<int>(random() % archive.size()), date);
    }
}

// Whether the files survive a power cut is the crash test's business; here
// the flushes of the literal replay's hundreds of writes would only cost time.
class NoFlush final : public FileOperations {
  public:
    int fsync(int) override { return 0; }
};

// What Daty.stt must hold after the rebuild when every player has a name of
// its own: for each player, every game of the archive as "scalp date", in the
// archive's order.
std::map<std::string, std::vector<std::string>> every_game_by_name(const AppState& state) {
    std::map<std::string, std::vector<std::string>> games;
    for (const auto& player : state.register_list.players)
        games[player->first_name + " " + player->surname];
    for (const auto& tournament : state.archive_list) {
        for (const participant_* p : merge_withdrawn(*tournament)) {
            std::vector<std::string>& entries =
                games[p->player->first_name + " " + p->player->surname];
            for (int i = 0; i < p->games; ++i) {
                entries.push_back(std::to_string(scalp(p->history[static_cast<size_t>(i)])) + " " +
                                  format_date(tournament->date));
            }
        }
    }
    return games;
}

// The entries of each record of a Daty.stt text, by the record's name.
std::map<std::string, std::vector<std::string>> entries_by_name(const std::string& dates) {
    std::map<std::string, std::vector<std::string>> records;
    std::istringstream in(dates);
    std::string first, surname, town, rank;
    int count = 0;
    while (in >> first >> surname >> town >> rank >> count) {
        std::vector<std::string>& entries = records[first + " " + surname];
        EXPECT_TRUE(entries.empty()) << "two records of " << first << " " << surname;
        for (int i = 0; i < count; ++i) {
            std::string value, date;
            in >> value >> date;
            entries.push_back(value + " " + date);
        }
    }
    return records;
}

// Rebuilds the same archive literally (the register written after every
// tournament) in `literal` and by the fast replay in `fast`; the four files
// must come out the same.
void rebuild_both_ways(AppState& literal, const test::TempDir& literal_dir, AppState& fast,
                       const test::TempDir& fast_dir, const Clock& clock) {
    test::literal_rebuild(literal, literal_dir.path(), clock);
    const RankingRebuildResult result = rebuild_rankings(fast, fast_dir.path(), clock, nullptr);
    EXPECT_TRUE(result.failures.empty()) << result.failures.text();
    for (const char* file : kFiles) {
        const std::optional<std::string> expected = file_of(literal_dir, file);
        const std::optional<std::string> actual = file_of(fast_dir, file);
        ASSERT_EQ(expected.has_value(), actual.has_value()) << file;
        if (expected) {
            EXPECT_TRUE(test::same_text(*expected, *actual)) << file;
        }
    }
}

// The same generated archive, edited the same way, in two states with a
// folder each: one for the literal replay, one for the fast rebuild.
struct ArchiveTwice {
    AppState literal;
    AppState fast;
    test::TempDir literal_dir;
    test::TempDir fast_dir;

    template <typename Edit>
    ArchiveTwice(const Settings& settings, const test::ArchiveShape& shape, int seed, Edit edit) {
        for (AppState* state : {&literal, &fast}) {
            state->settings = settings;
            test::generate_archive(*state, shape, static_cast<std::uint32_t>(seed));
            edit(*state);
        }
    }
};

struct DifferentialCase {
    const char* what;
    int rank_days;
    int rank_games;
    int rank_start;
    test::ArchiveShape shape;
    int seeds;
};

TEST(RankingRebuildDifferential, SameFourFilesAsTheLiteralReplay) {
    const DifferentialCase cases[] = {
        {"unlimited validity, 60 games", 0, 60, 10, {30, 40, 12, 8, false, true}, 12},
        {"validity of 365 days", 365, 60, 5, {30, 40, 12, 8, false, true}, 12},
        {"30 counting games", 0, 30, 10, {20, 40, 14, 12, false, true}, 12},
        {"fewer counting games than a tournament has", 0, 3, 2, {16, 20, 10, 10, false, true}, 12},
        {"a month's validity, 2 games", 30, 2, 1, {16, 30, 8, 6, false, true}, 12},
        {"names of their own only", 365, 30, 10, {24, 40, 12, 8, false, false}, 8},
        {"crowded names", 0, 60, 10, {6, 20, 6, 6, false, true}, 12},
        {"names of their own, tournaments longer than 2 games",
         0,
         2,
         1,
         {12, 16, 8, 10, false, false},
         12},
        {"names of their own, tournaments longer than 3 games, a year's validity",
         365,
         3,
         2,
         {10, 30, 10, 10, false, false},
         8},
    };
    NoFlush no_flush;
    FileOperationsOverride quick(no_flush);
    for (const DifferentialCase& c : cases) {
        for (int seed = 1; seed <= c.seeds; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            Settings settings;
            settings.RANK_DAYS = c.rank_days;
            settings.RANK_GAMES = c.rank_games;
            settings.RANK_START = c.rank_start;
            FixedClock clock{now()};

            ArchiveTwice two(settings, c.shape, seed, [seed](AppState& state) {
                edit_archive(state.archive_list, static_cast<std::uint32_t>(seed) * 7919u);
            });
            auto& [literal, fast, literal_dir, fast_dir] = two;
            for (const test::TempDir* dir : {&literal_dir, &fast_dir})
                dir->write("Ranking.txt", "stary ranking\n");
            const bool own_names = !c.shape.unusual;
            const auto every_game = own_names ? every_game_by_name(fast)
                                              : std::map<std::string, std::vector<std::string>>{};

            rebuild_both_ways(literal, literal_dir, fast, fast_dir, clock);
            if (own_names && fast_dir.exists("Daty.stt")) {
                EXPECT_EQ(entries_by_name(fast_dir.read("Daty.stt")), every_game);
            }
        }
    }
}

// Scalps and ratings of any length: negative, around 10,000 (where the
// rebuild's files stop taking a number's text from a table) and far beyond.
// Daty.stt, Zawodnicy.stt and Ranking.txt are as the literal replay writes
// them, and every game is in Daty.stt as "%d".
TEST(RankingRebuildDifferential, ScalpsOfAnyLengthAsTheLiteralReplay) {
    const int opponent_ranks[] = {-20000, -10049, -60,  -51,  -50,  -1,    0,     49,
                                  50,     9899,   9949, 9950, 9999, 10049, 123456};
    NoFlush no_flush;
    FileOperationsOverride quick(no_flush);
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Settings settings;
        settings.RANK_GAMES = 30;
        settings.RANK_START = 5;
        FixedClock clock{now()};
        ArchiveTwice two(settings, {16, 20, 10, 6, false, false}, seed, [&](AppState& state) {
            size_t next = static_cast<size_t>(seed);
            for (const auto& tournament : state.archive_list) {
                for (participant_* p : merge_withdrawn(*tournament)) {
                    for (int i = 0; i < p->games; ++i) {
                        p->history[static_cast<size_t>(i)].opponent_rank =
                            opponent_ranks[next++ % std::size(opponent_ranks)];
                    }
                }
            }
        });
        auto& [literal, fast, literal_dir, fast_dir] = two;
        const auto every_game = every_game_by_name(fast);
        rebuild_both_ways(literal, literal_dir, fast, fast_dir, clock);
        ASSERT_TRUE(fast_dir.exists("Daty.stt"));
        EXPECT_EQ(entries_by_name(fast_dir.read("Daty.stt")), every_game);
    }
}

// One round of a tournament: pairs of start numbers with their scores.
struct Table {
    int first;
    int second;
    int first_score;
    int second_score;
};

// Ends a tournament of the given field (register names with their tournament
// ranks, start numbers from 1 in this order) and rounds with ranking, on the
// register as a tournament screen loads it from `dir`.
void end_tournament(const std::filesystem::path& dir, const Settings& settings, const Clock& clock,
                    const char* name, double date,
                    const std::vector<std::pair<const char*, int>>& field,
                    const std::vector<std::vector<Table>>& rounds) {
    AppState state;
    state.settings = settings;
    load_register(dir, settings, clock, state.register_list);
    state.current_tournament = std::make_unique<tournament_>();
    tournament_& t = *state.current_tournament;
    t.name = name;
    t.date = date;
    int number = 0;
    for (const auto& [surname, rank] : field) {
        auto p = std::make_unique<participant_>();
        p->player = find_player(state.register_list, "Jan", surname);
        ASSERT_NE(p->player, nullptr) << surname;
        p->number = ++number;
        p->tour_rank = rank;
        t.participants.push_back(std::move(p));
    }
    for (const std::vector<Table>& round : rounds) {
        state.pair_array.clear();
        state.score_array.clear();
        for (const Table& table : round) {
            state.pair_array.insert(state.pair_array.end(), {table.first, table.second});
            state.score_array.insert(state.score_array.end(),
                                     {table.first_score, table.second_score});
        }
        state.round_open = true;
        book_round(state);
    }
    const WriteFailures failures = end_with_ranking(state, dir, clock);
    EXPECT_TRUE(failures.empty()) << failures.text();
}

// RANK_GAMES 2 and a first tournament of three games each: the end writes all
// three to Daty.stt, and so does the rebuild, which therefore gives the four
// files of the ends byte for byte (the rankings are all different, so the
// rebuild's name order decides no tie).
TEST(RankingRebuildDifferential, RebuildEqualsEndingTheTournamentsOneByOne) {
    Settings settings;
    settings.RANK_GAMES = 2;
    settings.RANK_START = 1;
    FixedClock clock{now()};
    test::TempDir dir;
    dir.write("Zawodnicy.stt",
              "Jan A Opole 100.00 0\n\nJan B Opole 100.00 0\n\n"
              "Jan C Opole 100.00 0\n\nJan D Opole 100.00 0\n\n");
    // A wins every game (150), B: loss, win, draw (125), C: win, loss,
    // draw (75), D loses every game (50).
    end_tournament(dir.path(), settings, clock, "Zima", date_from_ymd(2026, 1, 10),
                   {{"A", 100}, {"B", 100}, {"C", 100}, {"D", 100}},
                   {{{1, 2, 300, 200}, {3, 4, 300, 200}},
                    {{1, 3, 300, 200}, {2, 4, 300, 200}},
                    {{1, 4, 300, 200}, {2, 3, 250, 250}}});
    // C beats B: B 100 50 (75), C 100 175 (137.5); A and D do not play.
    end_tournament(dir.path(), settings, clock, "Luty", date_from_ymd(2026, 2, 10),
                   {{"B", 125}, {"C", 100}}, {{{1, 2, 200, 300}}});
    // Every game of both, the records in the ranking order of the first write.
    EXPECT_SAME_TEXT(
        "Jan A Opole 150.00 3\n150 2026-01-10\n150 2026-01-10\n150 2026-01-10\n\n"
        "Jan B Opole 75.00 4\n50 2026-01-10\n150 2026-01-10\n100 2026-01-10\n"
        "50 2026-02-10\n\n"
        "Jan C Opole 137.50 4\n150 2026-01-10\n50 2026-01-10\n100 2026-01-10\n"
        "175 2026-02-10\n\n"
        "Jan D Opole 50.00 3\n50 2026-01-10\n50 2026-01-10\n50 2026-01-10\n\n",
        dir.read("Daty.stt"));
    EXPECT_SAME_TEXT(
        "Jan A Opole 150.00 2\n150 150 \nJan C Opole 137.50 2\n100 175 \n"
        "Jan B Opole 75.00 2\n100 50 \nJan D Opole 50.00 2\n50 50 \n",
        dir.read("Zawodnicy.stt"));
    std::map<std::string, std::string> ended;
    for (const char* file : kFiles)
        ended[file] = dir.read(file);

    test::ScriptedPrompt prompt;
    AppState archive;
    archive.settings = settings;
    ASSERT_EQ(open_archive(archive, dir.path(), prompt, clock), ArchiveOpen::opened);
    ASSERT_EQ(archive.archive_list.size(), 2u);
    const RankingRebuildResult result = rebuild_rankings(archive, dir.path(), clock, nullptr);
    EXPECT_TRUE(result.failures.empty()) << result.failures.text();
    for (const char* file : kFiles)
        EXPECT_TRUE(test::same_text(ended[file], dir.read(file))) << file;
}

// A data folder whose files an earlier rebuild wrote with 60 counting games,
// opened again with 30 as the archive screen opens it.
TEST(RankingRebuildDifferential, LoweredCountingGamesLeaveAtMostThirty) {
    test::ArchiveShape shape{10, 8, 10, 9, true, false};
    FixedClock clock{now()};
    test::TempDir literal_dir;
    test::TempDir fast_dir;
    for (const test::TempDir* dir : {&literal_dir, &fast_dir}) {
        AppState earlier;
        test::generate_archive(earlier, shape, 5);
        write_register(dir->path(), earlier.register_list);
        for (const auto& tournament : earlier.archive_list)
            append_to_archive(dir->path(), *tournament);
        rebuild_rankings(earlier, dir->path(), clock, nullptr);
    }
    Register before;
    load_register(fast_dir.path(), Settings{}, clock, before);
    int most_before = 0;
    for (const auto& player : before.players)
        most_before = std::max(most_before, player->games);
    ASSERT_GT(most_before, 30);

    test::ScriptedPrompt prompt;
    Settings settings;
    settings.RANK_GAMES = 30;
    AppState literal;
    AppState fast;
    for (AppState* state : {&literal, &fast})
        state->settings = settings;
    ASSERT_EQ(open_archive(literal, literal_dir.path(), prompt, clock), ArchiveOpen::opened);
    ASSERT_EQ(open_archive(fast, fast_dir.path(), prompt, clock), ArchiveOpen::opened);
    ASSERT_EQ(fast.archive_list.size(), 8u);
    test::literal_rebuild(literal, literal_dir.path(), clock);
    rebuild_rankings(fast, fast_dir.path(), clock, nullptr);
    for (const char* file : kFiles)
        EXPECT_TRUE(test::same_text(literal_dir.read(file), fast_dir.read(file))) << file;

    Register after;
    load_register(fast_dir.path(), settings, clock, after);
    ASSERT_EQ(after.players.size(), 10u);
    for (const auto& player : after.players) {
        EXPECT_EQ(player->games, 30) << player->surname;
        EXPECT_GT(player->stored_games, 30) << player->surname;
    }
}

}  // namespace
}  // namespace selvano
