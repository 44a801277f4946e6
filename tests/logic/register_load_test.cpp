// Loading the register from Daty.stt or Zawodnicy.stt, and the faulty files
// that stop a load without losing what was read before.
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "core/dates.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::test_now;

// Fixture shared by the load tests. Each test gets its own directory, a clock fixed at test_now()
// and default Settings. It also keeps one Register that every load() fills in place. The NoFiles
// test shows that a load replaces what the register held before, so the loops below can reload
// into the same object.
class RegisterLoadTest : public ::testing::Test {
  protected:
    // Both limits are set before every load because the loops change them between cases. With
    // rank_days 0 the players come from Zawodnicy.stt; with 1 or more they come from Daty.stt.
    RegisterLoad load(int rank_days, int rank_games = 60) {
        settings.RANK_DAYS = rank_days;
        settings.RANK_GAMES = rank_games;
        return load_register(dir.path(), settings, clock, reg);
    }
    // Tests write UTF-8 literals through pl. Expected names are compared against pl of the same
    // literal, so both sides are in one encoding.
    void write(const std::string& name, const std::string& utf8) const {
        dir.write(name, pl(utf8));
    }
    // Uses .at(), so a bad index throws instead of reading past the vector; the tests still ASSERT
    // the size first so a failure reads clearly.
    const player_& at(size_t i) const { return *reg.players.at(i); }

    test::TempDir dir;
    // A fixed clock makes the day windows repeatable: every "days before" count below is measured
    // from the test day.
    FixedClock clock{test_now()};
    Settings settings;
    // Kept across load() calls within one test, which lets AGoodLoadClearsAnEarlierPartialOne see
    // the second load reset partial and load_error.
    Register reg;
};

// Daty.stt text of one player with `n` entries; entry i has scalp 1000 + i and
// the date `days_before(i)` days before the test day.
template <typename DaysBefore>
std::string dated_record(const std::string& name, int n, DaysBefore days_before) {
    // Header line: name, town, stored rating 111.11 and the entry count n. The tests check that
    // the rating comes back unchanged and that n becomes stored_games.
    std::string text = name + " Kraków 111.11 " + std::to_string(n) + "\n";
    // Entries run oldest first. For example, with days_before = 79 - i and n = 80, entry 79 is 0
    // days old, which is today.
    for (int i = 0; i < n; ++i) {
        text += std::to_string(1000 + i) + " " +
                format_date(date_from_ymd(2026, 12, 15) - days_before(i)) + "\n";
    }
    // The extra newline adds the blank line that ends a record, as in the hand-written files.
    return text + "\n";
}

// Daty.stt disagrees on purpose, with rating 999.00 and five entries. That proves games, scalps
// and rating are read from Zawodnicy.stt, while Daty.stt supplies only the stored count.
TEST_F(RegisterLoadTest, RankDaysZeroReadsZawodnicyEvenWithDaty) {
    // The trailing blank after "96" is part of the written format; Ewa has no scalps, so her scalp
    // line is empty.
    write("Zawodnicy.stt", "Jan Kowalski Kraków 123.45 2\n150 96 \nEwa Żak Łódź 100.00 0\n\n");
    write("Daty.stt",
          "Jan Kowalski Kraków 999.00 5\n1 2000-01-01\n2 2000-01-02\n3 2000-01-03\n"
          "150 2026-01-01\n96 2026-01-02\n\nEwa Żak Łódź 100.00 0\n\n");
    const RegisterLoad result = load(0);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(reg.players.size(), 2u);
    EXPECT_FALSE(reg.partial);
    EXPECT_EQ(at(0).first_name, "Jan");
    EXPECT_EQ(at(0).town, pl("Kraków"));
    EXPECT_FLOAT_EQ(at(0).rank, 123.45f);
    EXPECT_EQ(at(0).games, 2);
    EXPECT_EQ(at(0).scalps[0], 150);
    EXPECT_EQ(at(0).scalps[1], 96);
    // Zawodnicy.stt holds no dates: every scalp is dated today.
    EXPECT_EQ(at(0).dates[0], date_from_ymd(2026, 12, 15));
    EXPECT_EQ(at(0).dates[1], date_from_ymd(2026, 12, 15));
    // The stored counts come from Daty.stt.
    EXPECT_EQ(at(0).stored_games, 5);
    // A fresh load has added no games yet.
    EXPECT_EQ(at(0).new_games, 0);
    EXPECT_EQ(at(1).surname, pl("Żak"));
    EXPECT_EQ(at(1).games, 0);
    EXPECT_EQ(at(1).stored_games, 0);
}

