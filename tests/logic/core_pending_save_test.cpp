// A save whose journal is on disk but whose files are not all replaced yet
// (a rename failed) is finished before any of its files is read again: what a
// screen reads after it, and saves, can never undo it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/file_commit.h"
#include "core/file_read.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A hook whose n-th rename fails as the disk would.
CommitHook rename_fails_at(int n) {
    return [n, renames = 0](CommitStep step) mutable {
        if (step == CommitStep::rename && ++renames == n)
            throw FileWriteError("rename failed");
    };
}

TEST(PendingSave, IsFinishedBeforeItsFilesAreReadAgain) {
    TempDir dir;
    dir.write("Zawodnicy.stt", "old players\n");
    dir.write("Daty.stt", "old dates\n");
    {
        FileCommit files(dir.path(), rename_fails_at(2));
        files.stage(dir / "Zawodnicy.stt", "new players\n");
        files.stage(dir / "Daty.stt", "new dates\n");
        EXPECT_THROW(files.commit(), CommitPendingError);
    }
    ASSERT_TRUE(dir.exists("Zapis.jrn"));
    // The next screen reads both files and saves them as it read them (the
    // player database's OK without an edit).
    const std::optional<std::string> players = read_file(dir / "Zawodnicy.stt");
    const std::optional<std::string> dates = read_file(dir / "Daty.stt");
    ASSERT_TRUE(players && dates);
    EXPECT_EQ(*dates, "new dates\n");
    {
        FileCommit files(dir.path());
        files.stage(dir / "Zawodnicy.stt", *players);
        files.stage(dir / "Daty.stt", *dates);
        files.commit();
    }
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "new players\n");
    EXPECT_EQ(dir.read("Daty.stt"), "new dates\n");
    EXPECT_FALSE(dir.exists("Zapis.jrn"));
}

// A file of a tournament folder is read after the save that names it, too.
TEST(PendingSave, AFileOfATournamentFolderIsReadAfterTheSave) {
    TempDir dir;
    fs::create_directory(dir / "Liga");
    dir.write("Liga/Liga.stt", "old state\n");
    {
        FileCommit files(dir.path(), rename_fails_at(1));
        files.stage(dir / "Liga" / "Liga.stt", "new state\n");
        EXPECT_THROW(files.commit(), CommitPendingError);
    }
    EXPECT_EQ(read_file(dir / "Liga" / "Liga.stt"), "new state\n");
    EXPECT_FALSE(dir.exists("Zapis.jrn"));
}

// When the save still cannot be finished, a read of its files is refused:
// half of a save is never read as if it were whole.
TEST(PendingSave, AFileIsNotReadWhileTheSaveCannotBeFinished) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    {
        FileCommit files(dir.path(), rename_fails_at(1));
        files.stage(dir / "Daty.stt", "new dates\n");
        EXPECT_THROW(files.commit(), CommitPendingError);
    }
    dir.write("Daty.tmp", "changed since\n");  // no longer what the journal promised
    try {
        read_file(dir / "Daty.stt");
        FAIL() << "read";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Zapis.jrn"), std::string::npos) << error.what();
    }
    // Any other file is read as usual.
    dir.write("Config.stt", "settings\n");
    EXPECT_EQ(read_file(dir / "Config.stt"), "settings\n");
}

}  // namespace
}  // namespace selvano
