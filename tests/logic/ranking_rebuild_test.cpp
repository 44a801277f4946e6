// Rebuilding the rankings from the archive list: the result must be exactly
// what replaying each tournament through the real files gives (the ending's
// own steps, the register written after each), with the old files kept in a
// backup folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "core/dates.h"
#include "core/errors.h"
#include "literal_rebuild.h"
#include "ranking/ranking_rebuild.h"
#include "register/register_files.h"
#include "storage/archive_list.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "symbolic_link.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

double today() {
    return date_from_ymd(2026, 12, 15);
}

const char* const kFiles[] = {"baza.stt", "Zawodnicy.stt", "Daty.stt", "Ranking.txt"};

// A data folder with the fixture register and an archive of the fixture
// tournament under the given names and dates, opened as the archive screen does.
struct Archive {
    Archive(const std::vector<std::pair<const char*, double>>& entries, const Settings& settings) {
        state.settings = settings;
        write_register(dir.path(), test::fixture_register());
        state.register_list = test::fixture_register();
        ReadContext context{state.register_list, dir.path(), prompt, clock};
        for (const auto& [name, date] : entries) {
            StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
            StateRead read = read_state_file(in, name, context);
            read.tournament->name = name;
            read.tournament->date = date;
            append_to_archive(dir.path(), *read.tournament);
        }
        EXPECT_EQ(open_archive(state, dir.path(), prompt, clock), ArchiveOpen::opened);
    }

    test::TempDir dir;
    test::ScriptedPrompt prompt;
    FixedClock clock{today() + 0.6};
    AppState state;
};

// Two tournaments and an old ranking list: the four files a rebuild replaces.
struct TwoTournaments : Archive {
    TwoTournaments()
        : Archive({{"A", date_from_ymd(2026, 1, 1)}, {"B", date_from_ymd(2026, 2, 1)}}, {}) {
        dir.write("Ranking.txt", "stary ranking\n");
    }
};

struct RebuildCase {
    const char* what;
    int rank_days;
    int rank_games;
    bool delete_second;
    bool move_first;
};

TEST(RankingRebuild, SameFilesAsReplayingThroughTheFiles) {
    const std::vector<RebuildCase> cases = {
        {"plain", 0, 60, false, false},
        {"a deleted tournament", 0, 60, true, false},
        {"a changed date", 0, 60, false, true},
        {"validity of 365 days", 365, 60, false, false},
        {"fewer counting games", 0, 2, true, true},
    };
    const std::vector<std::pair<const char*, double>> entries = {
        {"Pierwszy", date_from_ymd(2025, 3, 1)},
        {"Drugi", date_from_ymd(2026, 2, 1)},
        {"Trzeci", date_from_ymd(2026, 9, 1)},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        settings.RANK_DAYS = c.rank_days;
        settings.RANK_GAMES = c.rank_games;
        settings.RANK_START = 2;
        Archive literal(entries, settings);
        Archive fast(entries, settings);
        for (Archive* archive : {&literal, &fast}) {
            if (c.delete_second)
                delete_from_archive(archive->state.archive_list, 1);
            if (c.move_first)
                change_archive_date(archive->state.archive_list, 0, date_from_ymd(2026, 10, 1));
        }
        test::literal_rebuild(literal.state, literal.dir.path(), literal.clock);
        const RankingRebuildResult result =
            rebuild_rankings(fast.state, fast.dir.path(), fast.clock, nullptr);
        EXPECT_TRUE(result.failures.empty());
        for (const char* file : kFiles)
            EXPECT_TRUE(test::same_text(literal.dir.read(file), fast.dir.read(file))) << file;
        EXPECT_TRUE(fast.state.archive_list.empty());
        EXPECT_TRUE(fast.state.register_list.players.empty());
    }
}

