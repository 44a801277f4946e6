// The rebuild replays the archive in memory; on generated archives its four
// files must be byte for byte those of the literal replay through the files
// (tests/logic/literal_rebuild.h): tournaments deleted and re-dated on the
// archive screen, players of one name, renamed players, withdrawals, short
// validity and few counting games.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "archive_generator.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "literal_rebuild.h"
#include "ranking/ranking_rebuild.h"
#include "register/register_files.h"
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

            AppState literal;
            AppState fast;
            test::TempDir literal_dir;
            test::TempDir fast_dir;
            for (AppState* state : {&literal, &fast}) {
                state->settings = settings;
                test::generate_archive(*state, c.shape, static_cast<std::uint32_t>(seed));
                edit_archive(state->archive_list, static_cast<std::uint32_t>(seed) * 7919u);
            }
            for (const test::TempDir* dir : {&literal_dir, &fast_dir})
                dir->write("Ranking.txt", "stary ranking\n");

            test::literal_rebuild(literal, literal_dir.path(), clock);
            const RankingRebuildResult result =
                rebuild_rankings(fast, fast_dir.path(), clock, nullptr);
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
    }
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
