// Closing the program while a round is open and continuing the tournament:
// the tournament is on disk from its start, and a changed field is saved
// together with its open round, so that the continuation always finds the
// field, the overrides and the round's pairing and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "pairing/danish.h"
#include "round/acceptance.h"
#include "round/field_change.h"
#include "round/field_return.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "round/start_and_save.h"
#include "setup/field.h"
#include "setup/rank_change.h"
#include "setup/start.h"
#include "storage/continue_tournament.h"
#include "storage/open_round_file.h"
#include "storage/saved_tournaments.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const SaveTournament kSave = [](FileCommit& files, const AppState& state) {
    stage_tournament(files, *state.current_tournament);
};

// A register of `players` rated players ("Gracz Nazwisko<i>").
void write_register(const TempDir& dir, int players) {
    std::string text;
    for (int i = 0; i < players; ++i) {
        const int rank = 120 + 3 * i;
        text += "Gracz Nazwisko" + std::to_string(i) + " Miasto " + std::to_string(rank) +
                ".00 1\n" + std::to_string(rank) + " \n";
    }
    dir.write("Zawodnicy.stt", text);
    dir.write("Config.stt", "RANK_GAMES 60\nRANK_START 1\nBYE_SMALL 200\nRANK_DAYS 0\n");
}

struct Director {
    FixedClock clock{date_from_ymd(2026, 12, 15) + 0.5};
    SeededRandom random{11};
    AppState state;
    tournament_& current_tournament() { return *state.current_tournament; }
};

// The field of `players` with two rank overrides, started as "Liga".
void start_liga(Director& d, const TempDir& dir, int players) {
    open_setup(d.state, dir.path(), d.clock);
    for (int line = 0; line < players; ++line)
        add_to_field(d.state, line);
    confirm_rank_change(*d.current_tournament().participants[3], "175.50");
    confirm_rank_change(*d.current_tournament().participants[1], "101");
    std::string name = "Liga";
    ASSERT_TRUE(start_and_save_tournament(d.state, dir.path(), d.clock, name).empty());
}

struct Snapshot {
    std::vector<std::string> players;  // "number first surname tour_rank override"
    std::vector<int> pairs;
    std::vector<int> scores;
    int rounds_played = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const AppState& state) {
    Snapshot s;
    for (const auto& p : state.current_tournament->participants) {
        s.players.push_back(std::to_string(p->number) + " " + p->player->first_name + " " +
                            p->player->surname + " " + std::to_string(p->tour_rank) + " " +
                            std::to_string(p->rank_override));
    }
    s.pairs = state.pair_array;
    s.scores = state.score_array;
    s.rounds_played = state.current_tournament->rounds_played;
    return s;
}

// The next start of the program: "Kontynuacja Turnieju" with "Liga", the
// kept round taken up.
AppState continued(const TempDir& dir, test::ScriptedPrompt& prompt) {
    AppState state;
    FixedClock clock(date_from_ymd(2026, 12, 16) + 0.5);
    prompt.confirm_answers = {true};
    EXPECT_EQ(continue_tournament(state, dir.path(), "Liga", prompt, clock), LoadStatus::loaded);
    return state;
}

TEST(ContinueAfterClose, RoundOneWithEveryScoreComesBackWithItsFieldAndOverrides) {
    TempDir dir;
    write_register(dir, 24);
    Director d;
    start_liga(d, dir, 24);
    open_round(d.state, pair_danish(d.state, d.random), d.random, dir.path());
    for (int table = 0; table < 12; ++table)
        enter_table_scores(d.state, dir.path(), table, std::to_string(300 + table), "250");
    const Snapshot before = snapshot(d.state);

    const std::vector<SavedTournament> listed = list_saved_tournaments(dir.path());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Liga");
    EXPECT_EQ(listed[0].date, "2026-12-15");

    test::ScriptedPrompt prompt;
    AppState state = continued(dir, prompt);
    ASSERT_EQ(prompt.confirm_questions.size(), 1u);
    EXPECT_EQ(prompt.confirm_questions[0],
              pl("Runda 1 nie została zaakceptowana przed zamknięciem programu (wyniki 12 z 12 "
                 "stołów). Przywrócić tę rundę?"));
    ASSERT_TRUE(state.round_open);
    EXPECT_EQ(snapshot(state), before);
    // Both overrides came back (the snapshot holds them too).
    std::vector<float> overrides;
    for (const auto& p : state.current_tournament->participants) {
        if (p->rank_override > 0.0f)
            overrides.push_back(p->rank_override);
    }
    std::sort(overrides.begin(), overrides.end());
    EXPECT_EQ(overrides, (std::vector<float>{101.0f, 175.5f}));
    EXPECT_EQ(state.current_tournament->date, d.current_tournament().date);

    // The round goes on to its acceptance as if nothing had happened.
    const AcceptanceResult accepted = accept_round(state, dir.path(), kSave);
    EXPECT_TRUE(accepted.failures.empty()) << cp1250_to_utf8(accepted.failures.text());
    EXPECT_FALSE(dir.exists("Liga/Liga.rnd"));
}

