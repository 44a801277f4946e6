// Writing the register files: Zawodnicy.stt whole, the merge rewrite of
// Daty.stt, the appending of new players, and what is refused or kept intact.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/file_commit.h"
#include "core/file_system.h"
#include "core/text_format.h"
#include "register/dates_image.h"
#include "register/record_text.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::register_data;
using test::test_now;

// Builds a player whose names and town go through pl, as every expected text here does, and
// appends it to the register. Other fields keep their defaults, and the expected texts show such a
// player written with rating 100.00 and 0 entries.
player_& add_player(Register& reg, const std::string& first, const std::string& surname,
                    const std::string& town) {
    // The player lives on the heap behind unique_ptr, so the returned reference and the pointers
    // the tests take stay valid when later additions make the vector grow.
    auto player = std::make_unique<player_>();
    player->first_name = pl(first);
    player->surname = pl(surname);
    player->town = pl(town);
    reg.players.push_back(std::move(player));
    return *reg.players.back();
}

// A record's rating is written as printf's "%.2f" writes it: the exact value
// of the float rounded, halves to even, the sign of a negative kept.
TEST(RecordHeader, RatingIsWrittenAsPrintfWritesIt) {
    // Each value tests one rounding case. 0.125f and 0.375f are exact halves and must give 0.12
    // and 0.38. 2.675f is held just below 2.675, so it gives 2.67. -0.004f must give -0.00. 1e30f
    // and 3.4e38f need every integer digit.
    const float ratings[] = {100.0f,  0.125f,   0.375f,   2.675f, 99.995f, 1234.565f,
                             -0.004f, -12.345f, 0.0f,     -0.0f,  1e30f,   3.4e38f,
                             1e-9f,   0.005f,   150.255f, 7.8125f};
    player_ player;
    player.first_name = "Jan";
    player.surname = "Kowal";
    player.town = "Kraków";
    for (const float rating : ratings) {
        std::string line;
        // The 7 is the entry count that ends the header line, after the rating.
        append_record_header(line, player, rating, 7);
        // The program's printf helper, which writes in the C locale on every desktop.
        const std::string expected =
            strprintf("Jan Kowal Kraków %.2f 7\n", static_cast<double>(rating));
        // Streaming the rating names the value that failed.
        EXPECT_EQ(line, expected) << rating;
    }
}

// Copies what a rename does. The first rename stores the name the player was loaded under and sets
// name_changed. A later rename changes only the current name, so old_first_name and old_surname
// still name the record in Daty.stt.
void rename(player_& player, const std::string& first, const std::string& surname) {
    if (!player.name_changed) {
        player.old_first_name = player.first_name;
        player.old_surname = player.surname;
        player.name_changed = true;
    }
    player.first_name = pl(first);
    player.surname = pl(surname);
}

// Each test gets an empty temporary folder, a clock fixed at test_now, and a register that load
// fills from that folder.
class RegisterWriteTest : public ::testing::Test {
  protected:
    // RANK_DAYS sets how many days back a dated entry still counts toward games. With the fixed
    // clock, 30 drops an entry of 2026-11-01, which is 44 days earlier.
    RegisterLoad load(int rank_days) {
        Settings settings;
        settings.RANK_DAYS = rank_days;
        return load_register(dir.path(), settings, clock, reg);
    }
    std::string file(const std::string& name) const { return dir.read(name); }

    test::TempDir dir;
    FixedClock clock{test_now()};
    Register reg;
};

