#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "core/commit_journal.h"
#include "core/cp1250.h"
#include "symbolic_link.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(StartUp, FinishesAnInterruptedSaveAndSaysSoOnce) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    dir.write("Daty.tmp", "new dates\n");
    dir.write("Zapis.jrn",
              journal_text({{"Zawodnicy.stt", "Zawodnicy.tmp", 0, content_checksum("")},
                            {"Daty.stt", "Daty.tmp", 10, content_checksum("new dates\n")}}));
    const StartUpNotice first = start_up(dir.path());
    EXPECT_FALSE(first.is_error);
    // Zawodnicy.stt was renamed before the crash; only Daty.stt was left to do.
    EXPECT_EQ(first.text, pl("Dokończono zapis przerwany przez awarię: Daty.stt."));
    EXPECT_EQ(dir.read("Daty.stt"), "new dates\n");
    EXPECT_EQ(start_up(dir.path()).text, "");
}

TEST(StartUp, AJournalThatCannotBeFinishedIsAnError) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    dir.write("Daty.tmp", "something else\n");
    dir.write("Zapis.jrn",
              journal_text({{"Daty.stt", "Daty.tmp", 10, content_checksum("new dates\n")}}));
    const StartUpNotice notice = start_up(dir.path());
    EXPECT_TRUE(notice.is_error);
    EXPECT_NE(cp1250_to_utf8(notice.text).find("Nie udało się dokończyć zapisu"),
              std::string::npos);
    EXPECT_NE(notice.text.find("Daty.tmp"), std::string::npos) << notice.text;
    EXPECT_EQ(dir.read("Daty.stt"), "old dates\n");
}

// Work files of saves killed before their journal was written (tens of
// megabytes for a rebuild) are removed; those a journal still needs, files
// reached through a link and the rebuild's backups are left alone.
TEST(StartUp, RemovesWorkFilesNoJournalNames) {
    TempDir dir;
    TempDir elsewhere;
    fs::create_directories(dir / "Liga");
    fs::create_directories(dir / "kopia" / "2026-12-15_1432");
    dir.write("Daty.stt", "dates\n");
    for (const char* stray : {"Daty.tmp", "baza.tmp", "Config.tmp", "Liga/Liga.tmp",
                              "Liga/Liga.rnd.tmp", "Liga/Liga1.tmp"}) {
        dir.write(stray, "stray\n");
    }
    dir.write("kopia/2026-12-15_1432/baza.tmp", "a backup's copy\n");
    elsewhere.write("x.tmp", "outside the data folder\n");
    if (!test::make_symbolic_link(elsewhere.path(), dir / "Link") ||
        !test::make_symbolic_link(elsewhere / "x.tmp", dir / "y.tmp")) {
        GTEST_SKIP() << test::kNoSymbolicLinks;
    }

    EXPECT_FALSE(start_up(dir.path()).is_error);
    for (const char* gone : {"Daty.tmp", "baza.tmp", "Config.tmp", "Liga/Liga.tmp",
                             "Liga/Liga.rnd.tmp", "Liga/Liga1.tmp"}) {
        EXPECT_FALSE(dir.exists(gone)) << gone;
    }
    EXPECT_EQ(dir.read("Daty.stt"), "dates\n");
    EXPECT_TRUE(dir.exists("kopia/2026-12-15_1432/baza.tmp"));
    EXPECT_TRUE(elsewhere.exists("x.tmp"));
    EXPECT_TRUE(test::is_symbolic_link(dir / "y.tmp"));
}

TEST(StartUp, KeepsTheWorkFilesOfAJournalThatCannotBeFinished) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    dir.write("Daty.tmp", "something else\n");
    dir.write("Zawodnicy.tmp", "stray\n");
    dir.write("Zapis.jrn",
              journal_text({{"Daty.stt", "Daty.tmp", 10, content_checksum("new dates\n")}}));
    EXPECT_TRUE(start_up(dir.path()).is_error);
    EXPECT_EQ(dir.read("Daty.tmp"), "something else\n");
    EXPECT_TRUE(dir.exists("Zapis.jrn"));
}

// The end with ranking writes its final reports and Ranking.txt after the
// four files of its journal: when the start finishes that journal, the
// director is told that the reports lag behind and how to write them.
TEST(StartUp, AnInterruptedEndSaysHowToWriteItsReports) {
    TempDir dir;
    fs::create_directories(dir / "Liga");
    std::vector<JournalEntry> entries;
    for (const char* target : {"Liga/Liga.stt", "baza.stt", "Zawodnicy.stt", "Daty.stt"}) {
        const std::string work = fs::path(target).replace_extension(".tmp").string();
        dir.write(work, std::string("new ") + target);
        entries.push_back({target, work, std::string("new ").size() + std::string(target).size(),
                           content_checksum(std::string("new ") + target)});
    }
    dir.write("Zapis.jrn", journal_text(entries));
    const StartUpNotice notice = start_up(dir.path());
    EXPECT_FALSE(notice.is_error);
    const std::string text = cp1250_to_utf8(notice.text);
    EXPECT_NE(text.find("Dokończono zapis"), std::string::npos) << text;
    for (const char* named : {"Liga/Liga.txt", "Liga/LigaHH.txt", "Ranking.txt", "bez rankingu",
                              "Aktualizuj Rankingi"}) {
        EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
    }

    // Any other save that is finished says nothing of the kind.
    TempDir other;
    other.write("Daty.tmp", "new dates\n");
    other.write("Zapis.jrn",
                journal_text({{"Daty.stt", "Daty.tmp", 10, content_checksum("new dates\n")}}));
    EXPECT_EQ(cp1250_to_utf8(start_up(other.path()).text).find("Ranking.txt"), std::string::npos);
}

TEST(StartUp, NothingToSayWithoutAJournal) {
    TempDir dir;
    EXPECT_EQ(start_up(dir.path()).text, "");
    EXPECT_FALSE(start_up(dir.path()).is_error);
}

}  // namespace
}  // namespace selvano
