#include <gtest/gtest.h>

#include "app/start_up.h"
#include "core/commit_journal.h"
#include "core/cp1250.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;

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

TEST(StartUp, NothingToSayWithoutAJournal) {
    TempDir dir;
    EXPECT_EQ(start_up(dir.path()).text, "");
    EXPECT_FALSE(start_up(dir.path()).is_error);
}

}  // namespace
}  // namespace selvano
