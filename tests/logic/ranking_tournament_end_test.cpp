// Ending a tournament: a whole tournament ended with ranking and without,
// every file compared with files written by hand (tests/data/ending, the
// scenario in its README.md), the refusals that change nothing and the
// files that cannot be written.
#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"
#include "ending_fixture.h"
#include "ranking/ranking_list.h"
#include "ranking/tournament_end.h"
#include "setup/tournament_name.h"

namespace selvano {
namespace {

using test::ending_data;
using test::EndingFixture;

// Every field the ranking update changes, player by player in register order.
std::string register_picture(const Register& reg) {
    std::string picture;
    for (const auto& p : reg.players) {
        picture += p->surname + " " + std::to_string(p->rank) + " " + std::to_string(p->games) +
                   " " + std::to_string(p->stored_games) + " " + std::to_string(p->new_games) + ":";
        for (int i = 0; i < p->games; ++i)
            picture += " " + std::to_string(p->scalps[static_cast<size_t>(i)]);
        picture += "\n";
    }
    return picture;
}

TEST_F(EndingFixture, WithRankingWritesEveryFileAndDiscardsTheTournament) {
    const std::string old_archive = ending_data("baza.stt");
    const WriteFailures failures = end_with_ranking(state, dir.path(), clock);
    EXPECT_TRUE(failures.empty()) << failures.text();

    EXPECT_SAME_TEXT(ending_data("expected_state.stt"), in_folder("Puchar_Zimy.stt"));
    EXPECT_SAME_TEXT(old_archive + ending_data("expected_archive_entry.stt"),
                     dir.read(kArchiveFile));
    EXPECT_SAME_TEXT(ending_data("expected_Zawodnicy.stt"), dir.read(kPlayersFile));
    EXPECT_SAME_TEXT(ending_data("expected_Daty.stt"), dir.read(kDatesFile));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), in_folder("Puchar_Zimy.txt"));
    EXPECT_SAME_TEXT(ending_data("expected_histories.txt"), in_folder("Puchar_ZimyHH.txt"));
    EXPECT_SAME_TEXT(ending_data("expected_Ranking.txt"), dir.read(kRankingListFile));

    EXPECT_EQ(state.current_tournament, nullptr);
    EXPECT_TRUE(state.register_list.players.empty());
    for (const char* work : {"Daty.tmp", "baza.tmp", "Zawodnicy.tmp", "Ranking.tmp"})
        EXPECT_FALSE(dir.exists(work)) << work;
}

// With RANK_GAMES 2 only the last two scalps count, but Daty.stt gets every
// game of the tournament: the records are those of the end with RANK_GAMES 4,
// under the rankings of the last two scalps.
TEST_F(EndingFixture, DatyGetsEveryGameOfATournamentLongerThanRankGames) {
    state.settings.RANK_GAMES = 2;
    const WriteFailures failures = end_with_ranking(state, dir.path(), clock);
    EXPECT_TRUE(failures.empty()) << failures.text();
    std::string expected = ending_data("expected_Daty.stt");
    const std::pair<std::string, std::string> ratings[] = {
        {pl("Kraków 122.50 6"), pl("Kraków 100.00 6")},  // 150 50
        {pl("Sopot 125.00 5"), pl("Sopot 145.00 5")},    // 90 200
        {pl("Gdańsk 130.00 6"), pl("Gdańsk 150.00 6")},  // 150 150
        {pl("Lublin 135.00 5"), pl("Lublin 145.00 5")},  // 140 150
    };
    for (const auto& [from, to] : ratings) {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    }
    EXPECT_SAME_TEXT(expected, dir.read(kDatesFile));

    Register back;
    Settings every;
    every.RANK_GAMES = 200;
    every.RANK_DAYS = 1000000;
    load_register(dir.path(), every, clock, back);
    const player_* nowak = find_player(back, pl("Adam"), pl("Nowak"));
    ASSERT_NE(nowak, nullptr);
    EXPECT_EQ(nowak->stored_games, 6);
    EXPECT_EQ(nowak->games, 6);
}

