// Renamed players in the tournament archive baza.stt.
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// Builds a player_ whose old and new names all pass through pl, with name_changed set so the
// archive update treats the player as renamed; the PlayerWithoutAChangedNameIsIgnored test shows a
// player without that flag is skipped.
player_ renamed(const std::string& old_first, const std::string& old_surname,
                const std::string& first, const std::string& surname) {
    player_ player;
    player.old_first_name = pl(old_first);
    player.old_surname = pl(old_surname);
    player.first_name = pl(first);
    player.surname = pl(surname);
    player.name_changed = true;
    return player;
}

// Only lines equal to the whole old name "Jan Kowal" change. "Jan Kowalski", "Jan Kowal 12" and "
// Jan Kowal" stay as they are. The CR LF line is matched and written back ending in LF. The last
// line, which has no line end, is matched and gains a "\n".
TEST(ArchiveNames, OnlyWholeLinesOfTheOldNameChange) {
    test::TempDir dir;
    // A 1000-character line just before the unterminated last line checks that a long line neither
    // breaks the scan nor gets rewritten.
    const std::string long_line(1000, 'k');
    dir.write("baza.stt", pl("Turniej_Jesienny\n2026-10-01\nJan Kowal\nKraków\nJan Kowalski\n"
                             "Jan Kowal 12\nJan Kowal\r\n Jan Kowal\n") +
                              long_line + "\nJan Kowal");
    update_name_in_archive(dir.path(), renamed("Jan", "Kowal", "Jan", "Kowalczyk"));
    EXPECT_SAME_TEXT(pl("Turniej_Jesienny\n2026-10-01\nJan Kowalczyk\nKraków\nJan Kowalski\n"
                        "Jan Kowal 12\nJan Kowalczyk\n Jan Kowal\n") +
                         long_line + "\nJan Kowalczyk\n",
                     dir.read("baza.stt"));
    // The temporary file baza.tmp must be gone after a successful replace.
    EXPECT_FALSE(dir.exists("baza.tmp"));
}

// Without baza.stt the update does nothing: neither the archive nor its temporary file appears.
TEST(ArchiveNames, MissingArchiveIsNotCreated) {
    test::TempDir dir;
    update_name_in_archive(dir.path(), renamed("Jan", "Kowal", "Jan", "Zet"));
    EXPECT_FALSE(dir.exists("baza.stt"));
    EXPECT_FALSE(dir.exists("baza.tmp"));
}

// Both renames are applied in one pass. Each line is matched against its original text only, so
// "Jan Kowal" becomes "Jan Nowak" and is not then taken on to "Jan Zet".
TEST(ArchiveNames, ANameGivenUpAndTakenIsRenamedOnce) {
    // Jan Kowal becomes Jan Nowak while Jan Nowak becomes Jan Zet: each archive
    // line follows its own player.
    test::TempDir dir;
    dir.write("baza.stt", "Jan Kowal\nJan Nowak\n");
    const player_ first = renamed("Jan", "Kowal", "Jan", "Nowak");
    const player_ second = renamed("Jan", "Nowak", "Jan", "Zet");
    update_names_in_archive(dir.path(), {&first, &second});
    EXPECT_SAME_TEXT("Jan Nowak\nJan Zet\n", dir.read("baza.stt"));
}

TEST(ArchiveNames, PlayerWithoutAChangedNameIsIgnored) {
    test::TempDir dir;
    dir.write("baza.stt", " \nJan Kowal\n");
    player_ unchanged;
    unchanged.first_name = "Jan";
    unchanged.surname = "Kowal";
    update_name_in_archive(dir.path(), unchanged);
    // Compared byte for byte, leading " \n" line included: nothing was rewritten.
    EXPECT_EQ(dir.read("baza.stt"), " \nJan Kowal\n");
}

// A folder named baza.tmp blocks the temporary file, so the update throws FileWriteError and
// leaves baza.stt untouched.
TEST(ArchiveNames, ArchiveThatCannotBeReplacedStaysIntact) {
    test::TempDir dir;
    dir.write("baza.stt", "Jan Kowal\n");
    std::filesystem::create_directory(dir / "baza.tmp");
    EXPECT_THROW(update_name_in_archive(dir.path(), renamed("Jan", "Kowal", "Jan", "Zet")),
                 FileWriteError);
    EXPECT_EQ(dir.read("baza.stt"), "Jan Kowal\n");
}

}  // namespace
}  // namespace selvano
