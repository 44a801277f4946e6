#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/commit_journal.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "core/file_system.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileCommit, ReplacesEveryTargetAndLeavesNoWorkFile) {
    TempDir dir;
    dir.write("Zawodnicy.stt", "old players\n");
    dir.write("baza.stt", "old archive\n");
    dir.write("stale.rnd", "kept round\n");
    {
        FileCommit files(dir.path());
        files.stage(dir / "Zawodnicy.stt", "new players\n");
        files.stage(dir / "baza.stt", "first try\n");
        files.stage(dir / "baza.stt", "old archive\nappended\n");    // staged again: the last wins
        files.stage(dir.path() / "Liga" / "Liga1.txt", "report\n");  // its folder is made
        files.stage_removal(dir / "stale.rnd");
        files.stage_removal(dir / "never-there.rnd");
        // Nothing is replaced before the commit.
        EXPECT_EQ(dir.read("Zawodnicy.stt"), "old players\n");
        files.commit();
    }
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "new players\n");
    EXPECT_EQ(dir.read("baza.stt"), "old archive\nappended\n");
    EXPECT_EQ(dir.read("Liga/Liga1.txt"), "report\n");
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<std::string>{"Liga", "Liga/Liga1.txt", "Zawodnicy.stt", "baza.stt"}));
}

TEST(FileCommit, LeavingWithoutCommitChangesNothing) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    try {
        FileCommit files(dir.path());
        files.stage(dir / "Daty.stt", "new dates\n");
        files.stage(dir / "Zawodnicy.stt", "new players\n");
        throw Error("preparing the next file failed");
    } catch (const Error&) {
    }
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"Daty.stt"}));
    EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
}

TEST(FileCommit, WorkFilesOfTwoTargetsNeverMeet) {
    // "A1.txt" and "A1.stt" would both be written through "A1.tmp".
    TempDir dir;
    FileCommit files(dir.path());
    files.stage(dir / "A1.txt", "report\n");
    files.stage(dir / "A1.stt", "state\n");
    files.commit();
    EXPECT_EQ(dir.read("A1.txt"), "report\n");
    EXPECT_EQ(dir.read("A1.stt"), "state\n");
}

// Two threads making contents at once, each of them halfway while the other
// is: the work files must still be two ("A1.txt" and "A1.stt" would share
// "A1.tmp"), the hook sees one step at a time, and a making that fails leaves
// its target free to be staged again.
// Two threads meet here, each waiting for the other. Not std::barrier: the
// MinGW-w64 library of GCC 12 sometimes loses its wake-up (the Windows build
// then hung in this test under Wine).
class Meeting {
  public:
    void arrive_and_wait() {
        std::unique_lock lock(mutex_);
        const int round = round_;
        if (++arrived_ == 2) {
            arrived_ = 0;
            ++round_;
            met_.notify_all();
            return;
        }
        met_.wait(lock, [&] { return round_ != round; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable met_;
    int arrived_ = 0;
    int round_ = 0;
};

TEST(FileCommit, TwoThreadsStageSideBySide) {
    TempDir dir;
    dir.write("A1.stt", "old state\n");
    int steps = 0;  // counted without a lock: the save calls the hook one step at a time
    FileCommit files(dir.path(), [&steps](CommitStep) { ++steps; });
    Meeting both_halfway;
    const auto stage_in_halves = [&](const char* name, const std::string& text, bool fails) {
        files.stage_made(dir / name, [&](const FileCommit::PutPiece& put) {
            put(text.substr(0, text.size() / 2));
            both_halfway.arrive_and_wait();
            if (fails)
                throw Error("cannot be made");
            put(text.substr(text.size() / 2));
        });
    };
    const std::string report(300 * 1024, 'r');
    const std::string state = "new state " + std::string(300 * 1024, 's');
    std::thread other([&] { stage_in_halves("A1.txt", report, false); });
    stage_in_halves("A1.stt", state, false);
    other.join();

    std::thread failing([&] { EXPECT_THROW(stage_in_halves("B.txt", "lost", true), Error); });
    stage_in_halves("C.txt", "kept\n", false);
    failing.join();
    files.stage(dir / "B.txt", "staged again\n");
    files.commit();

    EXPECT_EQ(dir.read("A1.txt"), report);
    EXPECT_EQ(dir.read("A1.stt"), state);
    EXPECT_EQ(dir.read("B.txt"), "staged again\n");
    EXPECT_EQ(dir.read("C.txt"), "kept\n");
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<std::string>{"A1.stt", "A1.txt", "B.txt", "C.txt"}));
    EXPECT_GT(steps, 0);
}
TEST(FileCommit, RefusesTargetsOutsideTheDataDirectory) {
    TempDir dir;
    fs::create_directory(dir / "data");
    FileCommit files(dir / "data");
    for (const fs::path& target :
         {dir / "outside.stt", dir / "data" / ".." / "outside.stt", dir / "data"}) {
        SCOPED_TRACE(target.string());
        EXPECT_THROW(files.stage(target, "x"), FileWriteError);
        EXPECT_THROW(files.stage_removal(target), FileWriteError);
    }
    EXPECT_FALSE(dir.exists("outside.stt"));
}

TEST(FileCommit, AFolderInATargetsPlaceIsRefusedWhenStaged) {
    TempDir dir;
    fs::create_directory(dir / "Ranking.txt");
    FileCommit files(dir.path());
    EXPECT_THROW(files.stage(dir / "Ranking.txt", "ranking\n"), FileWriteError);
    EXPECT_FALSE(dir.exists("Ranking.tmp"));
}

TEST(FileCommit, AWorkFileThatCannotBeWrittenStopsBeforeAnyTargetChanges) {
    TempDir dir;
    dir.write("Zawodnicy.stt", "old players\n");
    dir.write("Daty.stt", "old dates\n");
    fs::create_directory(dir / "Daty.tmp");
    FileCommit files(dir.path());
    files.stage(dir / "Zawodnicy.stt", "new players\n");
    try {
        files.stage(dir / "Daty.stt", "new dates\n");
        FAIL() << "staged";
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("Daty.stt"), std::string::npos) << error.what();
    }
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "old players\n");
    EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
}

