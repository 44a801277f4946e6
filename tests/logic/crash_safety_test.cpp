// Every multi-file save is stopped by a kill before each of its disk steps
// (each write, flush, rename and removal), and once more during the recovery
// that follows; after the start-up recovery the files must be all old or all
// new, each whole. The ordinary run kills each save once at every step and
// at 20 random moments; with SELVANO_CRASH_FULL=1 the recovery is killed too
// at every step of its own, and each save at 300 random moments.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/file_commit.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "round/acceptance.h"
#include "round_test_support.h"
#include "storage/open_round_file.h"
#include "storage/tournament_files.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using Files = std::map<std::string, std::optional<std::string>>;

struct Operation {
    const char* name;
    std::vector<std::string> targets;
    std::function<void(const TempDir&)> prepare;  // the old files
    std::function<void(const fs::path&, const CommitHook&)> run;
};

Files snapshot(const TempDir& dir, const std::vector<std::string>& targets) {
    Files files;
    for (const std::string& target : targets) {
        files[target] =
            dir.exists(target) ? std::optional<std::string>(dir.read(target)) : std::nullopt;
    }
    return files;
}

// A hook that kills the process before its n-th step.
CommitHook kill_at(int n) {
    return [n, count = 0](CommitStep) mutable {
        if (++count == n)
            ::raise(SIGKILL);
    };
}

// Runs `work` in a child; true when the child was killed, false when it ran
// to the end. A child that failed otherwise fails the test.
bool killed_in_child(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return false;
}

// The register write of the player database's OK: both register files and
// the archive's names, with one player renamed and one given new scalps.
Operation register_with_archive() {
    return {"register and archive names",
            {"Zawodnicy.stt", "Daty.stt", "baza.stt"},
            [](const TempDir& dir) {
                dir.write("Zawodnicy.stt", test::register_data("screen_Zawodnicy.stt"));
                dir.write("Daty.stt", test::register_data("screen_Daty.stt"));
                dir.write("baza.stt", test::register_data("screen_baza.stt"));
            },
            [](const fs::path& dir, const CommitHook& hook) {
                Register reg;
                FixedClock clock{test::test_now()};
                load_register(dir, Settings{}, clock, reg);
                player_& renamed = *reg.players.front();
                renamed.old_first_name = renamed.first_name;
                renamed.old_surname = renamed.surname;
                renamed.name_changed = true;
                renamed.surname = "Kowalczyk";
                player_& scored = *reg.players.back();
                append_scalp(scored, 130, date_from_ymd(2026, 12, 15));
                ++scored.stored_games;
                scored.new_games = 1;
                FileCommit files(dir, hook);
                stage_register(files, reg);
                stage_names_in_archive(files, {&renamed});
                files.commit();
            }};
}

test::TournamentFixture scored_round() {
    test::TournamentFixture f;
    f.add("Adam", "A");
    f.add("Bogdan", "B");
    f.add("Cezary", "C");
    f.state.pair_array = {1, 2, 3};
    f.state.score_array = {310, 290, kNoScore};
    f.state.round_open = true;
    return f;
}

// The acceptance: the state file, both reports of the round, and the removal
// of the open round's file.
Operation acceptance() {
    return {"acceptance",
            {"Liga/Liga.stt", "Liga/Liga1.txt", "Liga/Liga1W.txt", "Liga/Liga.rnd"},
            [](const TempDir& dir) {
                test::TournamentFixture f = scored_round();
                save_tournament(dir.path(), f.tournament());
                keep_open_round(f.state, dir.path());
            },
            [](const fs::path& dir, const CommitHook& hook) {
                test::TournamentFixture f = scored_round();
                const AcceptanceResult result = accept_round(
                    f.state, dir,
                    [](FileCommit& files, const AppState& state) {
                        stage_tournament(files, *state.current_tournament);
                    },
                    hook);
                if (!result.failures.empty())
                    throw Error(result.failures.text());
            }};
}

// A save the size of an ending: state file, archive with one more entry,
// both register files, the ranking list, a final report, the open round gone.
Operation ending_sized() {
    return {"six files and a removal",
            {"Liga/Liga.stt", "baza.stt", "Zawodnicy.stt", "Daty.stt", "Ranking.txt",
             "Liga/LigaH.txt", "Liga/Liga.rnd"},
            [](const TempDir& dir) {
                fs::create_directory(dir / "Liga");
                for (const char* name : {"Liga/Liga.stt", "baza.stt", "Zawodnicy.stt", "Daty.stt",
                                         "Ranking.txt", "Liga/Liga.rnd"}) {
                    dir.write(name, std::string("old ") + name + "\n");
                }
            },
            [](const fs::path& dir, const CommitHook& hook) {
                FileCommit files(dir, hook);
                for (const char* name : {"Liga/Liga.stt", "Zawodnicy.stt", "Daty.stt",
                                         "Ranking.txt", "Liga/LigaH.txt"}) {
                    files.stage(dir / name, std::string(4096, 'n') + name);
                }
                files.stage(dir / "baza.stt", "old baza.stt\nappended entry\n");
                files.stage_removal(dir / "Liga" / "Liga.rnd");
                files.commit();
            }};
}

