// The rebuild killed at any moment, in a child process: after the start-up
// recovery the four files it replaces are either all old or all new, each one
// whole. Killed before each disk step of its final save, and at random
// moments of the whole rebuild.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "archive_generator.h"
#include "core/file_commit.h"
#include "ranking/ranking_rebuild.h"
#include "register/register_files.h"
#include "storage/archive_list.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using Files = std::map<std::string, std::optional<std::string>>;

const char* const kFiles[] = {"baza.stt", "Zawodnicy.stt", "Daty.stt", "Ranking.txt"};

double now() {
    return date_from_ymd(2026, 12, 15) + 0.6;
}

// A register and an archive of 40 tournaments, as ending them left the files.
void prepare(const TempDir& dir) {
    AppState state;
    test::generate_archive(state, {40, 40, 16, 8, true, false}, 17);
    write_register(dir.path(), state.register_list);
    for (const auto& tournament : state.archive_list)
        append_to_archive(dir.path(), *tournament);
    dir.write("Ranking.txt", "stary ranking\n");
}

// The archive screen opened, one tournament deleted, the rankings rebuilt.
void rebuild(const TempDir& dir, const CommitHook& hook, const std::function<void()>& started) {
    FixedClock clock{now()};
    test::ScriptedPrompt prompt;
    AppState state;
    state.settings.RANK_DAYS = 365;
    if (open_archive(state, dir.path(), prompt, clock) != ArchiveOpen::opened)
        throw Error("archive not opened");
    delete_from_archive(state.archive_list, 3);
    if (started)
        started();
    const RankingRebuildResult result = rebuild_rankings(state, dir.path(), clock, nullptr, hook);
    if (!result.failures.empty())
        throw Error(result.failures.text());
}

Files snapshot(const TempDir& dir) {
    Files files;
    for (const char* name : kFiles)
        files[name] = dir.exists(name) ? std::optional<std::string>(dir.read(name)) : std::nullopt;
    return files;
}

struct Outcomes {
    Files old_files;
    Files new_files;
    int old_seen = 0;
    int new_seen = 0;

    void check(const TempDir& dir, const std::string& where) {
        complete_interrupted_commit(dir.path());
        const Files after = snapshot(dir);
        if (after == old_files) {
            ++old_seen;
        } else if (after == new_files) {
            ++new_seen;
        } else {
            ADD_FAILURE() << "a mix of old and new files after a kill " << where;
        }
        EXPECT_FALSE(dir.exists(kJournalFile)) << where;
        // Whatever the backup holds by then is an old file, whole.
        if (!dir.exists(kBackupFolder))
            return;
        for (const auto& folder : std::filesystem::directory_iterator(dir / kBackupFolder)) {
            for (const char* name : kFiles) {
                if (std::filesystem::exists(folder.path() / name)) {
                    EXPECT_EQ(dir.read((folder.path().lexically_relative(dir.path()) / name)
                                           .string()),
                              old_files.at(name))
                        << name << " in the backup " << where;
                }
            }
        }
    }
};

Outcomes outcomes() {
    Outcomes result;
    TempDir before;
    prepare(before);
    result.old_files = snapshot(before);
    TempDir after;
    prepare(after);
    rebuild(after, {}, {});
    result.new_files = snapshot(after);
    return result;
}

// Runs `work` in a child and waits for it; the child reports on `ready` once
// it starts the part to be killed. Returns the child's status.
int in_child(const std::function<void(int ready)>& work, const std::function<void(pid_t)>& parent) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        try {
            work(ready[1]);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    if (::read(ready[0], &go, 1) == 1)
        parent(child);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

void say_ready(int fd) {
    const char go = 'g';
    if (::write(fd, &go, 1) != 1)
        ::_exit(3);
}

bool killed_or_done(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(RankingRebuildCrash, KilledBeforeEachStepOfTheSave) {
    Outcomes seen = outcomes();
    ASSERT_NE(seen.old_files, seen.new_files);
    int steps = 0;
    {
        TempDir probe;
        prepare(probe);
        rebuild(probe, [&steps](CommitStep) { ++steps; }, {});
    }
    ASSERT_GT(steps, 8);  // four work files written and flushed, then renamed
    for (int n = 1; n <= steps; ++n) {
        TempDir dir;
        prepare(dir);
        const int status = in_child(
            [&](int ready) {
                say_ready(ready);
                rebuild(dir,
                        [n, count = 0](CommitStep) mutable {
                            if (++count == n)
                                ::raise(SIGKILL);
                        },
                        {});
            },
            [](pid_t) {});
        EXPECT_TRUE(WIFSIGNALED(status)) << "step " << n;
        seen.check(dir, "before step " + std::to_string(n));
    }
    EXPECT_GT(seen.old_seen, 0);
    EXPECT_GT(seen.new_seen, 0);
    std::cout << "[ crashes  ] rebuild (" << steps << " steps, each one): " << seen.old_seen
              << " all old, " << seen.new_seen << " all new\n";
}

TEST(RankingRebuildCrash, KilledAtRandomMoments) {
    Outcomes seen = outcomes();
    // The rebuild's own time, from the archive screen's list to the files.
    std::chrono::microseconds took{};
    {
        TempDir probe;
        prepare(probe);
        std::chrono::steady_clock::time_point start;
        rebuild(probe, {}, [&start] { start = std::chrono::steady_clock::now(); });
        took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
    }
    std::mt19937 random(20261215);
    // Up to twice the rebuild's time: a child runs slower, and some kills come too late.
    std::uniform_int_distribution<long> moment(0, took.count() * 2 + 50);
    for (int i = 0; i < 20; ++i) {
        TempDir dir;
        prepare(dir);
        const long wait = moment(random);
        const int status =
            in_child([&](int ready) { rebuild(dir, {}, [ready] { say_ready(ready); }); },
                     [wait](pid_t child) {
                         std::this_thread::sleep_for(std::chrono::microseconds(wait));
                         ::kill(child, SIGKILL);
                     });
        EXPECT_TRUE(killed_or_done(status)) << "status " << status;
        seen.check(dir, "after " + std::to_string(wait) + " microseconds");
    }
    std::cout << "[ crashes  ] rebuild (random moments): " << seen.old_seen << " all old, "
              << seen.new_seen << " all new\n";
}

}  // namespace
}  // namespace selvano