// With no Daty.stt, stored_games takes the game count from Zawodnicy.stt, here 2.
TEST_F(RegisterLoadTest, StoredCountsWithoutDatyAreTheGames) {
    write("Zawodnicy.stt", "Jan Kowalski Kraków 100.00 2\n1 2 \n");
    load(0);
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_EQ(at(0).stored_games, 2);
}

TEST_F(RegisterLoadTest, DatyKeepsTheLastRankGamesStillValid) {
    // 80 entries; the first 40 are 100 days old, the last 40 run from 39 days
    // old to today. RANK_GAMES 60 looks at entries 20..79 only, and RANK_DAYS
    // 30 keeps those less than 30 days old: entries 50..79.
    write("Daty.stt",
          dated_record("Jan Kowalski", 80, [](int i) { return i < 40 ? 100 : 79 - i; }));
    // RANK_DAYS 30 keeps ages 0..29. Entry 49 is 30 days old and is dropped, entry 50 is 29 days
    // old and kept, which gives 30 games.
    const RegisterLoad result = load(30, 60);
    EXPECT_TRUE(result.opened);
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_EQ(at(0).games, 30);
    // Kept entries are stored oldest first: scalps[0] is entry 50, so 1000 + 50.
    EXPECT_EQ(at(0).scalps[0], 1050);
    EXPECT_EQ(at(0).scalps[29], 1079);
    EXPECT_EQ(at(0).dates[29], date_from_ymd(2026, 12, 15));
    // Entry 50 is 79 - 50 = 29 days old.
    EXPECT_EQ(at(0).dates[0], date_from_ymd(2026, 12, 15) - 29);
    // stored_games counts every entry in the file, kept or not.
    EXPECT_EQ(at(0).stored_games, 80);
    EXPECT_EQ(at(0).new_games, 0);
    // The rating is taken as stored, not recomputed.
    EXPECT_FLOAT_EQ(at(0).rank, 111.11f);
}

// Each case reloads the same ten entries with other limits. The two limits combine: a game is kept
// only if it is within the newest RANK_GAMES and younger than RANK_DAYS.
TEST_F(RegisterLoadTest, WindowOfDaysAndGames) {
    struct Case {
        int rank_days;
        int rank_games;
        int expected_games;
    };
    // 10 entries dated 9, 8, ..., 0 days ago.
    const Case cases[] = {
        {1, 60, 1},    // only games of today
        {2, 60, 2},    // today and yesterday
        {30, 60, 10},  // all within the window
        {30, 4, 4},    // only the last RANK_GAMES
        {5, 3, 3},     // both limits; the game count is the tighter one
    };
    // The file is rewritten on each pass and the same reg is reloaded, so each case starts from
    // the same input.
    for (const Case& c : cases) {
        write("Daty.stt", dated_record("Jan Kowalski", 10, [](int i) { return 9 - i; }));
        load(c.rank_days, c.rank_games);
        ASSERT_EQ(reg.players.size(), 1u);
        // For {5, 3, 3}: five entries are younger than 5 days, but RANK_GAMES 3 keeps only the
        // newest three.
        EXPECT_EQ(at(0).games, c.expected_games) << c.rank_days << " days, " << c.rank_games;
        // The newest entry, 1009, is always the last kept one, so trimming by either limit removes
        // entries from the oldest end.
        EXPECT_EQ(at(0).scalps[static_cast<size_t>(at(0).games - 1)], 1009);
        EXPECT_EQ(at(0).stored_games, 10);
    }
}

// Both entries are more than 30 days before the test day. No games survive, yet the stored rating
// and the stored count of 2 stay.
TEST_F(RegisterLoadTest, ExpiredPlayerKeepsRatingWithoutGames) {
    write("Daty.stt", "Jan Kowalski Kraków 140.00 2\n190 2025-01-01\n90 2025-02-01\n\n");
    load(30);
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_EQ(at(0).games, 0);
    EXPECT_FLOAT_EQ(at(0).rank, 140.0f);
    EXPECT_EQ(at(0).stored_games, 2);
}

