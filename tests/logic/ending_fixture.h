// The tournament of tests/data/ending (its README.md tells the scenario),
// built straight into the records over the register of that folder, for the
// tests of the ways a tournament is ended or confirmed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/dates.h"
#include "register/register_files.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano::test {

inline std::string ending_data(const std::string& name) {
    return read_bytes(std::filesystem::path(SELVANO_TEST_DATA) / "ending" / name);
}

// Midday on 15 December 2026, three days after the tournament date set in build_tournament.
inline const double kToday = date_from_ymd(2026, 12, 15) + 0.5;

// The register of tests/data/ending loaded as a tournament screen loads it,
// and "Puchar_Zimy" of 12 December 2026 after three rounds: Nowak, Wilk, Mak
// and Lis active in standings order, Zając withdrawn after round 2, an
// equalisation of 1.0 and 50 for Mak before round 3.
class EndingFixture : public ::testing::Test {
  public:
    // The three register files are copied into the fresh temporary folder first. The settings are
    // set next because load_register reads state.settings. The tournament is built only once the
    // register is loaded, since join looks players up in it.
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

    // The tournament owns the participant; the raw pointer kept in participants stays valid after
    // the entry is moved into withdrawn. EXPECT_NE does not stop the test, so an unknown name
    // leaves a null player.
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

    // Totals are set directly, not summed from the games. For example, Nowak's 880 small points
    // are 300 + 320 + 260 from his three games.
    static void points(participant_& p, int first_seats, int big, int small, int eq_big = 0,
                       int eq_small = 0) {
        p.first_seats = first_seats;
        p.big_points = big;
        p.small_points = small;
        p.eq_big = eq_big;
        p.eq_small = eq_small;
    }

    // Scores follow pairs position by position. In round 1, 1 meets 2 at 300 to 250 and 3 meets 4,
    // while the fifth number is alone with kNoScore.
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
        // Zając joined last, so back() is her entry; the moved-from empty slot is then popped off.
        t().withdrawn.push_back({std::move(t().participants.back())});
        t().participants.pop_back();
    }

    // Valid only after build_tournament has created the tournament.
    tournament_& t() { return *state.current_tournament; }
    // The tournament's own folder inside the temporary register folder; the constructor creates
    // it.
    std::filesystem::path folder() const { return dir.path() / "Puchar_Zimy"; }
    std::string in_folder(const std::string& name) const { return read_bytes(folder() / name); }

    TempDir dir;
    FixedClock clock;
    AppState state;
    std::vector<participant_*> participants;
};

}  // namespace selvano::test
