// The small tournament of tests/data/rounds (its README.md) played through
// the logic, for the tests of the web pages it writes (tests/data/web).
#pragma once

#include <filesystem>
#include <string>

#include "core/dates.h"
#include "core/platform.h"
#include "core/text_format.h"
#include "pairing/danish.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "round/standings.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano::test {

class WebTournament {
  public:
    WebTournament() : f("Puchar_Łodzi") {
        f.tournament().date = date_from_ymd(2026, 12, 12);
        f.add("Adam", "Nowak", 152, "Kraków", 152.4f);
        f.add("Maria", "Zielińska", 140, "Sopot", 140.0f);
        f.add("Jan", "Wiśniewski", 121, "Poznań", 118.0f).rank_override = 120.5f;
        f.add("Łukasz", "Żak", 100, "Łódź", 131.0f);
        f.add("Ewa", "Kowalska", 100, "Gdańsk", 98.2f);
        www = dir.path() / platform::path_from_cp1250(f.tournament().name) / "www";
    }

    // An equalisation as the equalisation screen gives it, then the standings.
    void equalise(int number, int big, int small) {
        participant_& p = f.by_number(number);
        p.eq_big += big;
        p.big_points += big;
        p.eq_small += small;
        p.small_points += small;
        show_standings(f.tournament());
    }

    // The three rounds of the scenario with their equalisations.
    void play_three_rounds() {
        ScriptedRandom random{1, 0, 1};
        const std::vector<std::vector<std::pair<const char*, const char*>>> rounds = {
            {{"350", "350"}, {"410", "-15"}},
            {{"300", "420"}, {"380", "290"}},
            {{"280", "280"}, {"505", "1234"}},
        };
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            const OpenRoundResult opened =
                open_round(f.state, pair_danish(f.state, random), random, dir.path());
            EXPECT_TRUE(opened.failures.empty()) << opened.failures.text();
            for (std::size_t t = 0; t < rounds[r].size(); ++t)
                enter_table_scores(f.state, static_cast<int>(t), rounds[r][t].first,
                                   rounds[r][t].second);
            const AcceptanceResult accepted = accept_round(f.state, dir.path());
            EXPECT_TRUE(accepted.failures.empty()) << accepted.failures.text();
            if (r == 0)
                equalise(3, 2, 30);
            if (r == 1)
                equalise(4, -1, -10);
        }
    }

    std::string page(const std::string& file) const { return read_bytes(www / file); }

    TournamentFixture f;
    TempDir dir;
    std::filesystem::path www;
};

// A hand-written expected page of tests/data/web.
inline std::string golden_page(const std::string& name) {
    return read_bytes(std::filesystem::path(SELVANO_TEST_DATA) / "web" / name);
}

}  // namespace selvano::test