TEST_F(RegisterWriteTest, MergeRewriteFollowsTheRegister) {
    // Only Daty.stt is given, so the load builds the whole register from it.
    dir.write("Daty.stt", register_data("merge_Daty.stt"));
    load(30);
    ASSERT_EQ(reg.players.size(), 3u);
    ASSERT_EQ(reg.players[0]->games, 2);  // 2026-11-01 has expired

    // Removes the middle record, so the rewrite must drop its history.
    reg.players.erase(reg.players.begin() + 1);  // Anna Nowak deleted
    rename(*reg.players[0], "Jan", "Kowalczyk");
    // Gives the player two new games the way the other tests do: two scalps dated today,
    // stored_games and new_games both raised by two, and a new rating.
    player_& piotr = *reg.players[1];  // two scalps of a ranked tournament
    append_scalp(piotr, 130, date_from_ymd(2026, 12, 15));
    append_scalp(piotr, 90, date_from_ymd(2026, 12, 15));
    piotr.stored_games += 2;
    piotr.new_games = 2;
    piotr.rank = 110.0f;
    // This player is appended last and is absent from the old file, so the merge must add a record
    // for it.
    add_player(reg, "Zofia", "Abacka", "Wrocław");

    // Writes both files. The golden files hold the expected bytes.
    write_register(dir.path(), reg);
    EXPECT_SAME_TEXT(register_data("merge_expected_Zawodnicy.stt"), file("Zawodnicy.stt"));
    EXPECT_SAME_TEXT(register_data("merge_expected_Daty.stt"), file("Daty.stt"));
    // The write leaves none of its work files behind.
    EXPECT_FALSE(dir.exists("Daty.tmp"));
    EXPECT_FALSE(dir.exists("Zawodnicy.tmp"));
}

TEST_F(RegisterWriteTest, WithoutDatyEveryPlayerIsANewRecord) {
    player_& jan = add_player(reg, "Jan", "Kowalski", "Kraków");
    // 125.5 shows as 125.50 in both files.
    jan.rank = 125.5f;
    append_scalp(jan, 150, date_from_ymd(2026, 3, 7));
    append_scalp(jan, 101, date_from_ymd(2026, 11, 30));
    jan.stored_games = 2;
    add_player(reg, "Ewa", "Żak", "Łódź");
    write_register(dir.path(), reg);
    EXPECT_SAME_TEXT(pl("Jan Kowalski Kraków 125.50 2\n150 2026-03-07\n101 2026-11-30\n\n"
                        "Ewa Żak Łódź 100.00 0\n\n"),
                     file("Daty.stt"));
    // In Zawodnicy.stt each record is its header plus one line of scalps, each scalp followed by a
    // blank, so Ewa's line is empty. Daty.stt writes one scalp and date per line and closes each
    // record with an empty line.
    EXPECT_SAME_TEXT(pl("Jan Kowalski Kraków 125.50 2\n150 101 \nEwa Żak Łódź 100.00 0\n\n"),
                     file("Zawodnicy.stt"));
}

