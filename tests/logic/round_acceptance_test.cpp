/*
 * Tests booking and accepting a round. book_round reads the state's pair and score arrays, which
 * are aligned index by index with two entries per table, and turns them into points, game history
 * and a stored round record, then clears the arrays and closes the round. accept_round refuses
 * before changing anything when the round is not open, is incomplete or would overflow a counter.
 * Otherwise it books the round, orders the field, and stages both reports together with the state
 * file through a FileCommit that is handed to an optional save callback. The tests set the
 * fixture's state directly with open_with and inspect a TempDir afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"
#include "core/text_format.h"
#include "round/acceptance.h"
#include "round_test_support.h"
#include "storage/tournament_files.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// An open round of the fixture's participants with the given pairs and scores.
void open_with(TournamentFixture& f, std::vector<int> pairs, std::vector<int> scores) {
    // A pair index and a score index refer to the same player, so pairs {2,1} with scores
    // {400,350} mean 2 scored 400 against 1's 350.
    f.state.pair_array = std::move(pairs);
    f.state.score_array = std::move(scores);
    f.state.round_open = true;
}

// Table 1 is 2 against 1 at 400:350, so 2 wins 2 big points (half-point units) and 1 gets 0. Table
// 2 is a 300:300 draw, so 3 and 4 get 1 each. Only the first player of a pair counts a first seat.
TEST(BookRound, WinAndDrawFromBothSides) {
    TournamentFixture f;
    f.add("Adam", "A", 150);
    f.add("Bogdan", "B", 140);
    f.add("Cezary", "C", 130);
    f.add("Dorota", "D", 120);
    open_with(f, {2, 1, 3, 4}, {400, 350, 300, 300});
    book_round(f.state);

    const participant_& b = f.by_number(2);
    EXPECT_EQ(b.big_points, 2);
    EXPECT_EQ(b.small_points, 400);
    EXPECT_EQ(b.first_seats, 1);
    EXPECT_EQ(b.games, 1);
    // The opponent's rank is the value given to add (150 for Adam), and tables are counted from 1
    // in pair order.
    const game_& g = b.history[0];
    EXPECT_EQ(g.opponent, 1);
    EXPECT_EQ(g.round, 1);
    EXPECT_EQ(g.opponent_rank, 150);
    EXPECT_EQ(g.own_score, 400);
    EXPECT_EQ(g.opponent_score, 350);
    EXPECT_EQ(g.table, 1);

    const participant_& a = f.by_number(1);
    EXPECT_EQ(a.big_points, 0);
    EXPECT_EQ(a.small_points, 350);
    EXPECT_EQ(a.first_seats, 0);
    EXPECT_EQ(a.history[0].opponent_rank, 140);
    EXPECT_EQ(a.history[0].own_score, 350);

    for (int n : {3, 4}) {
        const participant_& p = f.by_number(n);
        EXPECT_EQ(p.big_points, 1) << n;
        EXPECT_EQ(p.small_points, 300) << n;
        EXPECT_EQ(p.history[0].table, 2) << n;
        EXPECT_EQ(p.first_seats, n == 3 ? 1 : 0) << n;
    }

    // After booking, the arrays are copied into a numbered round record and the working arrays are
    // emptied.
    const tournament_& t = f.tournament();
    EXPECT_EQ(t.rounds_played, 1);
    EXPECT_FALSE(f.state.round_open);
    ASSERT_EQ(t.rounds.size(), 1u);
    EXPECT_EQ(t.rounds[0]->round_number, 1);
    EXPECT_EQ(t.rounds[0]->pairs, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(t.rounds[0]->scores, (std::vector<int>{400, 350, 300, 300}));
    EXPECT_TRUE(f.state.pair_array.empty());
    EXPECT_TRUE(f.state.score_array.empty());
}

// Five players leave the fifth without an opponent; its kNoScore slot marks the bye. Two BYE_SMALL
// values show that the bye's small points come from the settings and are not fixed.
TEST(BookRound, TheByeGetsHalfAPointAndTheByeSmallPointsButNoGame) {
    for (int bye_small : {200, 150}) {
        TournamentFixture f;
        for (int i = 0; i < 5; ++i)
            f.add("G", "X");
        f.state.settings.BYE_SMALL = bye_small;
        open_with(f, {1, 2, 3, 4, 5}, {1, 0, 0, 1, kNoScore});
        book_round(f.state);
        const participant_& bye = f.by_number(5);
        EXPECT_EQ(bye.big_points, 1);
        EXPECT_EQ(bye.small_points, bye_small);
        EXPECT_EQ(bye.games, 0);
        EXPECT_EQ(bye.first_seats, 0);
        EXPECT_EQ(f.tournament().rounds[0]->scores[4], kNoScore);  // stays for ever
    }
}

// Each recorded game carries the change in the equalisation totals since the previous game, not
// the totals themselves.
TEST(BookRound, EqualisationsTravelWithTheNextGame) {
    // +1.0 and +30 before round 1, -0.5 and -10 before round 3.
    TournamentFixture f;
    participant_& p = f.add("Adam", "A");
    f.add("Bogdan", "B");
    const auto play = [&] {
        open_with(f, {1, 2}, {10, 20});
        book_round(f.state);
    };
    // Both the total and the points are moved, as an equalisation does. That gives +2 halves and
    // +30 before round 1.
    p.eq_big += 2;
    p.big_points += 2;
    p.eq_small += 30;
    p.small_points += 30;
    play();
    play();
    // The -1 half and -10 are counted from the totals as they stood at round 2, so only round 3
    // carries them.
    p.eq_big -= 1;
    p.big_points -= 1;
    p.eq_small -= 10;
    p.small_points -= 10;
    play();
    ASSERT_EQ(p.games, 3);
    EXPECT_EQ(p.history[0].eq_big_delta, 2);
    EXPECT_EQ(p.history[0].eq_small_delta, 30);
    EXPECT_EQ(p.history[1].eq_big_delta, 0);
    EXPECT_EQ(p.history[1].eq_small_delta, 0);
    EXPECT_EQ(p.history[2].eq_big_delta, -1);
    EXPECT_EQ(p.history[2].eq_small_delta, -10);
    EXPECT_EQ(p.history[2].round, 3);
    // The three 10:20 losses give 0 big and 30 small. Adding equalisations of 2-1 = 1 big and
    // 30-10 = 20 small gives 1 and 50.
    EXPECT_EQ(p.big_points, 1);  // three losses plus the equalisations
    EXPECT_EQ(p.small_points, 50);
    // The opponent received no equalisation, so its deltas stay 0.
    EXPECT_EQ(f.by_number(2).history[2].eq_big_delta, 0);
}

// What a refused acceptance must leave exactly as it was.
struct Snapshot {
    // One row per participant holding number, games, first seats, big and small points, in the
    // tournament's participant order.
    std::vector<std::vector<int>> participants;
    std::vector<int> pairs, scores;
    bool round_open;
    int rounds_played;
    size_t rounds;

    explicit Snapshot(TournamentFixture& f)
        : pairs(f.state.pair_array),
          scores(f.state.score_array),
          round_open(f.state.round_open),
          rounds_played(f.tournament().rounds_played),
          rounds(f.tournament().rounds.size()) {
        for (const auto& p : f.tournament().participants) {
            participants.push_back(
                {p->number, p->games, p->first_seats, p->big_points, p->small_points});
        }
    }
    // The defaulted comparison checks every member, so any changed counter, array or round count
    // fails.
    bool operator==(const Snapshot&) const = default;
};

// Each case breaks one condition on an open round of five: tables 1-2 and 3-4, and player 5 on the
// bye. The refusal must leave the Snapshot unchanged and no Liga folder on disk. A CapacityError
// must carry the general refusal text and is expected only where the message is empty; any other
// Error must match the case's message exactly.
TEST(BookRound, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(TournamentFixture&)> arrange;
        std::string message;  // UTF-8; empty: a CapacityError is enough
    };
    const std::vector<Case> cases{
        {"no round open", [](TournamentFixture& f) { f.state.round_open = false; },
         "Nie rozpoczęto nowej rundy"},
        {"a table without scores", [](TournamentFixture& f) { f.state.score_array[3] = kNoScore; },
         "Nie podano wszystkich wynikow"},
        {"a 251st game",
         [](TournamentFixture& f) {
             // Player 4 already holds kMaxGames games, so this round's game would be one more.
             participant_& p = f.by_number(4);
             for (int i = 0; i < kMaxGames; ++i)
                 append_game(p, game_{1, i + 1, 100, 0, 0, 1, 0, 0});
         },
         ""},
        {"small points beyond the 32-bit range",
         [](TournamentFixture& f) {
             // Player 2's 2147483000 plus the 1000 scored here gives 2147484000, past the 32-bit
             // maximum of 2147483647.
             f.by_number(2).small_points = 2147483000;
             f.state.score_array[1] = 1000;
         },
         ""},
        {"the bye beyond the 32-bit range",
         [](TournamentFixture& f) { f.by_number(5).small_points = 2147483600; }, ""},
    };
    for (const Case& c : cases) {
        TournamentFixture f;
        for (int i = 0; i < 5; ++i)
            f.add("G", strprintf("X%d", i + 1));
        open_with(f, {1, 2, 3, 4, 5}, {10, 20, 30, 40, kNoScore});
        c.arrange(f);
        const Snapshot before(f);
        TempDir dir;
        try {
            // No save callback is passed here, so the default is used.
            accept_round(f.state, dir.path());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CapacityError& error) {
            EXPECT_TRUE(c.message.empty()) << c.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(pl("Nie można zaakceptować rundy")),
                      std::string::npos);
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), pl(c.message)) << c.what;
        }
        EXPECT_TRUE(Snapshot(f) == before) << c.what;
        EXPECT_FALSE(dir.exists("Liga")) << c.what;
    }
}

// Participant 1 has kMaxGames-1 games, so this round brings it to exactly kMaxGames. That is still
// booked; only going beyond the limit is refused.
TEST(BookRound, TheTwoHundredFiftiethGameIsStillBooked) {
    TournamentFixture f;
    f.add("G", "X");
    f.add("G", "Y");
    for (int i = 0; i < kMaxGames - 1; ++i)
        append_game(f.by_number(1), game_{2, i + 1, 100, 0, 0, 1, 0, 0});
    open_with(f, {1, 2}, {1, 2});
    book_round(f.state);
    EXPECT_EQ(f.by_number(1).games, kMaxGames);
    EXPECT_EQ(f.by_number(1).history[kMaxGames - 1].own_score, 1);
}

TEST(AcceptRound, OrdersTheFieldWritesBothReportsThenSaves) {
    TournamentFixture f;
    f.add("Adam", "A");
    f.add("Bogdan", "B");
    f.add("Cezary", "C");
    f.tournament().rounds_played = 2;
    open_with(f, {1, 2, 3}, {100, 300, kNoScore});
    TempDir dir;
    int saves = 0;
    std::filesystem::create_directory(dir / "Liga");
    dir.write("Liga/Liga.rnd", "Runda 3\n");
    const AcceptanceResult result =
        accept_round(f.state, dir.path(), [&](FileCommit& files, const AppState& state) {
            // The callback runs once, after booking but before any report reaches disk. It stages
            // the state file into the same FileCommit as the reports.
            ++saves;
            // The state file is staged once the round is booked, and is
            // replaced together with the reports.
            EXPECT_EQ(state.current_tournament->rounds_played, 3);
            EXPECT_FALSE(state.round_open);
            EXPECT_EQ(files.data_dir(), dir.path());
            EXPECT_FALSE(dir.exists("Liga/Liga3.txt"));
            stage_tournament(files, *state.current_tournament);
        });
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(dir.exists("Liga/Liga3.txt"));
    EXPECT_TRUE(dir.exists("Liga/Liga3W.txt"));
    EXPECT_TRUE(dir.exists("Liga/Liga.stt"));
    // The round is booked: the copy kept against a crash is gone with it.
    EXPECT_FALSE(dir.exists("Liga/Liga.rnd"));
    EXPECT_FALSE(dir.exists("Zapis.jrn"));
    EXPECT_TRUE(result.failures.empty()) << result.failures.text();
    EXPECT_EQ(result.round_label, "Po 3 rundzie");
    // Bogdan won 300:100 for 2 halves. Cezary had the bye for 1 half and the 200 small points
    // shown. Adam has 0, which gives the order 2, 3, 1.
    EXPECT_EQ(f.order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(result.standings_lines,
              (std::vector<std::string>{" 1.Bogdan B                    300  1.0",
                                        " 2.Cezary C                    200  0.5",
                                        " 3.Adam A                      100  0.0"}));
}

// Wanda is withdrawn before the round with 2 halves and 250. The 250:250 draw leaves Adam and
// Bogdan at 1 half and 250 each.
TEST(AcceptRound, WithdrawnAreInTheStandingsButStayWithdrawn) {
    TournamentFixture f;
    f.add("Adam", "A");
    f.add("Bogdan", "B");
    participant_& w = f.add("Wanda", "W");
    w.big_points = 2;
    w.small_points = 250;
    f.withdraw(3);
    open_with(f, {1, 2}, {250, 250});
    TempDir dir;
    const AcceptanceResult result = accept_round(f.state, dir.path());
    // Both players now have (1, 250), strictly worse than Wanda's (2, 250).
    EXPECT_EQ(result.standings_lines,
              (std::vector<std::string>{" 1.Wanda W                     250  1.0",
                                        " 2.Adam A                      250  0.5",
                                        " 3.Bogdan B                    250  0.5"}));
    // The live order leaves out the withdrawn player, although the standings lines list her.
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2}));
    ASSERT_EQ(f.tournament().withdrawn.size(), 1u);
    // In the written report the line carries two leading spaces before the place.
    const std::string report = test::read_bytes(dir / "Liga" / "Liga1.txt");
    EXPECT_NE(report.find("  1.Wanda W "), std::string::npos) << report;
}

// A plain file named Liga blocks the folder, so no report can be written. The failures are
// collected in the result rather than thrown.
TEST(AcceptRound, FilesThatCannotBeWrittenUndoNothing) {
    TournamentFixture f;
    f.add("Adam", "A");
    f.add("Bogdan", "B");
    open_with(f, {1, 2}, {5, 3});
    TempDir dir;
    dir.write("Liga", "a file where the folder should be");
    bool saved = false;
    const AcceptanceResult result =
        accept_round(f.state, dir.path(), [&](FileCommit&, const AppState&) { saved = true; });
    EXPECT_TRUE(saved);  // staged even though the reports failed, so every failure is named
    // The three failures come in order: the two reports, then the www entry under Liga.
    ASSERT_EQ(result.failures.messages().size(), 3u);
    EXPECT_NE(result.failures.messages()[0].find("Liga/Liga1.txt"), std::string::npos);
    EXPECT_NE(result.failures.messages()[1].find("Liga/Liga1W.txt"), std::string::npos);
    EXPECT_NE(result.failures.messages()[2].find("Liga/www"), std::string::npos);
    // The reports and the state file go to disk together or not at all.
    EXPECT_EQ(dir.read("Liga"), "a file where the folder should be");
    // The round stays accepted.
    EXPECT_EQ(f.tournament().rounds_played, 1);
    EXPECT_EQ(f.tournament().rounds.size(), 1u);
    EXPECT_FALSE(f.state.round_open);
    // Player 1 won 5:3, so it keeps its 2 halves in memory even though nothing reached disk.
    EXPECT_EQ(f.by_number(1).big_points, 2);
    EXPECT_EQ(result.round_label, "Po 1 rundzie");
    EXPECT_EQ(result.standings_lines.size(), 2u);
}

// The callback stages the state and then throws a FileWriteError. Its message becomes the only
// failure, and the staged files are discarded.
TEST(AcceptRound, AFailedSaveKeepsTheOpenRoundFileAndTheOldStateFile) {
    TournamentFixture f;
    f.add("Adam", "A");
    f.add("Bogdan", "B");
    open_with(f, {1, 2}, {5, 3});
    TempDir dir;
    std::filesystem::create_directory(dir / "Liga");
    dir.write("Liga/Liga.stt", "old state\n");
    dir.write("Liga/Liga.rnd", "kept round\n");
    const AcceptanceResult result =
        accept_round(f.state, dir.path(), [&](FileCommit& files, const AppState& state) {
            stage_tournament(files, *state.current_tournament);
            throw FileWriteError(pl("Nie można zapisać pliku Liga/Liga.stt"));
        });
    ASSERT_EQ(result.failures.messages().size(), 1u);
    EXPECT_EQ(result.failures.messages()[0], pl("Nie można zapisać pliku Liga/Liga.stt"));
    // Nothing replaced: the round can still be taken up again from its file.
    EXPECT_EQ(dir.read("Liga/Liga.stt"), "old state\n");
    EXPECT_EQ(dir.read("Liga/Liga.rnd"), "kept round\n");
    EXPECT_FALSE(dir.exists("Liga/Liga1.txt"));
    EXPECT_FALSE(dir.exists("Liga/Liga1W.txt"));
    // Neither temporary file is left behind after the failed commit.
    EXPECT_FALSE(dir.exists("Liga/Liga.tmp"));
    EXPECT_FALSE(dir.exists("Liga/Liga1.tmp"));
    // The booking in memory stands even though the save failed.
    EXPECT_EQ(f.tournament().rounds_played, 1);
}

}  // namespace
}  // namespace selvano
