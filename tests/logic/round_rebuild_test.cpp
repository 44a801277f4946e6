/*
 * Checks that correcting a stored table and then replaying the history moves only the points that
 * hang on that game. Equalisations, byes and opponents' ranks come through the replay, refused
 * corrections leave the stored round untouched, and unwritable files are reported without undoing
 * the rebuilt records. Rounds are booked directly through play and book_round, with no pairing
 * step. points() snapshots each participant by number so that states before and after can be
 * compared as whole maps. A randomised test also checks that two rebuilds in a row give the same
 * points and reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "core/errors.h"
#include "round/acceptance.h"
#include "round/correction.h"
#include "round/equalisations.h"
#include "round/field_change.h"
#include "round/rebuild.h"
#include "round/score_entry.h"
#include "round_test_support.h"
#include "storage/tournament_files.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// Returns the message of a thrown Error, or "(no refusal)", so a missing refusal shows up as an
// EXPECT_EQ mismatch. Other exception types pass through.
std::string refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& refused) {
        return refused.what();
    }
    return "(no refusal)";
}

// The caller lists only table scores. With an odd field, the last iteration appends kNoScore for
// the bye slot, so 5 pairs and 4 scores become 5 slots. round_open is set before book_round is
// called.
void play(TournamentFixture& f, std::vector<int> pairs, std::vector<int> scores) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i + 1 == pairs.size() && pairs.size() % 2 == 1)
            scores.push_back(kNoScore);
    }
    f.state.pair_array = std::move(pairs);
    f.state.score_array = std::move(scores);
    f.state.round_open = true;
    book_round(f.state);
}

// The defaulted == lets whole maps of Points be compared.
struct Points {
    int big, small, games;
    bool operator==(const Points&) const = default;
};

// Keyed by participant number, with withdrawn participants included so that a withdrawal drops no
// one. A number present in both lists keeps the withdrawn entry, because it is written last.
std::map<int, Points> points(TournamentFixture& f) {
    std::map<int, Points> all;
    for (const auto& p : f.tournament().participants)
        all[p->number] = {p->big_points, p->small_points, p->games};
    for (const auto& w : f.tournament().withdrawn)
        all[w.participant->number] = {w.participant->big_points, w.participant->small_points,
                                      w.participant->games};
    return all;
}

// Ranks run 150 to 120. Round 1 is 1-2 300:300 and 3-4 400:350. Round 2 is 1-3 250:200 and 2-4
// 100:150.
struct FourPlayers : TournamentFixture {
    FourPlayers() {
        add("Adam", "Nowak", 150);
        add("Beata", "Lis", 140);
        add("Cezary", "Mak", 130);
        add("Dorota", "Sowa", 120);
        play(*this, {1, 2, 3, 4}, {300, 300, 400, 350});
        play(*this, {1, 3, 2, 4}, {250, 200, 100, 150});
    }
};

// Turning 400:350 into 350:400 moves the win from 3 to 4. Participant 3 loses 2 big points (a win
// is worth 2 halves) and 50 small (400→350), and participant 4 gains the same. Players 1 and 2 are
// untouched.
TEST(CorrectAndRebuild, ACorrectedTableMovesThePointsOfItsGame) {
    FourPlayers f;
    const auto before = points(f);
    correct_stored_table(f.state, 1, 1, "350", "400");
    // Nothing changes in the records until the rebuild.
    EXPECT_EQ(points(f), before);
    replay_history(f.state);
    auto after = points(f);
    EXPECT_EQ(after[3].big, before.at(3).big - 2);
    EXPECT_EQ(after[4].big, before.at(4).big + 2);
    EXPECT_EQ(after[3].small, before.at(3).small - 50);
    EXPECT_EQ(after[4].small, before.at(4).small + 50);
    EXPECT_EQ(after[1], before.at(1));
    EXPECT_EQ(after[2], before.at(2));
    EXPECT_EQ(f.by_number(3).history[0].own_score, 350);
    EXPECT_EQ(f.by_number(3).history[0].opponent_score, 400);
    EXPECT_EQ(f.by_number(4).history[0].own_score, 400);
    EXPECT_EQ(f.by_number(4).games, 2);
    // Participant 3 sat in the first seat only in round 1, and participant 4 never did.
    EXPECT_EQ(f.by_number(4).first_seats, 0);
    EXPECT_EQ(f.by_number(3).first_seats, 1);
}

// The equalisation and the tour_rank change come after play, so the points must not move. Yet
// history[0], the game against participant 2, takes the new rank 99, while the game against
// participant 3 keeps 130.
TEST(CorrectAndRebuild, WithoutChangesOnlyTheOpponentsRanksAreTakenAnew) {
    FourPlayers f;
    give_equalisation(f.state, 0, "1", "10");  // after the last game
    const auto before = points(f);
    f.by_number(2).tour_rank = 99;
    replay_history(f.state);
    EXPECT_EQ(points(f), before);
    EXPECT_EQ(f.by_number(1).history[0].opponent_rank, 99);
    EXPECT_EQ(f.by_number(1).history[1].opponent_rank, 130);
}

// The newcomer joins after two rounds and has the bye in round 3. The expected totals are 1 big
// point for the equalisation of 0.5 plus 1 for the bye, and 20 small plus 200 for the bye. The
// replay must book both again and keep eq_big and eq_small.
TEST(CorrectAndRebuild, ANewcomersByeIsBookedAgainAndItsEqualisationsStay) {
    FourPlayers f;
    participant_& late = f.add("Edward", "Zając");
    give_equalisation(f.state, 4, "0.5", "20");
    play(f, {1, 2, 3, 4, 5}, {300, 200, 200, 300});
    const auto before = points(f);
    EXPECT_EQ(before.at(5).big, 1 + 1);
    EXPECT_EQ(before.at(5).small, 200 + 20);
    replay_history(f.state);
    EXPECT_EQ(points(f), before);
    EXPECT_EQ(late.eq_big, 1);
    EXPECT_EQ(late.eq_small, 20);
}

// Index 0 is equalised before round 3 and index 1 after it. The replay must reproduce both, so the
// snapshot maps compare equal.
TEST(CorrectAndRebuild, EqualisationsBeforeAndAfterGamesSurvive) {
    FourPlayers f;
    give_equalisation(f.state, 0, "-0.5", "-10");
    play(f, {1, 4, 2, 3}, {10, 20, 30, 30});
    give_equalisation(f.state, 1, "2", "7");
    const auto before = points(f);
    replay_history(f.state);
    EXPECT_EQ(points(f), before);
}

// Each case uses a fresh FourPlayers, so one refusal cannot leak into the next. In the last case,
// participant 1's small total becomes 2147400000 + 99999 + 250 = 2147500249, which is above
// INT_MAX (2147483647), even though 99999 itself is in range.
TEST(CorrectAndRebuild, RefusalsLeaveTheStoredRoundAsItWas) {
    const char* const range = "Wynik musi leżeć w przedziale od -99999 do 99999.";
    struct Case {
        int round, table;
        const char* first;
        const char* second;
        const char* message;
        int small_equalisation;  // given to Adam Nowak after his last game
    };
    const Case cases[] = {
        {1, 0, "", "300", "Proszę podać wynik", 0},
        {1, 0, "300", "", "Proszę podać wynik", 0},
        // Corrections keep to the range of new scores: a slip would block
        // every later round.
        {1, 0, "-2147483646", "300", range, 0},
        {1, 0, "2147483647", "0", range, 0},
        {1, 0, "99999999999", "0", range, 0},
        {1, 0, "300", "4000000", range, 0},
        {1, 0, "-2147483648", "300", range, 0},
        {1, 0, "100000", "300", range, 0},
        {1, 0, "300", "-100000", range, 0},
        {1, 2, "1", "1", "Nie ma stołu 3 w rundzie 1.", 0},
        // A score within the range can still take a total out of it.
        {1, 0, "99999", "0",
         "Nie można przeliczyć turnieju: suma punktów zawodnika Adam Nowak przekroczyłaby zakres "
         "liczb.",
         2147400000},
    };
    for (const Case& c : cases) {
        FourPlayers f;
        // Only the overflow case gives an equalisation: 0 big and the case's small points, to
        // index 0.
        if (c.small_equalisation != 0)
            give_equalisation(f.state, 0, "0", std::to_string(c.small_equalisation));
        EXPECT_EQ(
            refusal([&] { correct_stored_table(f.state, c.round, c.table, c.first, c.second); }),
            pl(c.message))
            << c.first << " / " << c.second;
        // Round 1 must still hold the scores FourPlayers booked, whatever the reason for the
        // refusal.
        EXPECT_EQ(f.tournament().rounds[0]->scores, (std::vector<int>{300, 300, 400, 350}));
    }
}

TEST(CorrectAndRebuild, ScoresAtTheEdgesOfTheRangeAreCorrectedAndNamesTheEditToMend) {
    FourPlayers f;
    // Both ends of the range are accepted, and the leading blank in " 99999" does not stop it
    // being read.
    correct_stored_table(f.state, 1, 0, "-99999", " 99999");
    EXPECT_EQ(f.tournament().rounds[0]->scores, (std::vector<int>{-99999, 99999, 400, 350}));
    // field() is 0 for the first edit and 1 for the second. "5" / "100000" blames the second edit,
    // where the out-of-range value sits.
    for (auto [first, second, field] :
         {std::tuple{"", "5", 0}, std::tuple{"5", "", 1}, std::tuple{"5", "100000", 1}}) {
        try {
            correct_stored_table(f.state, 1, 1, first, second);
            ADD_FAILURE() << "no refusal for " << first << " / " << second;
        } catch (const ScoreRefusal& refused) {
            EXPECT_EQ(refused.field(), field) << first << " / " << second;
        }
    }
}

// With two rounds, k = 0 finds round 1 and k = 2 finds round 2. k = 3 finds none and throws.
TEST(CorrectAndRebuild, StoredRoundIsTheFirstWithANumberAtLeastK) {
    FourPlayers f;
    EXPECT_EQ(stored_round(f.tournament(), 0).round_number, 1);
    EXPECT_EQ(stored_round(f.tournament(), 2).round_number, 2);
    EXPECT_THROW(stored_round(f.tournament(), 3), Error);
}

// A plain file named Liga takes the place of the tournament folder, so every write beneath it
// fails. The in-memory points are still moved by the correction.
TEST(CorrectAndRebuild, FilesThatCannotBeWrittenAreReportedAndTheRecordsStayRebuilt) {
    FourPlayers f;
    TempDir dir;
    dir.write("Liga", "a file where the tournament folder should be");
    correct_stored_table(f.state, 1, 1, "350", "400");
    const auto before = points(f);
    // The save callback stages the tournament's state file in the same commit as the reports.
    const RebuildResult result =
        rebuild_from_history(f.state, dir.path(), [](FileCommit& files, const AppState& state) {
            stage_tournament(files, *state.current_tournament);
        });
    // Two reports of each of the two rounds, the web pages' folder and the state file.
    EXPECT_EQ(result.failures.messages().size(), 6u);
    EXPECT_EQ(points(f)[4].big, before.at(4).big + 2);
    EXPECT_EQ(points(f)[3].big, before.at(3).big - 2);
}

// A first clean rebuild writes everything. Then Liga2W.txt is replaced by a directory so that
// exactly one write fails. The state file and Liga1.txt must keep their bytes from the first save,
// while the records in memory still carry the correction.
TEST(CorrectAndRebuild, OneFileThatCannotBeWrittenLeavesEveryFileOfTheLastSave) {
    FourPlayers f;
    TempDir dir;
    const auto save = [](FileCommit& files, const AppState& state) {
        stage_tournament(files, *state.current_tournament);
    };
    ASSERT_TRUE(rebuild_from_history(f.state, dir.path(), save).failures.empty());
    // Only the file name is kept, because dir.read takes a path relative to the temporary
    // directory.
    const std::string state_file = state_file_path(dir.path(), "Liga").filename().string();
    const std::string saved_state = dir.read(state_file);
    const std::string saved_standings = dir.read("Liga/Liga1.txt");
    std::filesystem::remove(dir.path() / "Liga/Liga2W.txt");
    std::filesystem::create_directory(dir.path() / "Liga/Liga2W.txt");

    correct_stored_table(f.state, 1, 1, "350", "400");
    const RebuildResult result = rebuild_from_history(f.state, dir.path(), save);
    ASSERT_EQ(result.failures.messages().size(), 1u);
    EXPECT_NE(result.failures.text().find("Liga2W.txt"), std::string::npos);
    EXPECT_EQ(dir.read(state_file), saved_state);
    EXPECT_EQ(dir.read("Liga/Liga1.txt"), saved_standings);
    EXPECT_EQ(f.by_number(4).history[0].own_score, 400);
}

// The lines of a standings report without their places: equal keys may
// change order between rebuilds, since the list order breaks the ties.
std::multiset<std::string> lines_without_places(const std::string& report) {
    std::multiset<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        lines.insert(line.size() > 5 ? line.substr(5) : line);
    return lines;
}

// Between rounds: now and then a register player joins late, a participant
// leaves, or one who left comes back with his own record.
void change_field(TournamentFixture& f, std::mt19937& random) {
    auto& active = f.tournament().participants;
    // Values 0 to 2 change the field and 3 to 5 do nothing, so about half the calls leave it as it
    // is. The surname carries the register size so each new player's name differs.
    switch (random() % 6) {
        case 0: {
            auto player = std::make_unique<player_>();
            player->first_name = "Nowy";
            player->surname = "Nr" + std::to_string(f.state.register_list.players.size());
            player->rank = 100.0f;
            f.state.register_list.players.push_back(std::move(player));
            admit_player(f.state, *f.state.register_list.players.back());
            break;
        }
        case 1:
            // A withdrawal happens only with more than three active participants, so at least
            // three remain.
            if (active.size() > 3)
                withdraw_participant(f.state, *active[random() % active.size()]);
            break;
        case 2:
            if (!f.tournament().withdrawn.empty())
                admit_player(f.state, *f.tournament().withdrawn.front().participant->player);
            break;
        default:
            break;
    }
}

// Random tournaments with byes, equalisations, late entries and withdrawals: a rebuild without
// changes keeps every participant's points, and a second rebuild right after the first writes the
// same results reports byte for byte and the same standings up to the order among equal points.
TEST(CorrectAndRebuild, RebuildWithoutChangesIsStable) {
    // The fixed seed makes all 40 trials repeatable.
    std::mt19937 random(12);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        TournamentFixture f;
        // Each trial has 3 to 9 entries with ranks 100 to 199, and 1 to 6 rounds.
        const int entries = 3 + static_cast<int>(random() % 7);
        for (int i = 0; i < entries; ++i)
            f.add("Gracz", "Nr" + std::to_string(i), 100 + static_cast<int>(random() % 100));
        const int rounds = 1 + static_cast<int>(random() % 6);
        for (int r = 0; r < rounds; ++r) {
            if (r > 0)
                change_field(f, random);
            // n is counted after change_field, so the equalisation index stays within the current
            // participants.
            const int n = static_cast<int>(f.tournament().participants.size());
            if (random() % 2 == 0)
                give_equalisation(f.state, static_cast<int>(random() % n),
                                  std::to_string(static_cast<int>(random() % 5) - 2),
                                  std::to_string(static_cast<int>(random() % 61) - 30));
            std::vector<int> pairs;
            for (const auto& p : f.tournament().participants)
                pairs.push_back(p->number);
            std::shuffle(pairs.begin(), pairs.end(), random);
            std::vector<int> scores;
            // One score per seat at a table, each in steps of 50 from 0 to 200. For n = 7 that is
            // 6 scores, and play adds the bye slot.
            for (int s = 0; s < n - n % 2; ++s)
                scores.push_back(static_cast<int>(random() % 5) * 50);
            play(f, pairs, scores);
        }
        if (random() % 2 == 0)
            give_equalisation(
                f.state, static_cast<int>(random() % f.tournament().participants.size()), "1", "5");
        const auto before = points(f);

        TempDir dir;
        const auto save = [](FileCommit& files, const AppState& state) {
            stage_tournament(files, *state.current_tournament);
        };
        // The first rebuild writes every round's reports. Its points must match the snapshot taken
        // after play.
        const RebuildResult first = rebuild_from_history(f.state, dir.path(), save);
        EXPECT_TRUE(first.failures.empty());
        EXPECT_EQ(points(f), before);
        std::map<std::string, std::string> reports;
        for (int k = 1; k <= rounds; ++k) {
            for (const std::string& name : {"Liga/Liga" + std::to_string(k) + ".txt",
                                            "Liga/Liga" + std::to_string(k) + "W.txt"})
                reports[name] = dir.read(name);
        }
        const RebuildResult second = rebuild_from_history(f.state, dir.path(), save);
        EXPECT_TRUE(second.failures.empty());
        EXPECT_EQ(points(f), before);
        // Results reports must match byte for byte. Standings are compared without places, because
        // equal points may swap order.
        for (const auto& [name, bytes] : reports) {
            if (name.ends_with("W.txt"))
                EXPECT_EQ(dir.read(name), bytes) << name;
            else
                EXPECT_EQ(lines_without_places(dir.read(name)), lines_without_places(bytes))
                    << name;
        }
    }
}

}  // namespace
}  // namespace selvano