TEST_F(RegisterWriteTest, WrittenRegisterLoadsBackTheSame) {
    player_& jan = add_player(reg, "Jan", "Kowalski", "Kraków");
    jan.rank = 101.37f;
    for (int i = 0; i < 5; ++i)
        append_scalp(jan, 90 + i, date_from_ymd(2026, 12, 1 + i));
    jan.stored_games = 5;
    add_player(reg, "Ewa", "Żak", "Łódź");
    write_register(dir.path(), reg);

    // Loaded with RANK_DAYS 0 and with 365, the written files must give the same players, rating,
    // counts and scalps. Only the 365-day load is asked for the dates.
    for (int days : {0, 365}) {
        Register again;
        Settings settings;
        settings.RANK_DAYS = days;
        load_register(dir.path(), settings, clock, again);
        ASSERT_EQ(again.players.size(), 2u) << days;
        const player_& back = *again.players[0];
        EXPECT_EQ(back.surname, "Kowalski");
        // The rating comes back from its two-decimal text, so it is compared within float
        // tolerance.
        EXPECT_FLOAT_EQ(back.rank, 101.37f);
        ASSERT_EQ(back.games, 5);
        EXPECT_EQ(back.stored_games, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(back.scalps[static_cast<size_t>(i)], 90 + i);
        if (days > 0) {
            EXPECT_EQ(back.dates[4], date_from_ymd(2026, 12, 5));
        }
        // The second player's Polish letters survive the round trip.
        EXPECT_EQ(again.players[1]->surname, pl("Żak"));
    }
}

TEST_F(RegisterWriteTest, PlayersOfTheSameNameKeepTheirOwnHistories) {
    // Two records with the same first name and surname, told apart only by town and history.
    const std::string daty =
        pl("Jan Kowalski Kraków 110.00 1\n110 2026-12-01\n\n"
           "Jan Kowalski Gdańsk 90.00 2\n80 2026-12-02\n100 2026-12-03\n\n");
    dir.write("Daty.stt", daty);
    load(365);
    ASSERT_EQ(reg.players.size(), 2u);
    // Written back with no edit, each player must keep its own entries, and the file comes back
    // byte for byte.
    write_register(dir.path(), reg);
    EXPECT_SAME_TEXT(daty, file("Daty.stt"));
}

TEST_F(RegisterWriteTest, NewPlayerWithARenamedPlayersOldNameStartsEmpty) {
    dir.write("Daty.stt", pl("Jan Kowal Kraków 110.00 1\n110 2026-12-01\n\n"));
    load(365);
    // A new Jan Kowal sorts before the renamed player, who is now Jan Zet.
    add_player(reg, "Jan", "Kowal", "Opole");
    // Puts the new player first, so the renamed player is now second.
    std::swap(reg.players[0], reg.players[1]);
    rename(*reg.players[1], "Jan", "Zet");
    write_register(dir.path(), reg);
    // The record found under the old name goes to the renamed player and is written first, as the
    // old file had it. The new player holds that name and stands first in the register, yet it is
    // written after that record with no entries.
    EXPECT_SAME_TEXT(pl("Jan Zet Kraków 110.00 1\n110 2026-12-01\n\n"
                        "Jan Kowal Opole 100.00 0\n\n"),
                     file("Daty.stt"));
}

TEST_F(RegisterWriteTest, PlayerRenamedTwiceKeepsTheRecordUnderTheNewestName) {
    dir.write("Daty.stt", pl("Jan Kowal Kraków 110.00 1\n110 2026-12-01\n\n"));
    load(365);
    rename(*reg.players[0], "Jan", "Kowalczyk");
    rename(*reg.players[0], "Janusz", "Kowalczyk");
    // After two renames this is still the loaded name, so the write can find the record.
    EXPECT_EQ(reg.players[0]->old_surname, "Kowal");
    write_register(dir.path(), reg);
    EXPECT_SAME_TEXT(pl("Janusz Kowalczyk Kraków 110.00 1\n110 2026-12-01\n\n"), file("Daty.stt"));
}

TEST_F(RegisterWriteTest, HeaderCountsTheEntriesActuallyWritten) {
    struct Case {
        const char* what;
        int stored_games;
        int new_games;
        const char* expected;
    };
    // The record holds 1 entry; memory holds the scalps 110 and 70 (the last one new).
    const Case cases[] = {
        {"one new scalp", 2, 1, "Jan Kowal Kraków 100.00 2\n110 2026-12-01\n70 2026-12-15\n\n"},
        {"counts agree", 1, 0, "Jan Kowal Kraków 100.00 1\n110 2026-12-01\n\n"},
        {"stored count ahead, nothing new", 2, 0, "Jan Kowal Kraków 100.00 1\n110 2026-12-01\n\n"},
        {"more new than held", 5, 9,
         "Jan Kowal Kraków 100.00 3\n110 2026-12-01\n110 2026-12-01\n70 2026-12-15\n\n"},
    };
    // The file record holds 110, and memory ends with 70. The written count is the record's
    // entries plus the last new_games scalps in memory, capped at the scalps held. That gives
    // 1+1=2 in the first case, and 1+0=1 in the second and third whatever stored_games says. When
    // nine are claimed it gives 1+2=3, so 110 appears twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restored before each case, since the previous write rewrote it.
        dir.write("Daty.stt", pl("Jan Kowal Kraków 100.00 1\n110 2026-12-01\n\n"));
        load(365);
        player_& jan = *reg.players[0];
        // Memory now holds 110 from the file and 70 added after the load.
        append_scalp(jan, 70, date_from_ymd(2026, 12, 15));
        jan.stored_games = c.stored_games;
        jan.new_games = c.new_games;
        write_register(dir.path(), reg);
        EXPECT_SAME_TEXT(pl(c.expected), file("Daty.stt"));
    }
}