// A work file of this save that is gone when its turn to be renamed comes
// (taken by another program, or never where the save looked for it) fails the
// save: the target keeps its old content and the message says so.
TEST(FileCommit, AWorkFileGoneBeforeItsRenameIsNotASave) {
    TempDir dir;
    dir.write("Zawodnicy.stt", "old players\n");
    dir.write("Daty.stt", "old dates\n");
    bool first = true;
    FileCommit files(dir.path(), [&](CommitStep step) {
        if (step == CommitStep::rename && std::exchange(first, false))
            fs::remove(dir / "Daty.tmp");
    });
    files.stage(dir / "Zawodnicy.stt", "new players\n");
    files.stage(dir / "Daty.stt", "new dates\n");
    try {
        files.commit();
        FAIL() << "the save passed for done";
    } catch (const CommitPendingError& error) {
        EXPECT_NE(std::string(error.what()).find("Daty.tmp"), std::string::npos) << error.what();
    }
    EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
}

JournalEntry replaced(const std::string& target, const std::string& work,
                      const std::string& content) {
    return {target, work, content.size(), content_checksum(content)};
}

// Stages what `stage` gives and commits, with the power cut just before the
// first rename; true when the save stopped there.
bool stopped_before_renames(TempDir& dir, const std::function<void(FileCommit&)>& stage) {
    try {
        FileCommit files(dir.path(), [](CommitStep step) {
            if (step == CommitStep::rename)
                throw std::runtime_error("power cut");
        });
        stage(files);
        files.commit();
    } catch (const std::runtime_error&) {
        return true;
    }
    return false;
}