// The state file, the archive and the register are saved all together or not
// at all. When the save fails nothing is ended: the tournament stays as it was
// (the withdrawn apart, the equalisations in), the register as it was loaded,
// and the end can be tried again with the same result as a first end.
void fail_then_end_again(EndingFixture& f, const std::filesystem::path& blocked) {
    const std::string before = register_picture(f.state.register_list);
    // A folder in the place of one file of the save.
    std::filesystem::remove(f.dir.path() / blocked);
    std::filesystem::create_directory(f.dir.path() / blocked);
    try {
        end_with_ranking(f.state, f.dir.path(), f.clock);
        ADD_FAILURE() << "the end went on without its save";
    } catch (const FileWriteError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(blocked.filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find(pl("Turniej nie został zakończony")), std::string::npos);
    }
    ASSERT_NE(f.state.current_tournament, nullptr);
    EXPECT_EQ(f.t().participants.size(), 4u);
    EXPECT_EQ(f.t().withdrawn.size(), 1u);
    EXPECT_EQ(f.participants[2]->eq_big, 2);
    EXPECT_EQ(f.participants[2]->eq_small, 50);
    EXPECT_EQ(f.participants[2]->big_points, 4);
    EXPECT_EQ(f.participants[2]->small_points, 670);
    EXPECT_EQ(register_picture(f.state.register_list), before);
    EXPECT_EQ(f.dir.read(kArchiveFile), ending_data("baza.stt"));
    EXPECT_EQ(f.dir.read(kDatesFile), ending_data("Daty.stt"));
    EXPECT_FALSE(f.dir.exists(kRankingListFile));
    EXPECT_FALSE(std::filesystem::exists(f.folder() / "Puchar_Zimy.txt"));

    std::filesystem::remove(f.dir.path() / blocked);
    const WriteFailures failures = end_with_ranking(f.state, f.dir.path(), f.clock);
    EXPECT_TRUE(failures.empty()) << failures.text();
    EXPECT_SAME_TEXT(ending_data("expected_state.stt"), f.in_folder("Puchar_Zimy.stt"));
    EXPECT_SAME_TEXT(ending_data("baza.stt") + ending_data("expected_archive_entry.stt"),
                     f.dir.read(kArchiveFile));
    EXPECT_SAME_TEXT(ending_data("expected_Zawodnicy.stt"), f.dir.read(kPlayersFile));
    EXPECT_SAME_TEXT(ending_data("expected_Daty.stt"), f.dir.read(kDatesFile));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), f.in_folder("Puchar_Zimy.txt"));
    EXPECT_SAME_TEXT(ending_data("expected_Ranking.txt"), f.dir.read(kRankingListFile));
    EXPECT_EQ(f.state.current_tournament, nullptr);
}

TEST_F(EndingFixture, AStateFileThatCannotBeSavedLeavesTheTournamentOpen) {
    fail_then_end_again(*this, std::filesystem::path("Puchar_Zimy") / "Puchar_Zimy.stt");
}

TEST_F(EndingFixture, ARegisterThatCannotBeSavedLeavesTheTournamentOpen) {
    fail_then_end_again(*this, kPlayersFile);
}

// Without ranking the state file alone keeps what the reports cannot give
// back; when it cannot be written the tournament is not ended either.
TEST_F(EndingFixture, WithoutRankingAStateFileThatCannotBeWrittenEndsNothing) {
    std::filesystem::create_directory(folder() / "Puchar_Zimy.stt");
    EXPECT_THROW(end_without_ranking(state, dir.path(), clock), FileWriteError);
    ASSERT_NE(state.current_tournament, nullptr);
    EXPECT_EQ(t().withdrawn.size(), 1u);
    EXPECT_EQ(participants[2]->eq_big, 2);
    EXPECT_EQ(participants[2]->big_points, 4);
    EXPECT_FALSE(std::filesystem::exists(folder() / "Puchar_Zimy.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "Puchar_ZimyHH.txt"));

    std::filesystem::remove(folder() / "Puchar_Zimy.stt");
    const WriteFailures failures = end_without_ranking(state, dir.path(), clock);
    EXPECT_TRUE(failures.empty()) << failures.text();
    EXPECT_SAME_TEXT(ending_data("expected_state.stt"), in_folder("Puchar_Zimy.stt"));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), in_folder("Puchar_Zimy.txt"));
    EXPECT_SAME_TEXT(ending_data("expected_histories.txt"), in_folder("Puchar_ZimyHH.txt"));
    EXPECT_EQ(state.current_tournament, nullptr);
}

TEST_F(EndingFixture, WithoutRankingLeavesTheRegisterTheArchiveAndTheRankingList) {
    dir.write(kRankingListFile, "poprzedni ranking\n");
    const WriteFailures failures = end_without_ranking(state, dir.path(), clock);
    EXPECT_TRUE(failures.empty()) << failures.text();

    EXPECT_SAME_TEXT(ending_data("expected_state.stt"), in_folder("Puchar_Zimy.stt"));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), in_folder("Puchar_Zimy.txt"));
    EXPECT_SAME_TEXT(ending_data("expected_histories.txt"), in_folder("Puchar_ZimyHH.txt"));
    EXPECT_EQ(dir.read(kPlayersFile), ending_data("Zawodnicy.stt"));
    EXPECT_EQ(dir.read(kDatesFile), ending_data("Daty.stt"));
    EXPECT_EQ(dir.read(kArchiveFile), ending_data("baza.stt"));
    EXPECT_EQ(dir.read(kRankingListFile), "poprzedni ranking\n");
    EXPECT_EQ(state.current_tournament, nullptr);
    EXPECT_TRUE(state.register_list.players.empty());
}