// Old records are copied without being written anew; a record whose player
// gained games, was renamed, re-rated or deleted must not come out as it was.
TEST_F(RegisterWriteTest, ChangedRecordsAreNeverCopiedStale) {
    // The exact bytes of each record. The expected texts are built from these pieces.
    const std::string adam = "Adam Nowak Poznań 99.00 2\n99 2026-12-01\n101 2026-12-02\n\n";
    const std::string jan =
        "Jan Kowal Kraków 110.00 3\n110 2026-11-20\n120 2026-11-21\n130 2026-11-22\n\n";
    const std::string ewa = "Ewa Żak Łódź 100.00 1\n80 2026-12-03\n\n";
    const std::string jan_entries = "110 2026-11-20\n120 2026-11-21\n130 2026-11-22\n";
    // Appends scalps dated today and raises both counts by their number, so the write must add
    // them to the record.
    auto new_games = [](player_& player, std::initializer_list<int> scalps) {
        for (int scalp : scalps)
            append_scalp(player, scalp, date_from_ymd(2026, 12, 15));
        player.stored_games += static_cast<int>(scalps.size());
        player.new_games = static_cast<int>(scalps.size());
    };
    struct Case {
        const char* what;
        std::function<void(Register&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing changed", [](Register&) {}, adam + jan + ewa},
        {"new games",
         [&](Register& r) {
             // Jan gains two games and a new rating. The header must show 115.00 and 5, with the
             // old three entries followed by the two new ones.
             new_games(*r.players[1], {140, 150});
             r.players[1]->rank = 115.0f;
         },
         adam + "Jan Kowal Kraków 115.00 5\n" + jan_entries + "140 2026-12-15\n150 2026-12-15\n\n" +
             ewa},
        {"new games of the last record", [&](Register& r) { new_games(*r.players[2], {90}); },
         adam + jan + "Ewa Żak Łódź 100.00 2\n80 2026-12-03\n90 2026-12-15\n\n"},
        {"rename", [](Register& r) { rename(*r.players[1], "Janusz", "Kowalczyk"); },
         adam + "Janusz Kowalczyk Kraków 110.00 3\n" + jan_entries + "\n" + ewa},
        {"new rating and town",
         [](Register& r) {
             // No new games, yet the header differs, so the old record must not be copied.
             r.players[1]->rank = 104.5f;
             r.players[1]->town = pl("Gdańsk");
         },
         adam + "Jan Kowal Gdańsk 104.50 3\n" + jan_entries + "\n" + ewa},
        {"deletion", [](Register& r) { r.players.erase(r.players.begin() + 1); }, adam + ewa},
        {"deletion of the first record", [](Register& r) { r.players.erase(r.players.begin()); },
         jan + ewa},
    };
    // The write merges from what the load kept of the file, or from the file
    // read again when nothing was kept; both give the same bytes, whether the
    // load took the histories (RANK_DAYS 365) or only counted them (0).
    for (const int rank_days : {365, 0})
        for (const bool kept : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (kept ? ", kept by the load" : ", read again") +
                             ", RANK_DAYS " + std::to_string(rank_days));
                // Zawodnicy.stt lists the same three players with no scalps, so the histories in
                // the expected text can come only from Daty.stt.
                dir.write("Zawodnicy.stt",
                          pl("Adam Nowak Poznań 99.00 0\n\nJan Kowal Kraków 110.00 0\n\n"
                             "Ewa Żak Łódź 100.00 0\n\n"));
                dir.write("Daty.stt", pl(adam + jan + ewa));
                load(rank_days);
                ASSERT_EQ(reg.players.size(), 3u);
                // The load must keep an image of Daty.stt. Resetting it makes the write read the
                // file again.
                ASSERT_NE(reg.dates_image, nullptr);
                if (!kept)
                    reg.dates_image.reset();
                c.change(reg);
                write_register(dir.path(), reg);
                EXPECT_SAME_TEXT(pl(c.expected), file("Daty.stt"));
            }
        }
}