// A content given in pieces is written as the one text they make, and its
// journal entry is the one that text would have: a recovery that checks the
// work file against the journal renames it.
TEST(FileCommit, PiecesAreWrittenAsTheTextTheyMake) {
    const std::string big(100 * 1024, 'b');  // more than the write buffer holds
    std::vector<std::string> small;
    for (int i = 0; i < 3000; ++i)
        small.push_back(std::to_string(i) + " 2026-12-15\n");
    struct Case {
        const char* what;
        std::vector<std::string_view> pieces;
    };
    std::vector<std::string_view> many(small.begin(), small.end());
    std::vector<std::string_view> mixed = {"head\n", big, "", "mid\n", big, "tail\n"};
    mixed.insert(mixed.begin() + 2, many.begin(), many.end());
    const Case cases[] = {
        {"one piece", {"whole\n"}},
        {"empty pieces", {"", "", ""}},
        {"many small pieces", many},
        {"small and large pieces", mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string joined;
        for (const std::string_view piece : c.pieces)
            joined.append(piece);
        EXPECT_EQ(content_checksum(c.pieces), content_checksum(joined));

        TempDir dir;
        dir.write("Daty.stt", "old dates\n");
        ASSERT_TRUE(stopped_before_renames(dir, [&](FileCommit& files) {
            files.stage(dir / "Daty.stt", c.pieces);
            EXPECT_EQ(dir.read("Daty.tmp"), joined);
        }));
        EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
        complete_interrupted_commit(dir.path());
        EXPECT_EQ(dir.read("Daty.stt"), joined);
    }
}

// A large content in pieces, staged once or staged again: the journal must
// carry the checksum of the bytes the work file holds, and the recovery
// renames only a work file that matches it.
TEST(FileCommit, LargeContentIsStagedWithTheChecksumOfItsBytes) {
    const auto large = [](char fill) {
        std::string text(9 * 1024 * 1024 + 17, fill);
        for (size_t i = 0; i < text.size(); i += 97)
            text[i] = '\n';
        return text;
    };
    struct Case {
        const char* what;
        bool stage_again;
    };
    for (const Case c : {Case{"staged once", false}, Case{"staged again", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Daty.stt", "old dates\n");
        std::string expected;
        ASSERT_TRUE(stopped_before_renames(dir, [&](FileCommit& files) {
            const std::string head = large('a');
            const std::string tail = large('c');
            expected = head + "\n" + tail;
            files.stage(dir / "Daty.stt", std::vector<std::string_view>{head, "\n", tail});
            if (c.stage_again) {
                expected = large('b');
                files.stage(dir / "Daty.stt", expected);
            }
            files.stage(dir / "Zawodnicy.stt", "players\n");
        }));
        EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
        complete_interrupted_commit(dir.path());
        EXPECT_EQ(dir.read("Daty.stt"), expected);
        EXPECT_EQ(dir.read("Zawodnicy.stt"), "players\n");
    }
}

// A content made while it is written reaches its work file whole, with the
// checksum the recovery expects; one whose making fails leaves no work file
// and the rest of the save goes on.
TEST(FileCommit, MadeContentIsWrittenAsItIsMade) {
    const std::string big(200 * 1024, 'b');
    const std::vector<std::string> pieces = {"head\n", "", big, "tail\n"};
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    TempDir dir;
    dir.write("baza.stt", "old archive\n");
    ASSERT_TRUE(stopped_before_renames(dir, [&](FileCommit& files) {
        files.stage_made(dir / "baza.stt", [&](const FileCommit::PutPiece& put) {
            for (const std::string& piece : pieces)
                put(piece);
        });
        EXPECT_EQ(dir.read("baza.tmp"), joined);
    }));
    EXPECT_EQ(dir.read("baza.stt"), "old archive\n");
    complete_interrupted_commit(dir.path());
    EXPECT_EQ(dir.read("baza.stt"), joined);

    TempDir failing;
    failing.write("baza.stt", "old archive\n");
    FileCommit files(failing.path());
    files.stage(failing / "Zawodnicy.stt", "players\n");
    EXPECT_THROW(files.stage_made(failing / "baza.stt",
                                  [&](const FileCommit::PutPiece& put) {
                                      put(big);
                                      throw Error("a tournament cannot be written");
                                  }),
                 Error);
    EXPECT_FALSE(failing.exists("baza.tmp"));
    files.commit();
    EXPECT_EQ(failing.read("baza.stt"), "old archive\n");
    EXPECT_EQ(failing.read("Zawodnicy.stt"), "players\n");
    EXPECT_EQ(files_in(failing.path()), (std::vector<std::string>{"Zawodnicy.stt", "baza.stt"}));
}

size_t open_descriptors() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// The large old files a save replaces are let go after the save, in a thread
// of their own: none of them may stay open, save after save.
TEST(FileCommit, ReplacedFilesAreLetGo) {
    if (!fs::is_directory("/proc/self/fd"))
        GTEST_SKIP() << "no /proc/self/fd";
    TempDir dir;
    const std::string large(2 * 1024 * 1024, 'd');
    dir.write("Daty.stt", large);
    dir.write("baza.stt", large);
    const size_t before = open_descriptors();
    for (int save = 0; save < 20; ++save) {
        FileCommit files(dir.path());
        files.stage(dir / "Daty.stt", large + std::to_string(save));
        files.stage(dir / "baza.stt", large);
        files.commit();
    }
    EXPECT_EQ(dir.read("Daty.stt"), large + "19");
    size_t now = open_descriptors();
    for (int wait = 0; wait < 200 && now > before; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = open_descriptors();
    }
    EXPECT_EQ(now, before);
}

TEST(FileCommit, LeavingBeforeTheCommitChangesNothing) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    try {
        FileCommit files(dir.path());
        files.stage(dir / "Daty.stt", "new dates\n");
        throw Error("preparing the next file failed");
    } catch (const Error&) {
    }
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"Daty.stt"});
    EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
}