// RANK_DAYS 30 asks for Daty.stt; when it is absent the loader reads Zawodnicy.stt and still
// reports the register opened.
TEST_F(RegisterLoadTest, MissingDatyFallsBackToZawodnicy) {
    write("Zawodnicy.stt", "Jan Kowalski Kraków 100.00 1\n120 \n");
    const RegisterLoad result = load(30);
    EXPECT_TRUE(result.opened);
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_EQ(at(0).games, 1);
}

// The player pushed first must be gone after the load, which shows that a load with no files still
// empties the register. The loop checks both ways of loading.
TEST_F(RegisterLoadTest, NoFilesGiveAnEmptyRegisterWithoutError) {
    reg.players.push_back(std::make_unique<player_>());
    for (int days : {0, 30}) {
        const RegisterLoad result = load(days);
        EXPECT_FALSE(result.opened);
        EXPECT_EQ(result.error, "");
        EXPECT_TRUE(reg.players.empty());
        EXPECT_FALSE(reg.partial);
    }
}

// load_register_from_dates reads Daty.stt even though RANK_DAYS is 0. Zawodnicy.stt (Ewa) is
// ignored, and Jan's entry, dated the test day, gives one game.
TEST_F(RegisterLoadTest, LoadFromDatesAloneIgnoresRankDays) {
    write("Zawodnicy.stt", "Ewa Żak Łódź 100.00 0\n\n");
    write("Daty.stt", "Jan Kowalski Kraków 100.00 1\n120 2026-12-15\n\n");
    settings.RANK_DAYS = 0;
    const RegisterLoad result = load_register_from_dates(dir.path(), settings, clock, reg);
    EXPECT_TRUE(result.opened);
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_EQ(at(0).first_name, "Jan");
    EXPECT_EQ(at(0).games, 1);
}

// Twenty-nine characters per name field and 300 scalps are the largest that load. The faulty cases
// below show that 30 characters and 301 scalps stop the load.
TEST_F(RegisterLoadTest, LimitsThatStillLoad) {
    const std::string name29(29, 'x');
    std::string scalps;
    for (int i = 0; i < 300; ++i)
        scalps += "100 ";
    // The first name, surname and town are each 29 copies of 'x'.
    write("Zawodnicy.stt", name29 + " " + name29 + " " + name29 + " 100.00 300\n" + scalps + "\n");
    const RegisterLoad result = load(0);
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_EQ(at(0).first_name, name29);
    EXPECT_EQ(at(0).games, 300);
}

// Two players share a first name and surname and differ only by town. Each must get the count of
// its own Daty.stt record (1 and 2), not the first record with that name.
TEST_F(RegisterLoadTest, DuplicateNamesTakeTheirOwnStoredCounts) {
    write("Zawodnicy.stt", "Jan Kowalski Kraków 100.00 0\n\nJan Kowalski Gdańsk 100.00 0\n\n");
    write("Daty.stt",
          "Jan Kowalski Kraków 100.00 1\n120 2026-01-01\n\n"
          "Jan Kowalski Gdańsk 100.00 2\n120 2026-01-01\n80 2026-01-01\n\n");
    load(0);
    ASSERT_EQ(reg.players.size(), 2u);
    EXPECT_EQ(at(0).stored_games, 1);
    EXPECT_EQ(at(1).stored_games, 2);
}