// What the load kept of Daty.stt stands for the file only while the file is
// the one that was read: a file replaced or changed since is read again.
TEST_F(RegisterWriteTest, DatyChangedSinceTheLoadIsReadAgain) {
    const std::string adam = "Adam Nowak Poznań 99.00 2\n99 2026-12-01\n101 2026-12-02\n\n";
    const std::string jan = "Jan Kowal Kraków 110.00 1\n110 2026-11-20\n\n";
    const std::string jan_later = "Jan Kowal Kraków 110.00 2\n110 2026-11-20\n117 2026-12-10\n\n";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"replaced by another file",
         [&] {
             // Replaced through a rename, so the path now names another file.
             dir.write("Daty.tmp", pl(adam + jan_later));
             std::filesystem::rename(dir.path() / "Daty.tmp", dir.path() / "Daty.stt");
         }},
        {"rewritten in place", [&] { dir.write("Daty.stt", pl(adam + jan_later)); }},
        {"deleted", [&] { std::filesystem::remove(dir.path() / "Daty.stt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Daty.stt", pl(adam + jan));
        load(365);
        ASSERT_NE(reg.dates_image, nullptr);
        c.change();
        write_register(dir.path(), reg);
        // With the file gone, each player is written from memory as a new record, which here gives
        // the loaded text again. In the other cases the write must take the later file, with its
        // entry 117, and not the image the load kept.
        const std::string expected =
            std::string(c.what) == "deleted"
                ? "Adam Nowak Poznań 99.00 2\n99 2026-12-01\n101 2026-12-02\n\n" +
                      std::string("Jan Kowal Kraków 110.00 1\n110 2026-11-20\n\n")
                : adam + jan_later;
        EXPECT_SAME_TEXT(pl(expected), file("Daty.stt"));
    }
}