TEST(CommitJournal, ReadsBackWhatItWrote) {
    const std::vector<JournalEntry> entries = {
        replaced("Zawodnicy.stt", "Zawodnicy.tmp", "players\n"),
        replaced("Liga ze spacją/Liga ze spacją.stt", "Liga ze spacją/Liga ze spacją.tmp", ""),
        {"Liga/Liga.rnd", "", 0, ""},
    };
    const ParsedJournal parsed = parse_journal(journal_text(entries));
    ASSERT_TRUE(parsed.complete);
    ASSERT_EQ(parsed.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(parsed.entries[i].target, entries[i].target);
        EXPECT_EQ(parsed.entries[i].work, entries[i].work);
        EXPECT_EQ(parsed.entries[i].size, entries[i].size);
        EXPECT_EQ(parsed.entries[i].checksum, entries[i].checksum);
    }
}

TEST(CommitJournal, AJournalCutShortOrDamagedIsNotComplete) {
    const std::string text = journal_text({replaced("Daty.stt", "Daty.tmp", "dates\n"),
                                           replaced("baza.stt", "baza.tmp", "archive\n")});
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(parse_journal(text.substr(0, length)).complete) << "cut at " << length;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string damaged = text;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x04);
        EXPECT_FALSE(parse_journal(damaged).complete) << "byte " << i;
    }
    EXPECT_FALSE(parse_journal(text + "x").complete);
}

TEST(CommitJournal, PathsThatLeaveTheDataDirectoryAreRefused) {
    const char* targets[] = {"../Daty.stt", "/etc/passwd", "Liga/../../x", "./Daty.stt"};
    for (const char* target : targets) {
        const ParsedJournal parsed =
            parse_journal(journal_text({replaced(target, "Daty.tmp", "")}));
        EXPECT_FALSE(parsed.complete) << target;
        EXPECT_TRUE(parsed.entries.empty()) << target;
    }
    // A work file is always a ".tmp" file: recovery never renames anything else.
    EXPECT_FALSE(parse_journal(journal_text({replaced("Daty.stt", "Zawodnicy.stt", "")})).complete);
}

// A save that stopped after its journal was flushed, with the first
// `renamed` of its work files already over their targets.
void interrupted_save(const TempDir& dir, size_t renamed) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Zawodnicy.stt", "new players\n"},
        {"Daty.stt", "new dates\n"},
        {"baza.stt", "new archive\n"}};
    std::vector<JournalEntry> entries;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [target, content] = files[i];
        const std::string work = fs::path(target).replace_extension(".tmp").string();
        entries.push_back(replaced(target, work, content));
        dir.write(i < renamed ? target : work, content);
    }
    dir.write("Zapis.jrn", journal_text(entries));
}