// A field changed during a round is saved with the round: the continuation
// finds every player of the round in the state file, in round 1 and later.
TEST(ContinueAfterClose, AFieldChangedDuringTheRoundComesBackWithTheRound) {
    for (const bool after_a_round : {false, true}) {
        SCOPED_TRACE(after_a_round);
        TempDir dir;
        write_register(dir, 9);
        Director d;
        start_liga(d, dir, 7);
        if (after_a_round) {
            open_round(d.state, pair_danish(d.state, d.random), d.random, dir.path());
            for (int table = 0; table < 3; ++table)
                enter_table_scores(d.state, dir.path(), table, "300", "200");
            accept_round(d.state, dir.path(), kSave);
        }
        open_round(d.state, pair_danish(d.state, d.random), d.random, dir.path());
        enter_table_scores(d.state, dir.path(), 0, "410", "290");
        // Player 8 of the register joins, the participant on line 2 leaves.
        admit_player(d.state, player_to_admit(d.state, 8));
        withdraw_participant(d.state, participant_to_withdraw(d.state, 2));
        const FieldReturn back = return_to_tournament(d.state, dir.path(), kSave);
        EXPECT_TRUE(back.failures.empty()) << cp1250_to_utf8(back.failures.text());
        const Snapshot before = snapshot(d.state);

        test::ScriptedPrompt prompt;
        AppState state = continued(dir, prompt);
        EXPECT_TRUE(prompt.reports.empty());
        EXPECT_TRUE(state.round_open);
        EXPECT_EQ(snapshot(state), before);
        EXPECT_EQ(state.current_tournament->withdrawn.size(), after_a_round ? 1u : 0u);
    }
}

TEST(ContinueAfterClose, TheCloseQuestionNamesTheOpenRound) {
    TempDir dir;
    write_register(dir, 5);
    Director d;
    start_liga(d, dir, 5);
    EXPECT_EQ(open_round_close_note(d.state), "");
    open_round(d.state, pair_danish(d.state, d.random), d.random, dir.path());
    enter_table_scores(d.state, dir.path(), 1, "300", "200");
    EXPECT_EQ(cp1250_to_utf8(open_round_close_note(d.state)),
              "Runda 1 nie została zaakceptowana (wyniki 1 z 2 stołów). Po ponownym uruchomieniu "
              "można ją przywrócić przez \"Kontynuacja Turnieju\".");
}

// The start saves the tournament with no round played; a state file that
// cannot be written is reported and the tournament is started all the same.
TEST(StartAndSave, TheStateFileIsWrittenAtTheStartOrReported) {
    TempDir dir;
    write_register(dir, 4);
    Director d;
    start_liga(d, dir, 4);
    const std::string saved = dir.read("Liga/Liga.stt");
    EXPECT_EQ(saved.substr(0, saved.find('\n', saved.find('\n') + 1) + 1),
              "VERSION 15\n0 4 0 2026-12-15\n");

    TempDir blocked;
    write_register(blocked, 4);
    Director other;
    open_setup(other.state, blocked.path(), other.clock);
    for (int line = 0; line < 4; ++line)
        add_to_field(other.state, line);
    // The state file's work file cannot be made.
    fs::create_directories(blocked / "Zima" / "Zima.tmp" / "in the way");
    std::string name = "Zima";
    const WriteFailures failures =
        start_and_save_tournament(other.state, blocked.path(), other.clock, name);
    EXPECT_FALSE(failures.empty());
    EXPECT_EQ(other.current_tournament().name, "Zima");
    EXPECT_EQ(other.current_tournament().participants[0]->number, 1);
}

}  // namespace
}  // namespace selvano