// An old record the program did not write itself (edited by hand, other line
// ends) is written anew in the program's layout, never copied as it stands.
TEST_F(RegisterWriteTest, EntriesInOtherLayoutsAreWrittenAnew) {
    struct Case {
        const char* what;
        std::string old_record;
        std::string entries;  // as written back
    };
    // The last case is already in the written layout. Even the text after its last date is kept as
    // it stands.
    const Case cases[] = {
        {"sign", "2\n+5 2026-12-01\n6 2026-12-02\n", "5 2026-12-01\n6 2026-12-02\n"},
        {"leading zeros", "2\n5 2026-12-01\n007 2026-12-02\n", "5 2026-12-01\n7 2026-12-02\n"},
        {"minus zero", "1\n-0 2026-12-01\n", "0 2026-12-01\n"},
        {"tab", "2\n5\t2026-12-01\n6 2026-12-02\n", "5 2026-12-01\n6 2026-12-02\n"},
        {"two blanks", "2\n5  2026-12-01\n6 2026-12-02\n", "5 2026-12-01\n6 2026-12-02\n"},
        {"blank line between", "2\n5 2026-12-01\n\n6 2026-12-02\n", "5 2026-12-01\n6 2026-12-02\n"},
        {"CR LF", "2\r\n5 2026-12-01\r\n6 2026-12-02\r\n\r", "5 2026-12-01\n6 2026-12-02\n"},
        {"one line", "3 5 2026-12-01 6 2026-12-02 -7 2026-12-03\n",
         "5 2026-12-01\n6 2026-12-02\n-7 2026-12-03\n"},
        {"odd entry among written ones", "3\n5 2026-12-01\n+6 2026-12-02\n7 2026-12-03\n",
         "5 2026-12-01\n6 2026-12-02\n7 2026-12-03\n"},
        {"written layout", "3\n-15 2026-12-01\n2147483647 2026-12-02\n0 2026-12-03junk\n",
         "-15 2026-12-01\n2147483647 2026-12-02\n0 2026-12-03junk\n"},
    };
    const std::string ewa = "Ewa Żak Łódź 100.00 1\n80 2026-12-03\n\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Jan's record gets each old layout. Ewa's record after it is in the written layout.
        dir.write("Daty.stt", pl("Jan Kowal Kraków 110.00 " + c.old_record + "\n" + ewa));
        const RegisterLoad result = load(365);
        // Every layout must load without an error.
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(reg.players.size(), 2u);
        write_register(dir.path(), reg);
        const std::string count = c.old_record.substr(0, 1);  // every case holds 1 to 9
        // The count stays, the entries come back one per line as number, blank and date, and Ewa's
        // record is unchanged.
        EXPECT_SAME_TEXT(pl("Jan Kowal Kraków 110.00 " + count + "\n" + c.entries + "\n" + ewa),
                         file("Daty.stt"));
    }
}

TEST_F(RegisterWriteTest, PartialRegisterIsNeverWritten) {
    // Jan's rating 1x0 cannot be read, so the load stops at his record.
    const std::string zawodnicy =
        pl("Adam Nowak Poznań 99.00 0\n\nJan Kowalski Kraków 1x0 0\n\n"
           "Ewa Żak Łódź 100.00 0\n\n");
    const std::string daty =
        pl("Adam Nowak Poznań 99.00 0\n\nJan Kowalski Kraków 100.00 0\n\n"
           "Ewa Żak Łódź 100.00 3\n1 2026-01-01\n2 2026-01-02\n3 2026-01-03\n\n");
    dir.write("Zawodnicy.stt", zawodnicy);
    dir.write("Daty.stt", daty);
    load(0);
    ASSERT_TRUE(reg.partial);
    // Only Adam, read before the bad record, is kept.
    ASSERT_EQ(reg.players.size(), 1u);
    try {
        write_register(dir.path(), reg);
        FAIL() << "a partial register was written";
    } catch (const RegisterPartialError& error) {
        // The message is in code page 1250, so it is turned into UTF-8 before the Polish word is
        // searched for.
        const std::string message = cp1250_to_utf8(error.what());
        EXPECT_NE(message.find("naprawić"), std::string::npos) << message;
        EXPECT_NE(message.find("Zawodnicy.stt"), std::string::npos) << message;
        EXPECT_NE(message.find("1x0"), std::string::npos) << message;  // the load error
    }
    // An append is refused in the same way.
    const player_* added = &add_player(reg, "Aaron", "Abacki", "Opole");
    EXPECT_THROW(append_players(dir.path(), reg, {added}), RegisterPartialError);
    // Both files keep their bytes and no work file is left.
    EXPECT_EQ(file("Zawodnicy.stt"), zawodnicy);
    EXPECT_EQ(file("Daty.stt"), daty);
    EXPECT_FALSE(dir.exists("Daty.tmp"));
    EXPECT_FALSE(dir.exists("Zawodnicy.tmp"));
}

