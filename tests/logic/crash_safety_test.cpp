// Every multi-file save is stopped by a kill before each of its disk steps
// (each write, flush, rename and removal), and once more during the recovery
// that follows; after the start-up recovery the files must be all old or all
// new, each whole, and no work file may be left. The ordinary run kills each
// save once at every step and at 20 random moments; with SELVANO_CRASH_FULL=1
// the recovery is killed too at every step of its own, and each save at 300
// random moments.
//
// A save may also fail without a crash (a file call fails, and the program
// goes on): then the next screen reads the save's files and saves them as it
// read them. A save whose journal was on disk must still end all new, one
// that failed before it all old. With SELVANO_CRASH_FULL=1 that next save is
// killed too at every step of its own.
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

#include "app/start_up.h"
#include "core/file_commit.h"
#include "core/file_read.h"
#include "faulty_files.h"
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
                // A read that failed leaves the register short; the screen stops there.
                if (reg.partial || reg.players.size() < 2)
                    throw Error("the register could not be read");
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

// The acceptance: the state file, both reports of the round, the web pages
// of the round, and the removal of the open round's file.
Operation acceptance() {
    return {"acceptance",
            {"Liga/Liga.stt", "Liga/Liga1.txt", "Liga/Liga1W.txt", "Liga/Liga.rnd",
             "Liga/www/runda-1-wyniki.html", "Liga/www/runda-1-klasyfikacja.html",
             "Liga/www/tabela.html", "Liga/www/index.html", "Liga/www/styl.css"},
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

bool has_work_file(const TempDir& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (entry.path().extension() == ".tmp")
            return true;
    }
    return false;
}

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
    if (has_work_file(dir))
        ++tally.stray_work_files;
}

void print(const Operation& op, const std::string& how, const Tally& tally) {
    std::cout << "[ crashes  ] " << op.name << " (" << how << "): " << tally.trials << " trials, "
              << tally.old_files << " all old, " << tally.new_files << " all new, " << tally.mixes
              << " mixed, " << tally.stray_work_files << " with a stray work file\n";
}

// The start of the program after a crash.
void start_program(const TempDir& dir, const std::string& where) {
    const StartUpNotice notice = start_up(dir.path());
    EXPECT_FALSE(notice.is_error) << where << ": " << notice.text;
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
    const std::string where =
        "at step " + std::to_string(n) + ", recovery step " + std::to_string(m);
    start_program(dir, where);
    check_outcome(op, dir, old_files, new_files, where, tally);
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
        EXPECT_EQ(tally.stray_work_files, 0);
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
            const std::string where = "at random " + std::to_string(i);
            start_program(dir, where);
            check_outcome(op, dir, old_files, new_files, where, tally);
        }
        EXPECT_EQ(tally.mixes, 0);
        EXPECT_EQ(tally.stray_work_files, 0);
        print(op, "random moments", tally);
    }
}

// The next screen's save: it reads the files of the save before it and saves
// them as it read them (the player database's OK without an edit).
void save_as_read(const TempDir& dir, const std::vector<std::string>& targets,
                  const CommitHook& hook) {
    std::vector<std::optional<std::string>> contents;
    for (const std::string& target : targets)
        contents.push_back(read_file(dir / target));
    FileCommit files(dir.path(), hook);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (contents[i])
            files.stage(dir / targets[i], *contents[i]);
        else
            files.stage_removal(dir / targets[i]);
    }
    files.commit();
}

// The save with its n-th file call failing (EIO); the program goes on.
// Returns what the files must end as: all new once the journal was on disk.
Files failed_save(const Operation& op, const TempDir& dir, int n, const Files& old_files,
                  const Files& new_files, const std::string& where) {
    test::FaultyFiles faults(n, EIO);
    {
        const FileOperationsOverride use(faults);
        try {
            op.run(dir.path(), {});
        } catch (const Error&) {
        }
    }
    if (dir.exists(kJournalFile))
        return new_files;  // certain: finished before its files are used again
    const Files now = snapshot(dir, op.targets);
    EXPECT_TRUE(now == old_files || now == new_files) << op.name << " " << where;
    return now;
}

TEST(CrashSafety, TheSaveAfterAFailedOneNeverUndoesIt) {
    const bool full = std::getenv("SELVANO_CRASH_FULL") != nullptr;
    for (const Operation& op : {register_with_archive(), acceptance(), ending_sized()}) {
        SCOPED_TRACE(op.name);
        TempDir before;
        op.prepare(before);
        const Files old_files = snapshot(before, op.targets);
        TempDir after;
        op.prepare(after);
        test::FaultyFiles counter(0, 0);
        {
            const FileOperationsOverride use(counter);
            op.run(after.path(), {});
        }
        const Files new_files = snapshot(after, op.targets);
        ASSERT_GT(counter.calls(), 5);

        Tally tally;
        int pending = 0;
        for (int n = 1; n <= counter.calls(); ++n) {
            // The next save's own steps, each of them killed in full runs.
            int next_steps = 0;
            if (full) {
                TempDir probe;
                op.prepare(probe);
                failed_save(op, probe, n, old_files, new_files, "probe");
                next_steps = steps_of(
                    [&](const CommitHook& hook) { save_as_read(probe, op.targets, hook); });
            }
            for (int m = 0; m <= next_steps; ++m) {
                const std::string where = "call " + std::to_string(n) +
                                          " failing, next save killed at " + std::to_string(m);
                TempDir dir;
                op.prepare(dir);
                const Files expected = failed_save(op, dir, n, old_files, new_files, where);
                if (m == 0 && dir.exists(kJournalFile))
                    ++pending;
                if (m == 0) {
                    EXPECT_NO_THROW(save_as_read(dir, op.targets, {})) << where;
                } else {
                    killed_in_child([&] { save_as_read(dir, op.targets, kill_at(m)); });
                }
                start_program(dir, where);
                const Files outcome = snapshot(dir, op.targets);
                ++tally.trials;
                if (outcome != expected) {
                    ++tally.mixes;
                    ADD_FAILURE() << op.name << ": " << where << " undid or mixed the save";
                } else if (outcome == new_files) {
                    ++tally.new_files;
                } else {
                    ++tally.old_files;
                }
                EXPECT_FALSE(dir.exists(kJournalFile)) << where;
                if (has_work_file(dir))
                    ++tally.stray_work_files;
            }
        }
        EXPECT_EQ(tally.mixes, 0);
        EXPECT_EQ(tally.stray_work_files, 0);
        EXPECT_GT(pending, 0);
        print(op,
              std::to_string(counter.calls()) + " file calls failing, " + std::to_string(pending) +
                  " of them with the save pending",
              tally);
    }
}

}  // namespace
}  // namespace selvano