TEST(CompleteInterruptedCommit, FinishesTheRenamesStillToDoAndSaysWhich) {
    for (size_t renamed = 0; renamed <= 3; ++renamed) {
        SCOPED_TRACE(renamed);
        TempDir dir;
        dir.write("Zawodnicy.stt", "old players\n");
        dir.write("Daty.stt", "old dates\n");
        interrupted_save(dir, renamed);
        const CommitRecovery recovery = complete_interrupted_commit(dir.path());
        EXPECT_EQ(dir.read("Zawodnicy.stt"), "new players\n");
        EXPECT_EQ(dir.read("Daty.stt"), "new dates\n");
        EXPECT_EQ(dir.read("baza.stt"), "new archive\n");
        EXPECT_EQ(files_in(dir.path()),
                  (std::vector<std::string>{"Daty.stt", "Zawodnicy.stt", "baza.stt"}));
        EXPECT_EQ(recovery.completed.size(), 3 - renamed);
        if (renamed == 1) {
            EXPECT_EQ(recovery_notice(recovery),
                      pl("Dokończono zapis przerwany przez awarię: Daty.stt, baza.stt."));
        }
        if (renamed == 3) {
            EXPECT_EQ(recovery_notice(recovery), "");
        }
        // Doing it again finds nothing to do.
        EXPECT_TRUE(complete_interrupted_commit(dir.path()).completed.empty());
    }
}

// The digests are pinned: a journal left by a crash is read by whatever
// version of the program starts next.
TEST(CommitJournal, ChecksumsAreTheStandardDigests) {
    EXPECT_EQ(content_checksum(""), "99aa06d3014798d86001c324468d497f");  // XXH3, 128 bits
    EXPECT_EQ(content_checksum("", ChecksumKind::blake2b), "cae66941d9efbd404e4d88758ea67670");
    EXPECT_EQ(content_checksum(std::vector<std::string_view>{"Daty", "", ".stt"}),
              content_checksum("Daty.stt"));
}

// A journal an earlier version wrote (BLAKE2b checksums) is still completed,
// and its work files are checked with the checksum it names.
TEST(CompleteInterruptedCommit, AJournalOfAnEarlierVersionIsCompleted) {
    const auto blake2b_entry = [](const char* target, const char* work,
                                  const std::string& content) {
        return JournalEntry{target, work, content.size(),
                            content_checksum(content, ChecksumKind::blake2b)};
    };
    for (const bool matches : {true, false}) {
        SCOPED_TRACE(matches ? "work file as promised" : "work file changed");
        TempDir dir;
        dir.write("Daty.stt", "old dates\n");
        dir.write("Daty.tmp", matches ? "new dates\n" : "new dateS\n");
        const std::string journal = journal_text(
            {blake2b_entry("Daty.stt", "Daty.tmp", "new dates\n")}, ChecksumKind::blake2b);
        ASSERT_EQ(journal.substr(0, 16), "Selvano zapis 1\n");
        dir.write("Zapis.jrn", journal);
        if (matches) {
            EXPECT_EQ(complete_interrupted_commit(dir.path()).completed,
                      std::vector<std::string>{"Daty.stt"});
            EXPECT_EQ(dir.read("Daty.stt"), "new dates\n");
            EXPECT_FALSE(dir.exists("Zapis.jrn"));
        } else {
            EXPECT_THROW(complete_interrupted_commit(dir.path()), FileWriteError);
            EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
        }
    }
}

TEST(CompleteInterruptedCommit, AJournalCutShortIsDroppedWithItsWorkFiles) {
    TempDir dir;
    dir.write("Zawodnicy.stt", "old players\n");
    interrupted_save(dir, 0);
    const std::string journal = dir.read("Zapis.jrn");
    dir.write("Zapis.jrn", journal.substr(0, journal.size() - 5));
    const CommitRecovery recovery = complete_interrupted_commit(dir.path());
    EXPECT_TRUE(recovery.discarded);
    EXPECT_EQ(recovery_notice(recovery), "");
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"Zawodnicy.stt"}));
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "old players\n");
}

TEST(CompleteInterruptedCommit, AWorkFileThatDoesNotMatchIsNeverRenamed) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    interrupted_save(dir, 1);
    dir.write("Daty.tmp", "new dat");  // not what the journal describes
    EXPECT_THROW(complete_interrupted_commit(dir.path()), FileWriteError);
    EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
    EXPECT_TRUE(dir.exists("Zapis.jrn"));
    // Nor does a new save go ahead over it.
    EXPECT_THROW(FileCommit files(dir.path()), FileWriteError);
}