TEST(RankingRebuild, KeepsTheOldFilesAndReportsProgress) {
    Settings settings;
    Archive archive({{"A", date_from_ymd(2026, 1, 1)},
                     {"B", date_from_ymd(2026, 2, 1)},
                     {"C", date_from_ymd(2026, 3, 1)}},
                    settings);
    archive.dir.write("Ranking.txt", "stary ranking\n");
    std::vector<std::string> before;
    for (const char* file : {"baza.stt", "Zawodnicy.stt", "Daty.stt"})
        before.push_back(archive.dir.read(file));
    delete_from_archive(archive.state.archive_list, 1);

    std::vector<int> progress;
    const RankingRebuildResult result =
        rebuild_rankings(archive.state, archive.dir.path(), archive.clock,
                         [&](int percent) { progress.push_back(percent); });
    EXPECT_EQ(progress, (std::vector<int>{0, 50}));
    EXPECT_EQ(result.backup.generic_string(), "kopia/2026-12-15_1424");
    const fs::path backup = archive.dir.path() / result.backup;
    EXPECT_EQ(archive.dir.read((result.backup / "baza.stt").string()), before[0]);
    EXPECT_EQ(archive.dir.read((result.backup / "Zawodnicy.stt").string()), before[1]);
    EXPECT_EQ(archive.dir.read((result.backup / "Daty.stt").string()), before[2]);
    EXPECT_EQ(archive.dir.read((result.backup / "Ranking.txt").string()), "stary ranking\n");
    EXPECT_FALSE(fs::exists(backup / "nowe"));
    EXPECT_NE(archive.dir.read("baza.stt"), before[0]);  // the deleted one is gone
    EXPECT_EQ(archive.dir.read("baza.stt").find("\nB "), std::string::npos);
}

TEST(RankingRebuild, ThreeTournamentsShowZeroThirtyThreeSixtySix) {
    Settings settings;
    Archive archive({{"A", date_from_ymd(2026, 1, 1)},
                     {"B", date_from_ymd(2026, 2, 1)},
                     {"C", date_from_ymd(2026, 3, 1)}},
                    settings);
    std::vector<int> progress;
    rebuild_rankings(archive.state, archive.dir.path(), archive.clock,
                     [&](int percent) { progress.push_back(percent); });
    EXPECT_EQ(progress, (std::vector<int>{0, 33, 66}));
}

TEST(RankingRebuild, EmptyArchiveKeepsEveryPlayerWithNoScalps) {
    Settings settings;
    Archive archive({{"A", date_from_ymd(2026, 1, 1)}}, settings);
    delete_from_archive(archive.state.archive_list, 0);
    const RankingRebuildResult result =
        rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(archive.dir.exists("baza.stt"));
    Register reloaded;
    load_register(archive.dir.path(), settings, archive.clock, reloaded);
    ASSERT_EQ(reloaded.players.size(), 5u);
    for (const auto& player : reloaded.players) {
        EXPECT_EQ(player->games, 0);
        EXPECT_EQ(player->stored_games, 0);
    }
}

// A town the register files cannot hold (more than 29 characters) would make
// the new Zawodnicy.stt unreadable: the rebuild stops with the four files as
// they were.
TEST(RankingRebuild, AnUnwritableRegisterStopsItWithTheFilesAsTheyWere) {
    Settings settings;
    Archive archive({{"A", date_from_ymd(2026, 1, 1)}, {"B", date_from_ymd(2026, 2, 1)}}, settings);
    archive.dir.write("Ranking.txt", "stary ranking\n");
    std::vector<std::string> before;
    for (const char* file : kFiles)
        before.push_back(archive.dir.read(file));
    archive.state.register_list.players.back()->town = std::string(30, 'x');

    EXPECT_THROW(rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr),
                 Error);
    for (size_t i = 0; i < std::size(kFiles); ++i)
        EXPECT_EQ(archive.dir.read(kFiles[i]), before[i]) << kFiles[i];
}