// A faulty record stops the load: the players before it stay, the register is
// marked partial, and the message names the file, the line and the player.
TEST_F(RegisterLoadTest, FaultyRecordsStopTheLoad) {
    // One faulty case. rank_days picks which file the loader reads, and file says which file gets
    // the faulty text.
    struct Case {
        const char* what;
        int rank_days;
        const char* file;
        std::string faulty;              // appended after one good record
        std::vector<std::string> named;  // texts the message must contain
    };
    // One good record of two lines, so the faulty record starts on the file's third line. Its
    // scalp line is the fourth line, which the first case expects the message to name.
    const std::string good_players = "Adam Nowak Poznań 99.00 1\n99 \n";
    // Three lines including the blank one, so a faulty Daty.stt record's first entry is on the
    // file's fifth line, as the invalid-date case expects.
    const std::string good_dates = "Adam Nowak Poznań 99.00 1\n99 2026-12-01\n\n";
    // One character over the 29 that LimitsThatStillLoad shows loading.
    const std::string long_name(30, 'x');
    const Case cases[] = {
        {"scalp not a number",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski Kraków 100.00 2\n100 abc \n",
         {"Zawodnicy.stt", "wiersz 4", "rekord 2", "Jan Kowalski", "abc"}},
        {"rating not a number",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski Kraków sto 0\n\n",
         {"Zawodnicy.stt", "Jan Kowalski", "ranking", "sto"}},
        {"count not a number",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski Kraków 100.00 x2\n\n",
         {"Zawodnicy.stt", "Jan Kowalski", "x2"}},
        {"scalps cut short by the end",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski Kraków 100.00 3\n1 2 ",
         {"Zawodnicy.stt", "Jan Kowalski", "skalp"}},
        {"header cut short by the end",
         0,
         "Zawodnicy.stt",
         "Jan\n",
         {"Zawodnicy.stt", "wiersz 3", "rekord 2", "Jan", "nazwisko"}},
        {"first name too long",
         0,
         "Zawodnicy.stt",
         long_name + " Kowalski Kraków 100.00 0\n\n",
         {"Zawodnicy.stt", "rekord 2", "29", long_name}},
        {"town too long",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski " + long_name + " 100.00 0\n\n",
         {"Zawodnicy.stt", "Jan Kowalski", "29"}},
        {"more than 300 scalps",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski Kraków 100.00 301\n\n",
         {"Zawodnicy.stt", "Jan Kowalski", "301", "300"}},
        {"negative count",
         0,
         "Zawodnicy.stt",
         "Jan Kowalski Kraków 100.00 -1\n\n",
         {"Zawodnicy.stt", "Jan Kowalski", "-1"}},
        {"invalid date",
         30,
         "Daty.stt",
         "Jan Kowalski Kraków 100.00 1\n120 2008-02-30\n\n",
         {"Daty.stt", "wiersz 5", "Jan Kowalski", "2008-02-30"}},
        {"entry scalp not a number",
         30,
         "Daty.stt",
         "Jan Kowalski Kraków 100.00 1\n1x0 2026-12-01\n\n",
         {"Daty.stt", "Jan Kowalski", "1x0"}},
        {"entries cut short by the end",
         30,
         "Daty.stt",
         "Jan Kowalski Kraków 100.00 2\n120 2026-12-01\n130\n",
         {"Daty.stt", "Jan Kowalski", "data"}},
        {"entry count negative",
         30,
         "Daty.stt",
         "Jan Kowalski Kraków 100.00 -3\n\n",
         {"Daty.stt", "Jan Kowalski", "-3"}},
        // Read for the stored counts after a load from Zawodnicy.stt.
        {"bad count behind Zawodnicy.stt",
         0,
         "Daty.stt",
         "Jan Kowalski Kraków 100.00 x1\n120 2026-12-01\n\n",
         {"Daty.stt", "Jan Kowalski", "x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are reset to their good text on each pass, so no fault from an earlier case
        // is left behind.
        dir.write("Zawodnicy.stt", pl(good_players));
        dir.write("Daty.stt", pl(good_dates));
        const bool players_file = std::string(c.file) == "Zawodnicy.stt";
        // Only the chosen file gets the faulty record appended.
        dir.write(c.file, pl((players_file ? good_players : good_dates) + c.faulty));
        // With RANK_DAYS 0 Daty.stt is read only for stored counts. Listing Jan in Zawodnicy.stt
        // as well makes the load reach his Daty.stt record, so the fault found is the one in
        // Daty.stt.
        if (c.rank_days == 0 && !players_file) {
            // Zawodnicy.stt also lists the player, so that only Daty.stt is faulty.
            dir.write("Zawodnicy.stt", pl(good_players + "Jan Kowalski Kraków 100.00 0\n\n"));
        }
        const RegisterLoad result = load(c.rank_days);
        // A fault does not make the file unopened; opened stays true, and partial marks the
        // register as incomplete.
        EXPECT_TRUE(result.opened);
        EXPECT_TRUE(reg.partial);
        // The message is kept on the register as well as returned.
        EXPECT_EQ(reg.load_error, result.error);
        // The message is converted to UTF-8 before searching for the expected texts.
        const std::string message = cp1250_to_utf8(result.error);
        for (const std::string& text : c.named) {
            EXPECT_NE(message.find(text), std::string::npos) << message << "\nlacks: " << text;
        }
        // Adam's record comes before the fault, so he always stays loaded.
        ASSERT_GE(reg.players.size(), 1u);
        EXPECT_EQ(at(0).first_name, "Adam");
        // In the RANK_DAYS 0 case with a faulty Daty.stt, Jan may already be loaded from
        // Zawodnicy.stt, so the exact count is checked only in the other cases.
        if (players_file || c.rank_days > 0) {
            EXPECT_EQ(reg.players.size(), 1u);
        }
    }
}

// With RANK_DAYS 0 the dates of Daty.stt are read only for the stored counts:
// one that is not a real day is a warning, and the next write copies the
// record as it stands. With RANK_DAYS >= 1 the date is used and stops the load.
TEST_F(RegisterLoadTest, BadDateReadOnlyForCountsIsAWarning) {
    // Jan is the first record, so his first Daty.stt entry is on the file's second line.
    const std::string players = "Jan Kowalski Kraków 100.00 1\n120 \nEwa Żak Łódź 100.00 0\n\n";
    // Both of Jan's dates are impossible, one with month 13 and one a 30th of February.
    const std::string dates =
        "Jan Kowalski Kraków 100.00 2\n120 2026-13-01\n99 2026-02-30\n\n"
        "Ewa Żak Łódź 100.00 0\n\n";
    for (int rank_days : {0, 30}) {
        SCOPED_TRACE(rank_days);
        write("Zawodnicy.stt", players);
        write("Daty.stt", dates);
        const RegisterLoad result = load(rank_days);
        // With RANK_DAYS 0 the bad date only warns; with 30 the same text comes back as the error.
        const std::string text = cp1250_to_utf8(rank_days == 0 ? result.warning : result.error);
        for (const char* named : {"Daty.stt", "wiersz 2", "Jan Kowalski", "2026-13-01"})
            EXPECT_NE(text.find(named), std::string::npos) << text << "\nlacks: " << named;
        // Only the first bad date is reported; the second must not appear.
        EXPECT_EQ(text.find("2026-02-30"), std::string::npos) << "reported more than once";
        // With RANK_DAYS 30 the date stops the load, so there is nothing more to check.
        if (rank_days > 0) {
            EXPECT_TRUE(reg.partial);
            continue;
        }
        EXPECT_FALSE(reg.partial);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(reg.load_warning, result.warning);
        // register_load_notice gives the warning when there is no error.
        EXPECT_EQ(register_load_notice(reg), result.warning);
        ASSERT_EQ(reg.players.size(), 2u);
        // Both entries are still counted, despite their dates.
        EXPECT_EQ(at(0).stored_games, 2);
        // Writing the register back must reproduce Daty.stt byte for byte, bad dates included.
        write_register(dir.path(), reg);
        EXPECT_EQ(dir.read("Daty.stt"), pl(dates));
    }
}

// The same five entries in any layout load alike: the last two (RANK_GAMES 2)
// are kept, all five are counted, and the record after them is read.
TEST_F(RegisterLoadTest, EntriesInAnyLayoutLoadAlike) {
    // The same five entries are written in five layouts: plain; with a plus sign, a leading zero,
    // a tab and a double space; all on one line; CRLF with a stray CR; and with a blank line
    // inside and a one-digit day.
    const std::vector<std::string> layouts = {
        "5\n1000 2026-12-01\n1001 2026-12-02\n1002 2026-12-03\n1003 2026-12-04\n1004 2026-12-05\n",
        "5\n+1000 2026-12-01\n01001 2026-12-02\n1002\t2026-12-03\n1003  2026-12-04\n1004 "
        "2026-12-05\n",
        "5 1000 2026-12-01 1001 2026-12-02 1002 2026-12-03 1003 2026-12-04 1004 2026-12-05\n",
        "5\r\n1000 2026-12-01\r\n1001 2026-12-02\r\n1002 2026-12-03\r\n1003 2026-12-04\r\n"
        "1004 2026-12-05\r\n\r",
        "5\n1000 2026-12-01\n\n1001 2026-12-02\n1002 2026-12-03\n+1003 2026-12-04\n"
        "1004 2026-12-5\n",
    };
    // Ewa's record follows Jan's, so a layout that left the reader out of step would misread her.
    const std::string ewa = "Ewa Żak Łódź 100.00 1\n80 2026-12-03\n\n";
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(layout);
        write("Daty.stt", "Jan Kowal Kraków 110.00 " + layout + "\n" + ewa);
        write("Zawodnicy.stt", "Jan Kowal Kraków 110.00 0\n\nEwa Żak Łódź 100.00 0\n\n");
        for (int rank_days : {0, 30}) {
            SCOPED_TRACE(rank_days);
            // RANK_GAMES 2: all five entries are within 30 days, so only the game limit trims
            // them.
            const RegisterLoad result = load(rank_days, 2);
            EXPECT_EQ(result.error, "");
            EXPECT_EQ(result.warning, "");
            ASSERT_EQ(reg.players.size(), 2u);
            EXPECT_EQ(at(0).stored_games, 5);
            EXPECT_EQ(at(1).surname, pl("Żak"));
            EXPECT_EQ(at(1).stored_games, 1);
            // With RANK_DAYS 0 games come from Zawodnicy.stt, where Jan has none; only the counts
            // are compared.
            if (rank_days == 0)
                continue;
            ASSERT_EQ(at(0).games, 2);
            EXPECT_EQ(at(0).scalps[0], 1003);
            EXPECT_EQ(at(0).scalps[1], 1004);
            // The one-digit day in the last layout reads the same as a two-digit one.
            EXPECT_EQ(at(0).dates[0], date_from_ymd(2026, 12, 4));
            EXPECT_EQ(at(0).dates[1], date_from_ymd(2026, 12, 5));
            EXPECT_EQ(at(1).scalps[0], 80);
        }
    }
}

// Dates in the written form are read at once, without the calendar for most
// days: every edge of the calendar must still be found. With RANK_DAYS 0 a
// date that is not a real day is a warning naming it.
TEST_F(RegisterLoadTest, WrittenDatesAreCheckedAgainstTheCalendar) {
    // Each date is paired with whether it is a real calendar day. Leap years are covered,
    // including 1900, which is not one, and 2000, which is. So are month and day 0, the ends of
    // months, and year 0.
    const std::pair<const char*, bool> dates[] = {
        {"0001-01-01", true},  {"2000-02-29", true},  {"2024-02-29", true},  {"9999-12-31", true},
        {"2026-12-28", true},  {"2026-04-30", true},  {"0000-01-05", false}, {"2026-00-04", false},
        {"2026-13-01", false}, {"2023-02-29", false}, {"1900-02-29", false}, {"2026-04-31", false},
        {"2026-01-00", false}, {"2026-02-30", false}, {"2026-01-32", false},
    };
    for (const auto& [date, real] : dates) {
        SCOPED_TRACE(date);
        // The tested date is in Jan's first entry. RANK_GAMES 1 keeps only the second entry, so
        // the first is checked without being kept.
        write("Daty.stt", std::string("Jan Kowal Kraków 110.00 2\n1 ") + date +
                              "\n2 2026-12-04\n\nEwa Żak Łódź 100.00 0\n\n");
        write("Zawodnicy.stt", "Jan Kowal Kraków 110.00 0\n\nEwa Żak Łódź 100.00 0\n\n");
        // RANK_DAYS 0 turns a bad date into a warning, so there is never an error here.
        const RegisterLoad result = load(0, 1);
        EXPECT_EQ(result.error, "");
        // The warning names the date exactly when it is not a real day.
        EXPECT_EQ(cp1250_to_utf8(result.warning).find(date) != std::string::npos, !real)
            << cp1250_to_utf8(result.warning);
    }
}

// Entries older than the last RANK_GAMES are not kept but still checked: a
// fault there stops the load (a warning for a date read only for the counts)
// and is named at its own line.
TEST_F(RegisterLoadTest, FaultsInEntriesThatAreNotKeptAreStillFound) {
    struct Case {
        const char* what;
        int rank_days;
        std::string entries;  // four entries; RANK_GAMES 1 keeps only the last
        std::vector<std::string> named;
        bool warning;  // only a warning, the load goes on
    };
    // Jan's header is the file's first line, so entries 1 to 4 are on the second to fifth lines.
    // For example, "2x" in the second entry must be named at the third line.
    const Case cases[] = {
        {"date not a real day",
         30,
         "1 2026-12-01\n2 2026-02-30\n3 2026-12-03\n4 2026-12-04\n",
         {"Daty.stt", "wiersz 3", "Jan Kowal", "2026-02-30"},
         false},
        {"date not a date",
         30,
         "1 2026-12-01\n2 2026-12-02\n3 grudzień\n4 2026-12-04\n",
         {"Daty.stt", "wiersz 4", "Jan Kowal", "grudzień"},
         false},
        {"scalp not a number",
         30,
         "1 2026-12-01\n2x 2026-12-02\n3 2026-12-03\n4 2026-12-04\n",
         {"Daty.stt", "wiersz 3", "Jan Kowal", "2x"},
         false},
        {"scalp beyond an int",
         30,
         "2147483648 2026-12-01\n2 2026-12-02\n3 2026-12-03\n4 2026-12-04\n",
         {"Daty.stt", "wiersz 2", "Jan Kowal", "2147483648"},
         false},
        {"scalp not a number, counts only",
         0,
         "1 2026-12-01\n2 2026-12-02\nx3 2026-12-03\n4 2026-12-04\n",
         {"Daty.stt", "wiersz 4", "Jan Kowal", "x3"},
         false},
        {"date not a real day, counts only",
         0,
         "1 2026-12-01\n2 2026-12-02\n3 2026-12-03\n4 2026-00-04\n",
         {"Daty.stt", "wiersz 5", "Jan Kowal", "2026-00-04"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("Daty.stt",
              "Jan Kowal Kraków 110.00 4\n" + c.entries + "\nEwa Żak Łódź 100.00 0\n\n");
        write("Zawodnicy.stt", "Jan Kowal Kraków 110.00 0\n\nEwa Żak Łódź 100.00 0\n\n");
        // RANK_GAMES 1: the faulty entry is never kept, yet it must still be found.
        const RegisterLoad result = load(c.rank_days, 1);
        // Only an impossible date read for counts is a warning. A bad scalp stops the load even
        // when it is read only for the counts.
        EXPECT_EQ(reg.partial, !c.warning);
        const std::string text = cp1250_to_utf8(c.warning ? result.warning : result.error);
        for (const std::string& named : c.named)
            EXPECT_NE(text.find(named), std::string::npos) << text << "\nlacks: " << named;
        if (c.warning) {
            EXPECT_EQ(result.error, "");
            ASSERT_EQ(reg.players.size(), 2u);
            // Under the warning, all four entries are still counted.
            EXPECT_EQ(at(0).stored_games, 4);
        }
    }
}

// Jan's impossible date stops the load. Adam before him stays, and Ewa after him is never read.
TEST_F(RegisterLoadTest, FaultInAnEarlierRecordKeepsNothingAfterIt) {
    write("Daty.stt",
          "Adam Nowak Poznań 99.00 1\n99 2026-12-01\n\n"
          "Jan Kowalski Kraków 100.00 1\n120 2026-02-30\n\n"
          "Ewa Żak Łódź 100.00 0\n\n");
    load(30);
    ASSERT_EQ(reg.players.size(), 1u);
    EXPECT_TRUE(reg.partial);
}

TEST_F(RegisterLoadTest, AGoodLoadClearsAnEarlierPartialOne) {
    // "x" where a scalp is expected makes the first load partial.
    write("Zawodnicy.stt", "Jan Kowalski Kraków 100.00 1\nx\n");
    load(0);
    EXPECT_TRUE(reg.partial);
    write("Zawodnicy.stt", "Jan Kowalski Kraków 100.00 1\n100 \n");
    // The same file fixed must clear partial and load_error left by the earlier load.
    const RegisterLoad result = load(0);
    EXPECT_EQ(result.error, "");
    EXPECT_FALSE(reg.partial);
    EXPECT_EQ(reg.load_error, "");
}

// Three players, two of them named Jan Kowal. find_player must return the earlier of the two.
TEST(FindPlayer, FirstExactMatchInRegisterOrder) {
    Register reg;
    for (const char* surname : {"Kowalski", "Kowal", "Kowal"}) {
        auto player = std::make_unique<player_>();
        player->first_name = "Jan";
        player->surname = surname;
        reg.players.push_back(std::move(player));
    }
    // Index 1, not 2: the walk stops at the first exact match.
    EXPECT_EQ(find_player(reg, "Jan", "Kowal"), reg.players[1].get());
    EXPECT_EQ(find_player(reg, "Jan", "Kowalski"), reg.players[0].get());
    // Matching keeps letter case and needs the whole surname, so a lowercase first name or a
    // prefix finds nobody.
    EXPECT_EQ(find_player(reg, "jan", "Kowal"), nullptr);
    EXPECT_EQ(find_player(reg, "Jan", "Kowa"), nullptr);
}

}  // namespace
}  // namespace selvano