TEST(CompleteInterruptedCommit, ANewSaveFinishesTheOldOneFirst) {
    TempDir dir;
    interrupted_save(dir, 1);
    {
        FileCommit files(dir.path());
        EXPECT_EQ(dir.read("baza.stt"), "new archive\n");
        files.stage(dir / "Daty.stt", "newer dates\n");
        files.commit();
    }
    EXPECT_EQ(dir.read("Daty.stt"), "newer dates\n");
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "new players\n");
    EXPECT_FALSE(dir.exists("Zapis.jrn"));
}

// A journal the start cannot finish stops every later save: the message
// sends the director to Zapis.jrn by name.
TEST(CompleteInterruptedCommit, AJournalThatCannotBeFinishedNamesItself) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
    };
    const Case cases[] = {
        {"the journal is a folder",
         [](const TempDir& dir) { fs::create_directory(dir / "Zapis.jrn"); }},
        {"its target is a folder",
         [](const TempDir& dir) {
             fs::create_directory(dir / "Ranking.txt");
             dir.write("Ranking.tmp", "ranking\n");
             dir.write("Zapis.jrn",
                       journal_text({replaced("Ranking.txt", "Ranking.tmp", "ranking\n")}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.prepare(dir);
        for (int save = 0; save < 2; ++save) {
            try {
                FileCommit files(dir.path());
                FAIL() << "a save went ahead";
            } catch (const FileWriteError& error) {
                const std::string text = cp1250_to_utf8(error.what());
                EXPECT_NE(text.find("Zapis.jrn"), std::string::npos) << text;
                EXPECT_NE(text.find("sprawdzić"), std::string::npos) << text;
            }
        }
        EXPECT_TRUE(fs::exists(dir / "Zapis.jrn"));
    }
}

// The folders are flushed after every rename: when a flush fails then, the
// files are already new and the message says so, and calls a folder a folder.
class FolderFlushFails final : public FileOperations {
  public:
    bool armed = false;
    std::uint64_t folder = 0;  // the one whose flush fails
    int fsync(int fd) override {
        platform::FileInfo status;
        if (armed && platform::file_info(fd, status) == 0 && status.file == folder) {
            errno = EIO;
            return -1;
        }
        return FileOperations::fsync(fd);
    }
};

TEST(FileCommit, AFolderFlushAfterTheRenamesSaysTheFilesAreNew) {
    struct Case {
        const char* what;
        const char* target;
        const char* failing;  // the folder whose flush fails
        const char* folder;   // as the message names it
    };
    const Case cases[] = {
        {"the data folder", "Daty.stt", ".", "folderu danych"},
        {"a tournament folder", "Liga/Liga.stt", "Liga", "folderu Liga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir / "Liga");
        dir.write(c.target, "old\n");
        FolderFlushFails faults;
        platform::FileInfo status;
        ASSERT_EQ(platform::file_info_followed(dir / c.failing, status), 0);
        faults.folder = status.file;
        const FileOperationsOverride use(faults);
        FileCommit files(dir.path(), [&faults](CommitStep step) {
            if (step == CommitStep::rename)
                faults.armed = true;
        });
        files.stage(dir / c.target, "new\n");
        try {
            files.commit();
            FAIL() << "no failure reported";
        } catch (const FileWriteError& error) {
            const std::string text = cp1250_to_utf8(error.what());
            EXPECT_NE(text.find("Zastąpiono pliki"), std::string::npos) << text;
            EXPECT_NE(text.find(c.folder), std::string::npos) << text;
            EXPECT_EQ(text.find("Nie zastąpiono"), std::string::npos) << text;
            EXPECT_EQ(text.find("pliku Liga "), std::string::npos) << text;
        }
        EXPECT_EQ(dir.read(c.target), "new\n");
    }
}

TEST(CompleteInterruptedCommit, NothingToDoWithoutAJournal) {
    TempDir dir;
    dir.write("Daty.tmp", "a work file of a single-file write");
    const CommitRecovery recovery = complete_interrupted_commit(dir.path());
    EXPECT_TRUE(recovery.completed.empty());
    EXPECT_FALSE(recovery.discarded);
    EXPECT_TRUE(dir.exists("Daty.tmp"));
}

}  // namespace
}  // namespace selvano
