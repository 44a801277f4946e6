// The stagers of the tournament's files write into a multi-file save exactly
// what the single-file writes write.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "core/file_commit.h"
#include "round_test_support.h"
#include "storage/tournament_files.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Two players and a fixed date, so the single-file copy and the staged copy below are written from
// the same tournament with the same date value.
test::TournamentFixture two_players() {
    test::TournamentFixture f;
    f.add("Adam", "A");
    f.add("Bogdan", "B");
    f.tournament().date = 46000;
    return f;
}

TEST(StagedTournamentFiles, SameBytesAsTheSingleFileWrites) {
    test::TournamentFixture f = two_players();
    TempDir single;
    TempDir staged;
    // Both folders start with the same one-line archive, so the append is compared against an
    // archive that already holds an entry rather than against a new file.
    for (const TempDir* dir : {&single, &staged})
        dir->write("baza.stt", "an older entry\n");

    save_tournament(single.path(), f.tournament());
    append_to_archive(single.path(), f.tournament());
    {
        // The files are read only after commit() has run and the FileCommit has left its scope, so
        // the comparison sees what the commit left on disk.
        FileCommit files(staged.path());
        stage_tournament(files, f.tournament());
        stage_archive_append(files, f.tournament());
        files.commit();
    }
    EXPECT_EQ(staged.read("Liga/Liga.stt"), single.read("Liga/Liga.stt"));
    EXPECT_EQ(staged.read("baza.stt"), single.read("baza.stt"));

    std::vector<std::unique_ptr<tournament_>> archive;
    // write_archive takes a vector of owning pointers, so the fixture's tournament is moved out
    // here; nothing below uses f again.
    archive.push_back(std::move(f.state.current_tournament));
    write_archive(single.path(), archive);
    {
        FileCommit files(staged.path());
        stage_archive(files, archive);
        files.commit();
    }
    EXPECT_EQ(staged.read("baza.stt"), single.read("baza.stt"));
}

TEST(StagedTournamentFiles, AnArchiveThatCannotBeReadIsNotReplacedByOneEntry) {
    test::TournamentFixture f = two_players();
    TempDir dir;
    // A directory stands where the archive file belongs, so the old archive cannot be read;
    // staging must throw rather than go on as if the archive were empty, and the directory must
    // still be there afterwards.
    fs::create_directory(dir / "baza.stt");
    FileCommit files(dir.path());
    EXPECT_THROW(stage_archive_append(files, f.tournament()), FileReadError);
    EXPECT_TRUE(fs::is_directory(dir / "baza.stt"));
}

TEST(StagedTournamentFiles, ANameThatIsNoFolderIsRefused) {
    test::TournamentFixture f = two_players();
    // ".." is refused as a folder name for the tournament, so staging must throw FileWriteError.
    f.tournament().name = "..";
    TempDir dir;
    FileCommit files(dir.path());
    EXPECT_THROW(stage_tournament(files, f.tournament()), FileWriteError);
}

}  // namespace
}  // namespace selvano