// After baza.stt was refused (damaged, or a missing player given up) the
// list is not the archive: a rebuild from it would leave out every
// tournament of the file and reset every rating. It is refused with the files
// untouched and no backup folder, until the archive has been read whole.
TEST(RankingRebuild, IsRefusedUntilTheArchiveWasReadWhole) {
    struct Case {
        const char* what;
        const char* from;  // a piece of the good archive, the first one
        const char* to;    // what it becomes
        bool decline;      // the missing player is given up
    };
    const Case cases[] = {
        {"cut short", "\nEwa Lis", "", false},
        {"not a number", "420 310 365", "420 31O 365", false},
        {"number too large for an int", "420 310 365", "420 31000000000 365", false},
        {"wrong separator", "----------\nB", "-----\nB", false},
        {"not a calendar day", "A 2026-01-01", "A 2026-02-30", false},
        {"opponent rank beyond any rank", "\n5 1 100 365", "\n5 1 2147483647 365", false},
        {"score beyond any score", "2 1 140 365 365", "2 1 140 365 4000000", false},
        {"missing player given up", "Marek Mazur", "Marek Mazurek", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Archive archive({{"A", date_from_ymd(2026, 1, 1)}, {"B", date_from_ymd(2026, 2, 1)}},
                        Settings{});
        archive.dir.write("Ranking.txt", "stary ranking\n");
        const std::string good = archive.dir.read("baza.stt");
        std::string damaged = good;
        const size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos);
        if (*c.to == '\0')
            damaged.resize(at);  // the file ends there
        else
            damaged.replace(at, std::string(c.from).size(), c.to);
        archive.dir.write("baza.stt", damaged);
        std::vector<std::string> before;
        for (const char* file : kFiles)
            before.push_back(archive.dir.read(file));

        if (c.decline) {
            archive.prompt.player_answers.push_back(test::skip_tournament());
            EXPECT_EQ(
                open_archive(archive.state, archive.dir.path(), archive.prompt, archive.clock),
                ArchiveOpen::declined);
        } else {
            EXPECT_THROW(
                open_archive(archive.state, archive.dir.path(), archive.prompt, archive.clock),
                FileFormatError);
        }
        EXPECT_TRUE(archive.state.archive_list.empty());
        const std::string notice = archive_not_whole_notice(archive.state);
        EXPECT_NE(notice.find("baza.stt"), std::string::npos) << notice;
        try {
            rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
            ADD_FAILURE() << "rebuilt from a list that is not the archive";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), notice);
        }
        for (size_t i = 0; i < std::size(kFiles); ++i)
            EXPECT_EQ(archive.dir.read(kFiles[i]), before[i]) << kFiles[i];
        EXPECT_FALSE(archive.dir.exists("kopia"));

        // Repaired, the archive opens whole and the rebuild goes on.
        archive.dir.write("baza.stt", good);
        ASSERT_EQ(open_archive(archive.state, archive.dir.path(), archive.prompt, archive.clock),
                  ArchiveOpen::opened);
        EXPECT_EQ(archive_not_whole_notice(archive.state), "");
        const RankingRebuildResult result =
            rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
        EXPECT_TRUE(result.failures.empty()) << result.failures.text();
        EXPECT_NE(archive.dir.read("Ranking.txt"), "stary ranking\n");
    }
}

// The backup holds copies of their own: the contents a symbolic link points
// to, and nothing that an edit of the original in place could change.
TEST(RankingRebuild, BackupHoldsCopiesOfTheirOwn) {
    Settings settings;
    Archive archive({{"A", date_from_ymd(2026, 1, 1)}}, settings);
    test::TempDir elsewhere;
    elsewhere.write("ranking.txt", "stary ranking\n");
    // Where no link can be made, the rest is checked on a plain file.
    const bool linked =
        test::make_symbolic_link(elsewhere / "ranking.txt", archive.dir / "Ranking.txt");
    if (!linked)
        archive.dir.write("Ranking.txt", "stary ranking\n");
    const std::string old_players = archive.dir.read("Zawodnicy.stt");

    const RankingRebuildResult result =
        rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
    const fs::path backup = archive.dir.path() / result.backup;
    EXPECT_FALSE(test::is_symbolic_link(backup / "Ranking.txt"));
    EXPECT_EQ(archive.dir.read((result.backup / "Ranking.txt").string()), "stary ranking\n");
    EXPECT_EQ(archive.dir.read((result.backup / "Zawodnicy.stt").string()), old_players);
    EXPECT_NE(archive.dir.read("Zawodnicy.stt"), old_players);
    EXPECT_EQ(fs::hard_link_count(backup / "Zawodnicy.stt"), 1u);
    EXPECT_EQ(fs::hard_link_count(backup / "baza.stt"), 1u);
    if (!linked)
        GTEST_SKIP() << "the copy of a link: " << test::kNoSymbolicLinks;
}

