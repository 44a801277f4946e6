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
