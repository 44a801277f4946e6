/*
 * Tests the file that keeps a round which is open but not yet accepted: "Runda N", the number of
 * places, the pairing, the scores with "-" for none, then "Koniec". keep_open_round writes the
 * file only while a round is open, and read_open_round parses it back. take_up_open_round either
 * restores the round on a yes or deletes the file on a no. A file that does not fit the tournament
 * is reported and left untouched. A POSIX test kills a playing child process and checks that
 * continue_tournament brings the half-scored round back. The last test checks that cancelling a
 * round or changing the field updates the kept file.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "pairing/danish.h"
#include "round/acceptance.h"
#include "round/cancellation.h"
#include "round/field_change.h"
#include "round/field_return.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "round_test_support.h"
#include "setup/field.h"
#include "setup/start.h"
#include "storage/continue_tournament.h"
#include "storage/open_round_file.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TournamentFixture;

// Four players at two tables, the first one scored.
TournamentFixture half_round(int rounds_played = 0) {
    // The pairing {3,1,4,2} seats participants 3 and 1 at table 1 and participants 4 and 2 at
    // table 2. Only table 1 has its two scores, 350 and -12.
    TournamentFixture f;
    for (const char* surname : {"A", "B", "C", "D"})
        f.add("Gracz", surname);
    // The file records round rounds_played + 1, so half_round(1) keeps "Runda 2".
    f.tournament().rounds_played = rounds_played;
    f.state.pair_array = {3, 1, 4, 2};
    f.state.score_array = {350, -12, kNoScore, kNoScore};
    f.state.round_open = true;
    return f;
}

TEST(OpenRoundFile, TextAsDocumented) {
    // Five places with an odd count, and each kNoScore is written as "-".
    EXPECT_EQ(open_round_text(2, {3, 1, 4, 2, 5}, {350, -12, kNoScore, kNoScore, kNoScore}),
              "Runda 2\n5\n3 1 4 2 5\n350 -12 - - -\nKoniec\n");
}

TEST(OpenRoundFile, KeptAndReadBack) {
    TournamentFixture f = half_round(1);
    TempDir dir;
    keep_open_round(f.state, dir.path());
    EXPECT_EQ(dir.read("Liga/Liga.rnd"), "Runda 2\n4\n3 1 4 2\n350 -12 - -\nKoniec\n");
    const auto kept = read_open_round(dir.path(), f.tournament());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->round, 2);
    EXPECT_EQ(kept->pairs, f.state.pair_array);
    EXPECT_EQ(kept->scores, f.state.score_array);
    // Table 1 has both scores and table 2 has none, so one table counts as entered.
    EXPECT_EQ(kept->entered_tables, 1);

    // No round open: nothing is written.
    TournamentFixture idle = half_round();
    idle.state.round_open = false;
    TempDir other;
    keep_open_round(idle.state, other.path());
    // Not even the tournament folder is created.
    EXPECT_FALSE(other.exists("Liga"));
}

TEST(TakeUpOpenRound, YesOpensTheRoundAsItWasNoRemovesTheFile) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        TournamentFixture f = half_round(0);
        TempDir dir;
        keep_open_round(f.state, dir.path());
        // The state is cleared so that a restored pairing can only have come from the file.
        f.state.round_open = false;
        f.state.pair_array.clear();
        f.state.score_array.clear();
        test::ScriptedPrompt prompt;
        prompt.confirm_answers = {yes};
        EXPECT_EQ(take_up_open_round(f.state, dir.path(), prompt), yes);
        ASSERT_EQ(prompt.confirm_questions.size(), 1u);
        // rounds_played is 0, so this is round 1, with 1 of its 2 tables scored.
        EXPECT_EQ(prompt.confirm_questions[0],
                  pl("Runda 1 nie została zaakceptowana przed zamknięciem programu (wyniki 1 z 2 "
                     "stołów). Przywrócić tę rundę?"));
        EXPECT_TRUE(prompt.reports.empty());
        EXPECT_EQ(f.state.round_open, yes);
        if (yes) {
            EXPECT_EQ(f.state.pair_array, (std::vector<int>{3, 1, 4, 2}));
            EXPECT_EQ(f.state.score_array, (std::vector<int>{350, -12, kNoScore, kNoScore}));
            EXPECT_TRUE(dir.exists("Liga/Liga.rnd"));  // kept until the round is booked
        } else {
            EXPECT_TRUE(f.state.pair_array.empty());
            EXPECT_FALSE(dir.exists("Liga/Liga.rnd"));
        }
    }
}

// Every case runs against rounds_played 1 with four participants, so only "Runda 2" with four
// places fits. Each bad file gives exactly one report, no question, and stays byte for byte as it
// was.
TEST(TakeUpOpenRound, AFileThatDoesNotFitIsReportedAndLeftAlone) {
    struct Case {
        const char* what;
        std::string text;
        const char* said;  // part of the report (UTF-8)
    };
    const Case cases[] = {
        {"an accepted round", "Runda 1\n4\n3 1 4 2\n350 -12 - -\nKoniec\n", "runda 1 nie jest"},
        {"a round ahead", "Runda 3\n4\n3 1 4 2\n350 -12 - -\nKoniec\n", "runda 3 nie jest"},
        {"an unknown participant", "Runda 2\n4\n3 1 9 2\n350 -12 - -\nKoniec\n",
         "numer 9 nie należy"},
        {"a participant twice", "Runda 2\n4\n3 1 3 2\n350 -12 - -\nKoniec\n",
         "numer 3 występuje dwa razy"},
        {"another field size", "Runda 2\n2\n3 1\n350 -12\nKoniec\n", "liczba miejsc 2"},
        {"cut short", "Runda 2\n4\n3 1 4 2\n350 -12 -", "plik kończy się"},
        {"no end word", "Runda 2\n4\n3 1 4 2\n350 -12 - -\n", "plik kończy się"},
        {"more after the end", "Runda 2\n4\n3 1 4 2\n350 -12 - -\nKoniec\n7\n", "za słowem"},
        {"a table with one score", "Runda 2\n4\n3 1 4 2\n350 - - -\nKoniec\n", "stół 1"},
        {"a score that is no number", "Runda 2\n4\n3 1 4 2\n350 x - -\nKoniec\n",
         "niepoprawny wynik"},
        {"not a kept round", "Koniec\n", "Runda"},
        {"empty", "", "plik kończy się"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TournamentFixture f = half_round(1);
        f.state.round_open = false;
        TempDir dir;
        fs::create_directory(dir / "Liga");
        dir.write("Liga/Liga.rnd", c.text);
        test::ScriptedPrompt prompt;
        prompt.reports_expected = true;
        EXPECT_FALSE(take_up_open_round(f.state, dir.path(), prompt));
        EXPECT_TRUE(prompt.confirm_questions.empty());
        ASSERT_EQ(prompt.reports.size(), 1u);
        const std::string report = cp1250_to_utf8(prompt.reports[0]);
        EXPECT_NE(report.find("Liga/Liga.rnd"), std::string::npos) << report;
        EXPECT_NE(report.find(c.said), std::string::npos) << report;
        EXPECT_FALSE(f.state.round_open);
        EXPECT_EQ(dir.read("Liga/Liga.rnd"), c.text);
    }
}

TEST(TakeUpOpenRound, AFileThatCannotBeReadIsReported) {
    TournamentFixture f = half_round(1);
    f.state.round_open = false;
    TempDir dir;
    // A directory stands where the file should be, so reading it fails. The failure is reported,
    // and the directory is not removed.
    fs::create_directories(dir / "Liga" / "Liga.rnd");
    test::ScriptedPrompt prompt;
    prompt.reports_expected = true;
    EXPECT_FALSE(take_up_open_round(f.state, dir.path(), prompt));
    ASSERT_EQ(prompt.reports.size(), 1u);
    EXPECT_NE(cp1250_to_utf8(prompt.reports[0]).find("Nie można odczytać pliku Liga/Liga.rnd"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "Liga" / "Liga.rnd"));
}

TEST(TakeUpOpenRound, AByeWithAScoreIsRefused) {
    TournamentFixture f;
    for (const char* surname : {"A", "B", "C"})
        f.add("Gracz", surname);
    TempDir dir;
    fs::create_directory(dir / "Liga");
    // Three places seat players 1 and 2 at table 1 and player 3 alone. The score 200 given to that
    // lone player is what gets refused.
    dir.write("Liga/Liga.rnd", "Runda 1\n3\n1 2 3\n5 4 200\nKoniec\n");
    test::ScriptedPrompt prompt;
    prompt.reports_expected = true;
    EXPECT_FALSE(take_up_open_round(f.state, dir.path(), prompt));
    ASSERT_EQ(prompt.reports.size(), 1u);
    EXPECT_NE(cp1250_to_utf8(prompt.reports[0]).find("pauzujący"), std::string::npos);
}

#ifndef _WIN32  // a child killed by a signal: POSIX only (Windows: platform_files_test)
// Writes each value followed by a blank. The child and the parent render pairs and scores the same
// way, so the two texts can be compared directly.
std::string numbers(const std::vector<int>& values) {
    std::ostringstream out;
    for (int value : values)
        out << value << ' ';
    return out.str();
}

// A tournament of five players with round 1 accepted and saved, round 2
// paired and one table scored, as the program does it; then the process dies.
void play_until_killed(const fs::path& dir) {
    AppState state;
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.5);
    SeededRandom random(7);
    open_setup(state, dir, clock);
    for (int line = 0; line < 5; ++line)
        add_to_field(state, line);
    std::string name = "Liga";
    start_tournament(state, dir, clock, name);
    open_round(state, pair_danish(state, random), random, dir);
    for (int table = 0; table < 2; ++table)
        enter_table_scores(state, dir, table, "300", std::to_string(200 + table));
    // Accepting the round saves the tournament, so the state file records one round played.
    accept_round(state, dir, [](FileCommit& files, const AppState& saved) {
        stage_tournament(files, *saved.current_tournament);
    });
    open_round(state, pair_danish(state, random), random, dir);
    // Only table index 1 of round 2 gets scores, which gives "1 z 2" in the question.
    enter_table_scores(state, dir, 1, "410", "290");
    std::ofstream(dir / "expected") << numbers(state.pair_array) << '\n'
                                    << numbers(state.score_array) << '\n';
    ::raise(SIGKILL);
}

TEST(ContinueTournament, AHalfPlayedRoundComesBackAfterAKill) {
    TempDir dir;
    fs::copy_file(fs::path(SELVANO_TEST_DATA) / "round_play" / "Zawodnicy.stt",
                  dir / "Zawodnicy.stt");
    fs::copy_file(fs::path(SELVANO_TEST_DATA) / "round_play" / "Config.stt", dir / "Config.stt");
    // The child catches any exception and leaves with _exit(2), which runs no exit handlers. A
    // failed play therefore shows as a normal exit, and WIFSIGNALED below holds only if the kill
    // was reached.
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            play_until_killed(dir.path());
        } catch (const std::exception& error) {
            std::cerr << "the play failed: " << cp1250_to_utf8(error.what()) << '\n';
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the play stopped early: " << status;

    AppState state;
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.5);
    test::ScriptedPrompt prompt;
    prompt.confirm_answers = {true};
    // Loading the saved tournament finds the kept round file and asks once whether to restore it.
    ASSERT_EQ(continue_tournament(state, dir.path(), "Liga", prompt, clock), LoadStatus::loaded);
    ASSERT_EQ(prompt.confirm_questions.size(), 1u);
    EXPECT_EQ(prompt.confirm_questions[0],
              pl("Runda 2 nie została zaakceptowana przed zamknięciem programu (wyniki 1 z 2 "
                 "stołów). Przywrócić tę rundę?"));
    EXPECT_TRUE(state.round_open);
    // Round 2 was never accepted, so only round 1 counts as played.
    EXPECT_EQ(state.current_tournament->rounds_played, 1);
    EXPECT_EQ(numbers(state.pair_array) + "\n" + numbers(state.score_array) + "\n",
              dir.read("expected"));
    // The round goes on where it stopped.
    const ScoreEntryResult view = open_round_view(state);
    EXPECT_FALSE(view.all_scored);
    // In the child only table index 1 was scored, so the first unscored line, 0, is the one
    // proposed.
    EXPECT_EQ(view.proposed_line, 0);
}
#endif

}  // namespace

// What a crash brings back follows the round: a cancelled round never, a round
// whose field changed as it was changed.
TEST(KeptRound, FollowsCancellationAndChangesOfTheField) {
    // Runs in the parent process with no kill. It checks the kept file directly after each round
    // operation.
    TempDir dir;
    fs::copy_file(fs::path(SELVANO_TEST_DATA) / "round_play" / "Zawodnicy.stt",
                  dir / "Zawodnicy.stt");
    fs::copy_file(fs::path(SELVANO_TEST_DATA) / "round_play" / "Config.stt", dir / "Config.stt");
    AppState state;
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.5);
    SeededRandom random(7);
    open_setup(state, dir.path(), clock);
    for (int line = 0; line < 5; ++line)
        add_to_field(state, line);
    std::string name = "Liga";
    start_tournament(state, dir.path(), clock, name);
    const fs::path kept = open_round_file_path(dir.path(), "Liga");

    open_round(state, pair_danish(state, random), random, dir.path());
    ASSERT_TRUE(fs::exists(kept));
    // A cancelled round removes its kept file, so a crash afterwards has nothing to bring back.
    EXPECT_TRUE(cancel_round(state, dir.path()).failures.empty());
    EXPECT_FALSE(fs::exists(kept));

    open_round(state, pair_danish(state, random), random, dir.path());
    // Withdrawing one of the five participants during the open round leaves four. The kept file is
    // rewritten with the new four-place pairing.
    withdraw_participant(state, participant_to_withdraw(state, 0));
    EXPECT_TRUE(return_to_tournament(state, dir.path()).failures.empty());
    const auto round = read_open_round(dir.path(), *state.current_tournament);
    ASSERT_TRUE(round.has_value());
    EXPECT_EQ(round->pairs, state.pair_array);
    EXPECT_EQ(round->pairs.size(), 4u);
}

}  // namespace selvano
