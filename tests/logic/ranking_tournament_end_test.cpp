// Ending a tournament: a whole tournament ended with ranking and without,
// every file compared with files written by hand (tests/data/ending, the
// scenario in its README.md), the refusals that change nothing and the
// files that cannot be written.
#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"
#include "ranking/ranking_list.h"
#include "ranking/tournament_end.h"
#include "register/register_files.h"
#include "round_test_support.h"
#include "setup/tournament_name.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::read_bytes;
using test::TempDir;

std::string ending_data(const std::string& name) {
    return read_bytes(std::filesystem::path(SELVANO_TEST_DATA) / "ending" / name);
}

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

const double kToday = date_from_ymd(2026, 12, 15) + 0.5;

// The register of tests/data/ending loaded as a tournament screen loads it,
// and "Puchar_Zimy" of 12 December 2026 after three rounds: Nowak, Wilk, Mak
// and Lis active in standings order, Zając withdrawn after round 2, an
// equalisation of 1.0 and 50 for Mak before round 3.
class EndingFixture : public ::testing::Test {
  public:
    EndingFixture() : clock(kToday) {
        for (const char* file : {"Zawodnicy.stt", "Daty.stt", "baza.stt"})
            dir.write(file, ending_data(file));
        state.settings.RANK_GAMES = 4;
        state.settings.RANK_START = 3;
        state.settings.RANK_DAYS = 0;
        load_register(dir.path(), state.settings, clock, state.register_list);
        build_tournament();
        std::filesystem::create_directory(folder());
    }

    participant_& join(const char* first, const char* surname, int number, int tour_rank) {
        auto p = std::make_unique<participant_>();
        p->player = find_player(state.register_list, pl(first), pl(surname));
        EXPECT_NE(p->player, nullptr) << surname;
        p->number = number;
        p->tour_rank = tour_rank;
        participants.push_back(p.get());
        t().participants.push_back(std::move(p));
        return *t().participants.back();
    }

    static void play(participant_& p, int opponent, int round, int opponent_rank, int own,
                     int other, int table, int eq_big = 0, int eq_small = 0) {
        append_game(p, {opponent, round, opponent_rank, own, other, table, eq_big, eq_small});
    }

    static void points(participant_& p, int first_seats, int big, int small, int eq_big = 0,
                       int eq_small = 0) {
        p.first_seats = first_seats;
        p.big_points = big;
        p.small_points = small;
        p.eq_big = eq_big;
        p.eq_small = eq_small;
    }

    void add_round(int number, std::vector<int> pairs, std::vector<int> scores) {
        auto round = std::make_unique<round_>();
        round->round_number = number;
        round->pairs = std::move(pairs);
        round->scores = std::move(scores);
        t().rounds.push_back(std::move(round));
    }

    void build_tournament() {
        state.current_tournament = std::make_unique<tournament_>();
        t().name = "Puchar_Zimy";
        t().date = date_from_ymd(2026, 12, 12);
        t().rounds_played = 3;
        add_round(1, {1, 2, 3, 4, 5}, {300, 250, 200, 200, kNoScore});
        add_round(2, {5, 1, 2, 3, 4}, {280, 320, 310, 190, kNoScore});
        add_round(3, {1, 3, 4, 2}, {260, 270, 220, 300});

        participant_& nowak = join("Adam", "Nowak", 1, 150);
        play(nowak, 2, 1, 140, 300, 250, 1);
        play(nowak, 5, 2, 100, 320, 280, 1);
        play(nowak, 3, 3, 100, 260, 270, 1);
        points(nowak, 2, 4, 880);
        participant_& wilk = join("Dorota", "Wilk", 2, 140);
        play(wilk, 1, 1, 150, 250, 300, 1);
        play(wilk, 3, 2, 100, 310, 190, 2);
        play(wilk, 4, 3, 100, 300, 220, 2);
        points(wilk, 1, 4, 860);
        participant_& mak = join("Cezary", "Mak", 4, 100);
        play(mak, 3, 1, 100, 200, 200, 2);
        play(mak, 2, 3, 140, 220, 300, 2, 2, 50);
        points(mak, 1, 4, 670, 2, 50);
        participant_& lis = join("Beata", "Lis", 3, 100);
        play(lis, 4, 1, 100, 200, 200, 2);
        play(lis, 2, 2, 140, 190, 310, 2);
        play(lis, 1, 3, 150, 270, 260, 1);
        points(lis, 1, 3, 660);
        participant_& zajac = join("Ewa", "Zając", 5, 100);
        play(zajac, 1, 2, 150, 280, 320, 1);
        points(zajac, 1, 1, 480);
        t().withdrawn.push_back({std::move(t().participants.back())});
        t().participants.pop_back();
    }

    tournament_& t() { return *state.current_tournament; }
    std::filesystem::path folder() const { return dir.path() / "Puchar_Zimy"; }
    std::string in_folder(const std::string& name) const { return read_bytes(folder() / name); }

    TempDir dir;
    FixedClock clock;
    AppState state;
    std::vector<participant_*> participants;
};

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