TEST_F(RegisterWriteTest, FaultInTheOldDatyStopsTheWriteBeforeAnyFile) {
    // No Daty.stt exists at the load.
    dir.write("Zawodnicy.stt", pl("Jan Kowalski Kraków 100.00 0\n\n"));
    load(0);
    ASSERT_FALSE(reg.partial);
    // Changed on disk after the load.
    const std::string daty = pl("Jan Kowalski Kraków 100.00 2\n120 2026-12-01\n");
    dir.write("Daty.stt", daty);
    // Gives the write a change to make.
    reg.players[0]->town = pl("Gdańsk");
    // The old file is checked before either file is replaced, so both keep their bytes.
    EXPECT_THROW(write_register(dir.path(), reg), FileFormatError);
    EXPECT_EQ(file("Zawodnicy.stt"), pl("Jan Kowalski Kraków 100.00 0\n\n"));
    EXPECT_EQ(file("Daty.stt"), daty);
}

TEST_F(RegisterWriteTest, FileThatCannotBeWrittenKeepsBothFilesOld) {
    struct Case {
        const char* blocked;  // work file that cannot be created
        const char* named;    // the file the message names
    };
    const Case cases[] = {
        {"Zawodnicy.tmp", "Zawodnicy.stt"},
        {"Daty.tmp", "Daty.stt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        test::TempDir folder;
        folder.write("Zawodnicy.stt", "old players\n");
        folder.write("Daty.stt", "");
        Register one;
        add_player(one, "Jan", "Kowalski", "Kraków");
        // A folder under the work file's name keeps the file from being created.
        std::filesystem::create_directory(folder / c.blocked);
        try {
            write_register(folder.path(), one);
            FAIL() << "no error";
        } catch (const RegisterWriteError& error) {
            // The message names the register file, not the work file.
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
            // Neither flag is set, since neither file was replaced.
            EXPECT_FALSE(error.players_written());
            EXPECT_FALSE(error.dates_written());
        }
        // New counting scalps beside an old dated history would be trusted by
        // the next load: neither file changes.
        EXPECT_EQ(folder.read("Zawodnicy.stt"), "old players\n");
        EXPECT_EQ(folder.read("Daty.stt"), "");
        // No journal of the write is left.
        EXPECT_FALSE(folder.exists("Zapis.jrn"));
        // The other work file is not left behind either.
        EXPECT_FALSE(
            folder.exists(std::string(c.blocked) == "Daty.tmp" ? "Zawodnicy.tmp" : "Daty.tmp"));
    }
}

TEST_F(RegisterWriteTest, AppendAddsExactlyTheGivenPlayers) {
    dir.write("Zawodnicy.stt", register_data("screen_Zawodnicy.stt"));
    dir.write("Daty.stt", register_data("screen_Daty.stt"));
    load(0);
    const player_* aaron = &add_player(reg, "Aaron", "Abacki", "Opole");
    // Only Aaron is given, though the register also holds every loaded player, so only his record
    // is added to each file.
    append_players(dir.path(), reg, {aaron});
    EXPECT_SAME_TEXT(register_data("append_expected_Zawodnicy.stt"), file("Zawodnicy.stt"));
    EXPECT_SAME_TEXT(register_data("append_expected_Daty.stt"), file("Daty.stt"));
}

// An append whose first rename fails is certain: its journal is on disk.
// The player database opened next loads the register and writes it back
// without an edit; the appended player must not vanish from either file.
class FirstRenameFails final : public FileOperations {
  public:
    // Fails only the first rename, with EIO, and passes every later one to the base operation.
    int renameat(int from_folder, const char* from, int to_folder, const char* to) override {
        if (++renames_ == 1) {
            errno = EIO;
            return -1;
        }
        return FileOperations::renameat(from_folder, from, to_folder, to);
    }

  private:
    int renames_ = 0;
};

TEST_F(RegisterWriteTest, ThePlayerDatabaseAfterAPendingAppendKeepsItsPlayers) {
    // Fills a folder from the fixtures and appends Aaron, with or without the failing rename. It
    // then loads a fresh register and writes it back with no edit.
    const auto appended_and_written_again = [&](test::TempDir& folder, bool rename_fails) {
        folder.write("Zawodnicy.stt", register_data("screen_Zawodnicy.stt"));
        folder.write("Daty.stt", register_data("screen_Daty.stt"));
        Register loaded;
        load_register(folder.path(), Settings{}, clock, loaded);
        const player_* aaron = &add_player(loaded, "Aaron", "Abacki", "Opole");
        if (rename_fails) {
            FirstRenameFails faults;
            const FileOperationsOverride use(faults);
            // The pending append must throw CommitPendingError rather than return.
            EXPECT_THROW(append_players(folder.path(), loaded, {aaron}), CommitPendingError);
        } else {
            append_players(folder.path(), loaded, {aaron});
        }
        Register database;
        load_register(folder.path(), Settings{}, clock, database);
        write_register(folder.path(), database);
    };
    test::TempDir sound;
    appended_and_written_again(sound, false);
    test::TempDir failing;
    appended_and_written_again(failing, true);
    // Aaron must be in the rewritten file.
    EXPECT_NE(failing.read("Zawodnicy.stt").find("Aaron Abacki"), std::string::npos);
    // The failing run must end with the same bytes as the sound run.
    EXPECT_SAME_TEXT(sound.read("Zawodnicy.stt"), failing.read("Zawodnicy.stt"));
    EXPECT_SAME_TEXT(sound.read("Daty.stt"), failing.read("Daty.stt"));
    // No journal is left after the rewrite.
    EXPECT_FALSE(failing.exists("Zapis.jrn"));
}

TEST_F(RegisterWriteTest, AppendCases) {
    Register two;
    const player_* ewa = &add_player(two, "Ewa", "Żak", "Łódź");
    const player_* jan = &add_player(two, "Jan", "Kowalski", "Kraków");
    // The expected text of both files when Ewa and Jan are appended: each a header with 0 entries
    // followed by an empty line.
    const std::string records = pl("Ewa Żak Łódź 100.00 0\n\nJan Kowalski Kraków 100.00 0\n\n");

    {  // No files yet: both are created.
        test::TempDir folder;
        append_players(folder.path(), two, {ewa, jan});
        EXPECT_SAME_TEXT(records, folder.read("Zawodnicy.stt"));
        EXPECT_SAME_TEXT(records, folder.read("Daty.stt"));
    }
    {  // A file without its last line end keeps its last token apart.
        test::TempDir folder;
        // With no line end after 99, the append adds one, so the token stays apart from Ewa's
        // name.
        folder.write("Zawodnicy.stt", "Adam Nowak Opole 99.00 1\n99");
        append_players(folder.path(), two, {ewa, jan});
        EXPECT_SAME_TEXT("Adam Nowak Opole 99.00 1\n99\n" + records, folder.read("Zawodnicy.stt"));
    }
    {  // A file that cannot be read is not replaced by the new records alone.
        test::TempDir folder;
        folder.write("Zawodnicy.stt", "Adam Nowak Opole 99.00 0\n\n");
        // A folder in place of Daty.stt cannot be read.
        std::filesystem::create_directory(folder / "Daty.stt");
        // The append fails before writing, so Zawodnicy.stt keeps its old text.
        EXPECT_THROW(append_players(folder.path(), two, {ewa, jan}), FileReadError);
        EXPECT_EQ(folder.read("Zawodnicy.stt"), "Adam Nowak Opole 99.00 0\n\n");
        EXPECT_TRUE(std::filesystem::is_directory(folder / "Daty.stt"));
    }
    {  // Nothing added: the files are not touched.
        test::TempDir folder;
        // An empty list creates neither file.
        append_players(folder.path(), two, {});
        EXPECT_FALSE(folder.exists("Zawodnicy.stt"));
        EXPECT_FALSE(folder.exists("Daty.stt"));
    }
}

}  // namespace
}  // namespace selvano