// A refusal comes before the first write and leaves records and files as they were.
TEST_F(EndingFixture, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(EndingFixture&)> arrange;
    };
    const Case cases[] = {
        {"round open", [](EndingFixture& f) { f.state.round_open = true; }},
        // Changed behind the program's back after the load: found only while
        // the register files are prepared, after the ranking update.
        {"Daty.stt damaged",
         [](EndingFixture& f) { f.dir.write("Daty.stt", "Adam Nowak Krakow 150.00 x\n"); }},
        {"register read in part", [](EndingFixture& f) { f.state.register_list.partial = true; }},
        // Last, as it stays: a score from before score entry had its range: baza.stt takes none.
        {"score beyond the range",
         [](EndingFixture& f) { f.participants[0]->history[0].own_score = 2147483647; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndingFixture& f = *this;
        f.state.round_open = false;
        f.state.register_list.partial = false;
        for (const char* file : {"Zawodnicy.stt", "Daty.stt", "baza.stt"}) {
            std::filesystem::remove_all(f.dir / file);
            f.dir.write(file, ending_data(file));
        }
        const std::string before = register_picture(f.state.register_list);
        c.arrange(f);
        EXPECT_THROW(end_with_ranking(f.state, f.dir.path(), f.clock), Error);
        ASSERT_NE(f.state.current_tournament, nullptr);
        EXPECT_EQ(f.t().participants.size(), 4u);
        EXPECT_EQ(f.participants[2]->eq_big, 2);  // equalisations still in
        EXPECT_EQ(register_picture(f.state.register_list), before);
        EXPECT_FALSE(std::filesystem::exists(folder() / "Puchar_Zimy.stt"));
        EXPECT_FALSE(f.dir.exists(kRankingListFile));
        EXPECT_EQ(f.dir.read(kPlayersFile), ending_data("Zawodnicy.stt"));
        EXPECT_EQ(f.dir.read(kArchiveFile), ending_data("baza.stt"));
    }
    state.round_open = true;
    EXPECT_THROW(end_without_ranking(state, dir.path(), clock), Error);
    EXPECT_NE(state.current_tournament, nullptr);
}

TEST_F(EndingFixture, RoundOpenRefusesWithTheMessage) {
    state.round_open = true;
    try {
        check_can_end(state);
        FAIL() << "no refusal";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), pl("Poprzednia runda jeszcze trwa"));
    }
}

// A file that cannot be written is named; the others are written and the end completes.
TEST_F(EndingFixture, FilesThatCannotBeWrittenAreReportedAndTheRestWritten) {
    std::filesystem::create_directory(dir /
                                      "Ranking.txt");  // a folder cannot be replaced by a file
    std::filesystem::create_directory(folder() / "Puchar_ZimyHH.txt");
    const WriteFailures failures = end_with_ranking(state, dir.path(), clock);
    ASSERT_EQ(failures.messages().size(), 2u) << failures.text();
    EXPECT_NE(failures.messages()[0].find("Puchar_ZimyHH.txt"), std::string::npos);
    EXPECT_NE(failures.messages()[1].find("Ranking.txt"), std::string::npos);
    EXPECT_SAME_TEXT(ending_data("expected_Daty.stt"), dir.read(kDatesFile));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), in_folder("Puchar_Zimy.txt"));
    EXPECT_EQ(state.current_tournament, nullptr);
}

TEST_F(EndingFixture, ArchiveHoldsTheTournamentOnlyByNameAndDateAtAnEntryStart) {
    struct Case {
        const char* what;
        std::string archive;
        bool holds;
    };
    const std::string entry = ending_data("expected_archive_entry.stt");
    const Case cases[] = {
        {"no archive", "", false},
        {"other tournament only", ending_data("baza.stt"), false},
        {"first entry", entry, true},
        {"after another entry", ending_data("baza.stt") + entry, true},
        {"same name, other date",
         "Puchar_Zimy 2025-12-12\nVERSION 15\n0 0 0 2025-12-12\n----------\n", false},
        {"name inside a state", "Jesien 2026-03-07\nPuchar_Zimy 2026-12-12\n----------\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "baza.stt");
        if (!c.archive.empty())
            dir.write("baza.stt", c.archive);
        EXPECT_EQ(archive_holds_tournament(dir.path(), t()), c.holds);
    }
}

}  // namespace
}  // namespace selvano