// A backup that cannot be made stops the rebuild with the four files as they
// were, no work file or journal left behind, and names what failed.
TEST(RankingRebuild, ABackupThatFailsChangesNothing) {
    struct Case {
        const char* what;
        std::function<bool(test::TempDir&)> spoil;  // false: this system cannot
        const char* named;
    };
    const std::vector<Case> cases = {
        {"an old file that cannot be read",
         [](test::TempDir& dir) {
             fs::remove(dir / "Ranking.txt");
             return fs::create_directory(dir / "Ranking.txt");
         },
         "Ranking.txt"},
        // Only the copy fails here: the save itself could replace the link.
        {"an old file that is not a plain file",
         [](test::TempDir& dir) {
             fs::remove(dir / "Ranking.txt");
             return test::make_symbolic_link("/dev/null", dir / "Ranking.txt");
         },
         "Ranking.txt"},
        {"no room for the backup folder",
         [](test::TempDir& dir) {
             dir.write("kopia", "nie folder\n");
             return true;
         },
         "kopia"},
    };
    bool links_missing = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoTournaments archive;
        if (!c.spoil(archive.dir)) {
            links_missing = true;
            continue;
        }
        std::map<std::string, std::string> before;
        for (const char* file : {"baza.stt", "Zawodnicy.stt", "Daty.stt"})
            before[file] = archive.dir.read(file);

        try {
            rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
            ADD_FAILURE() << "the rebuild went on without its backup";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        for (const auto& [file, content] : before)
            EXPECT_EQ(archive.dir.read(file), content) << file;
        EXPECT_TRUE(test::is_symbolic_link(archive.dir / "Ranking.txt") ||
                    fs::is_directory(archive.dir / "Ranking.txt") ||
                    archive.dir.read("Ranking.txt") == "stary ranking\n");
        for (const auto& entry : fs::recursive_directory_iterator(archive.dir.path())) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
            EXPECT_NE(entry.path().filename(), "Zapis.jrn");
        }
    }
    if (links_missing)
        GTEST_SKIP() << "the case of a link: " << test::kNoSymbolicLinks;
}

// A rebuild that ends without replacing the four files leaves them as they
// were, no work file or journal, and a backup whose copies are files of their
// own (not second names of the originals) holding the old bytes.
TEST(RankingRebuild, NotReplacingLeavesTheFilesAndABackupOfItsOwn) {
    struct Case {
        const char* what;
        std::function<void(TwoTournaments&)> spoil;
        bool throws;  // or reports the save's failure
    };
    const std::vector<Case> cases = {
        // baza.stt is written while its text is made.
        {"baza.stt cannot be written",
         [](TwoTournaments& archive) { fs::create_directory(archive.dir / "baza.tmp"); }, false},
        {"a tournament cannot be written to the archive",
         [](TwoTournaments& archive) { archive.state.archive_list.back()->name = "dwa slowa"; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoTournaments archive;
        c.spoil(archive);
        std::map<std::string, std::string> before;
        for (const char* file : kFiles)
            before[file] = archive.dir.read(file);

        fs::path backup;
        if (c.throws) {
            EXPECT_THROW(
                rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr), Error);
            backup = archive.dir / kBackupFolder / "2026-12-15_1424";
        } else {
            const RankingRebuildResult result =
                rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
            EXPECT_NE(result.failures.text().find("baza.stt"), std::string::npos)
                << result.failures.text();
            backup = archive.dir.path() / result.backup;
        }
        for (const auto& [file, content] : before) {
            EXPECT_EQ(archive.dir.read(file), content) << file;
            EXPECT_EQ(fs::hard_link_count(archive.dir / file), 1u) << file;
            ASSERT_TRUE(fs::exists(backup / file)) << file;
            EXPECT_EQ(fs::hard_link_count(backup / file), 1u) << file;
            std::ifstream in(backup / file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content) << file;
        }
        for (const auto& entry : fs::recursive_directory_iterator(archive.dir.path())) {
            if (entry.path().filename() != "baza.tmp") {
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
            }
            EXPECT_NE(entry.path().filename(), "Zapis.jrn");
        }
    }
}

// A file on another file system cannot be copied by the kernel here: it goes
// through the program's buffer, in several pieces, and arrives whole.
TEST(RankingRebuild, BackupCopiesAFileFromAnotherFileSystem) {
    const fs::path shared_memory = "/dev/shm";
    if (!fs::is_directory(shared_memory))
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string content;
    for (int i = 0; content.size() < 2'500'000; ++i)
        content += std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
    const fs::path elsewhere = shared_memory / ("selvano-ranking-" + std::to_string(::getpid()));
    { std::ofstream(elsewhere, std::ios::binary) << content; }
    Settings settings;
    Archive archive({{"A", date_from_ymd(2026, 1, 1)}}, settings);
    if (!test::make_symbolic_link(elsewhere, archive.dir / "Ranking.txt")) {
        fs::remove(elsewhere);
        GTEST_SKIP() << test::kNoSymbolicLinks;
    }

    const RankingRebuildResult result =
        rebuild_rankings(archive.state, archive.dir.path(), archive.clock, nullptr);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_TRUE(archive.dir.read((result.backup / "Ranking.txt").string()) == content);
    std::error_code ignored;
    fs::remove(elsewhere, ignored);
}

}  // namespace
}  // namespace selvano