struct Tally {
    int trials = 0;
    int old_files = 0;
    int new_files = 0;
    int mixes = 0;
    int stray_work_files = 0;  // trials that left a work file of a save cut before its journal
};

void check_outcome(const Operation& op, const TempDir& dir, const Files& old_files,
                   const Files& new_files, const std::string& where, Tally& tally) {
    ++tally.trials;
    const Files after = snapshot(dir, op.targets);
    if (after == old_files) {
        ++tally.old_files;
    } else if (after == new_files) {
        ++tally.new_files;
    } else {
        ++tally.mixes;
        ADD_FAILURE() << op.name << ": a mix after a kill " << where;
    }
    EXPECT_FALSE(dir.exists(kJournalFile)) << op.name << " " << where;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (entry.path().extension() == ".tmp") {
            ++tally.stray_work_files;
            break;
        }
    }
}

void print(const Operation& op, const std::string& how, const Tally& tally) {
    std::cout << "[ crashes  ] " << op.name << " (" << how << "): " << tally.trials << " trials, "
              << tally.old_files << " all old, " << tally.new_files << " all new, " << tally.mixes
              << " mixed, " << tally.stray_work_files << " with a stray work file\n";
}

// One trial: the save killed at step n, then (when m > 0) the recovery killed
// at its step m, then the recovery of the next start.
void trial(const Operation& op, const Files& old_files, const Files& new_files, int n, int m,
           Tally& tally) {
    TempDir dir;
    op.prepare(dir);
    killed_in_child([&] { op.run(dir.path(), kill_at(n)); });
    if (m > 0)
        killed_in_child([&] { complete_interrupted_commit(dir.path(), kill_at(m)); });
    complete_interrupted_commit(dir.path());
    check_outcome(op, dir, old_files, new_files,
                  "at step " + std::to_string(n) + ", recovery step " + std::to_string(m), tally);
}

int steps_of(const std::function<void(const CommitHook&)>& work) {
    int steps = 0;
    work([&steps](CommitStep) { ++steps; });
    return steps;
}

TEST(CrashSafety, EveryKillLeavesAllOldOrAllNew) {
    const bool full = std::getenv("SELVANO_CRASH_FULL") != nullptr;
    for (const Operation& op : {register_with_archive(), acceptance(), ending_sized()}) {
        SCOPED_TRACE(op.name);
        TempDir before;
        op.prepare(before);
        const Files old_files = snapshot(before, op.targets);
        TempDir after;
        op.prepare(after);
        const int steps = steps_of([&](const CommitHook& hook) { op.run(after.path(), hook); });
        const Files new_files = snapshot(after, op.targets);
        ASSERT_NE(old_files, new_files);
        ASSERT_GT(steps, 5);

        Tally tally;
        for (int n = 1; n <= steps; ++n) {
            trial(op, old_files, new_files, n, 0, tally);
            if (!full)
                continue;
            // The recovery after this kill, killed in turn at each of its steps.
            TempDir probe;
            op.prepare(probe);
            killed_in_child([&] { op.run(probe.path(), kill_at(n)); });
            const int recovery_steps = steps_of(
                [&](const CommitHook& hook) { complete_interrupted_commit(probe.path(), hook); });
            for (int m = 1; m <= recovery_steps; ++m)
                trial(op, old_files, new_files, n, m, tally);
        }
        EXPECT_EQ(tally.mixes, 0);
        EXPECT_GT(tally.old_files, 0);
        EXPECT_GT(tally.new_files, 0);
        print(op, std::to_string(steps) + " steps, each one", tally);
    }
}

// SIGKILL from outside at a random moment of the save, as a power switch or
// the task manager would: the moments are not chosen by the save's steps.
TEST(CrashSafety, RandomKillsLeaveAllOldOrAllNew) {
    const bool full = std::getenv("SELVANO_CRASH_FULL") != nullptr;
    const int per_operation = full ? 300 : 20;
    std::mt19937 random(20261215);
    for (const Operation& op : {register_with_archive(), acceptance(), ending_sized()}) {
        SCOPED_TRACE(op.name);
        TempDir before;
        op.prepare(before);
        const Files old_files = snapshot(before, op.targets);
        TempDir after;
        op.prepare(after);
        const auto start = std::chrono::steady_clock::now();
        op.run(after.path(), {});
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        const Files new_files = snapshot(after, op.targets);
        // Up to three times the save's own time: a child runs slower than the parent,
        // and some kills must come too late.
        std::uniform_int_distribution<long> moment(0, took.count() * 3 + 50);

        Tally tally;
        for (int i = 0; i < per_operation; ++i) {
            TempDir dir;
            op.prepare(dir);
            // The child says when it starts the save, so the moment counts from there.
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                const char go = 'g';
                if (::write(ready[1], &go, 1) != 1)
                    ::_exit(3);
                try {
                    op.run(dir.path(), {});
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(0);
            }
            ::close(ready[1]);
            char go = 0;
            EXPECT_EQ(::read(ready[0], &go, 1), 1);
            ::close(ready[0]);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
            complete_interrupted_commit(dir.path());
            check_outcome(op, dir, old_files, new_files, "at random " + std::to_string(i), tally);
        }
        EXPECT_EQ(tally.mixes, 0);
        print(op, "random moments", tally);
    }
}

}  // namespace
}  // namespace selvano
