// Random sequences of field changes (admit, withdraw, return with its purge)
// mixed with rounds (open, score, accept), equalisations and save + continue,
// between and during rounds. After every step no record, history or point is
// lost, every reference names a participant of the tournament, the open
// round seats every active participant once, and a save read back gives the
// same tournament.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/user_prompt.h"
#include "pairing/round_table.h"
#include "round/acceptance.h"
#include "round/field_change.h"
#include "round/field_return.h"
#include "round/open_round_repair.h"
#include "round_test_support.h"
#include "storage/state_format.h"
#include "storage/state_reader.h"
#include "storage/state_stream.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// Runs a hundred seeded random sequences of forty steps on one tournament and checks after every
// step that nothing was lost. FieldSequence owns the fixture and a ledger, expected_, keyed by
// register player. score_and_accept and equalise record in it what each step must leave, and check
// compares every active and withdrawn record with it. check also compares each game with the
// opponent's mirrored game, and checks the stored rounds and the open round. NoQuestions is the
// prompt handed to the state reader, and any question it receives fails the test. The log grows
// with each step, so a failure shows the exact sequence.
class NoQuestions final : public UserPrompt {
  public:
    MissingPlayerAnswer ask_missing_player(const std::string&,
                                           const std::vector<std::string>&) override {
        ADD_FAILURE() << "a saved participant was not found in the register";
        return {};
    }
    double ask_date(double initial, const std::string&) override {
        ADD_FAILURE() << "the saved date was not read back";
        return initial;
    }
    bool confirm(const std::string& question) override {
        ADD_FAILURE() << "unexpected question: " << question;
        return false;
    }
    void report(const std::string& message) override {
        ADD_FAILURE() << "unexpected message: " << message;
    }
};

// What the records of one register player must still show: the games he
// played, and his points apart from equalisations.
struct Expected {
    // big and small are compared with big_points - eq_big and small_points - eq_small, so
    // equalisations never disturb them.
    int games = 0;
    int big = 0;
    int small = 0;
    bool traced = false;  // played or had a bye
    int eq_big = 0;       // big points given by equalisations: they keep him too
};

class FieldSequence {
  public:
    explicit FieldSequence(unsigned seed) : random_(seed) {
        // The tournament starts with 2 to 5 of the twelve players, numbered in register order. The
        // rest exist only in the register, so admissions have someone to take.
        const int start = 2 + static_cast<int>(random_() % 4);
        for (int i = 0; i < kPlayers; ++i) {
            const std::string first = "Gracz" + std::to_string(i);
            if (i < start) {
                f_.add(first, "Nazwisko" + std::to_string(i), 100 + i);
            } else {
                auto player = std::make_unique<player_>();
                player->first_name = first;
                player->surname = "Nazwisko" + std::to_string(i);
                player->town = "Miasto";
                f_.state.register_list.players.push_back(std::move(player));
            }
        }
        f_.tournament().date = date_from_ymd(2026, 12, 15);
    }

    void step(std::string& log) {
        // There are nine outcomes: admit and withdraw each take two of the nine, and the other
        // steps one each. A step that does not fit the current state, such as opening a round that
        // is already open, returns without changing anything.
        switch (random_() % 9) {
            case 0:
            case 1:
                admit(log);
                break;
            case 2:
            case 3:
                withdraw(log);
                break;
            case 4:
                back_to_tournament(log);
                break;
            case 5:
                open_round(log);
                break;
            case 6:
                score_and_accept(log);
                break;
            case 7:
                equalise(log);
                break;
            default:
                save_and_continue(log);
                break;
        }
    }

    void check(const std::string& log) {
        SCOPED_TRACE(log);
        const tournament_& t = f_.tournament();
        std::set<int> numbers;
        std::set<const player_*> present;
        std::vector<const participant_*> all;
        for (const auto& p : t.participants)
            all.push_back(p.get());
        for (const auto& w : t.withdrawn)
            all.push_back(w.participant.get());
        // Every record, active or withdrawn, must have a unique number and player and must match
        // the ledger. Each of its games must be mirrored by the opponent: same round, this number
        // as opponent, and the opponent's own score equal to this game's opponent score.
        for (const participant_* p : all) {
            EXPECT_TRUE(numbers.insert(p->number).second) << "number twice: " << p->number;
            EXPECT_TRUE(present.insert(p->player).second) << "player twice: " << p->number;
            // operator[] adds an empty entry for a player never booked, so a newcomer without
            // games is checked against zeros.
            const Expected& e = expected_[p->player];
            EXPECT_EQ(p->games, e.games) << p->number;
            EXPECT_EQ(p->big_points - p->eq_big, e.big) << p->number;
            EXPECT_EQ(p->small_points - p->eq_small, e.small) << p->number;
            for (int g = 0; g < p->games; ++g) {
                const game_& game = p->history[static_cast<size_t>(g)];
                const participant_* o = find_participant(t, game.opponent);
                ASSERT_NE(o, nullptr) << "opponent " << game.opponent << " of " << p->number;
                bool mirrored = false;
                for (int b = 0; b < o->games && !mirrored; ++b) {
                    const game_& back = o->history[static_cast<size_t>(b)];
                    mirrored = back.round == game.round && back.opponent == p->number &&
                               back.own_score == game.opponent_score;
                }
                EXPECT_TRUE(mirrored) << p->number << " vs " << game.opponent;
            }
        }
        // A record that played, had a bye or holds equalised big points must never be purged.
        for (const auto& [player, e] : expected_) {
            if (e.traced || e.eq_big != 0) {
                EXPECT_EQ(present.count(player), 1u) << "a record that left a trace is gone";
            }
        }
        for (const auto& round : t.rounds) {
            for (int number : round->pairs)
                EXPECT_NE(find_participant(t, number), nullptr) << "round " << round->round_number;
        }
        // Sorted seats must equal the sorted active numbers, so nobody in the open round is
        // missing, seated twice or withdrawn.
        if (f_.state.round_open) {
            EXPECT_NO_THROW(check_open_round(f_.state));
            std::vector<int> seated = f_.state.pair_array;
            std::vector<int> active = f_.order();
            std::sort(seated.begin(), seated.end());
            std::sort(active.begin(), active.end());
            EXPECT_EQ(seated, active);
        }
    }

  private:
    static constexpr int kPlayers = 12;

    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void admit(std::string& log) {
        // Any of the twelve register lines may be picked, so players already in the field are
        // tried too; they must be refused with Error, not admitted twice.
        const int line = pick(kPlayers);
        try {
            player_& player = player_to_admit(f_.state, line);
            const participant_& joined = admit_player(f_.state, player);
            log += " admit" + std::to_string(joined.number);
        } catch (const Error&) {
            log += " admit-refused";
        }
    }

    void withdraw(std::string& log) {
        // A withdrawal that would leave fewer than two active participants is refused.
        const int line = pick(f_.tournament().count());
        try {
            participant_& leaver = participant_to_withdraw(f_.state, line);
            log += " withdraw" + std::to_string(leaver.number);
            withdraw_participant(f_.state, leaver);
        } catch (const Error&) {
            log += " withdraw-refused";
        }
    }

    void back_to_tournament(std::string& log) {
        log += " return";
        // The return is not limited to between rounds, so its purge and renumbering also run with
        // an open round. Either way they must keep the ledger and the arrays consistent.
        return_to_tournament(f_.state, dir_.path());
    }

    void open_round(std::string& log) {
        if (f_.state.round_open)
            return;
        log += " open";
        // The active numbers are seated in random order; with an odd count the last seat is the
        // bye and keeps kNoScore.
        std::vector<int> pairs = f_.order();
        std::shuffle(pairs.begin(), pairs.end(), random_);
        f_.state.pair_array = pairs;
        f_.state.score_array.assign(pairs.size(), kNoScore);
        f_.state.round_open = true;
    }

    void score_and_accept(std::string& log) {
        if (!f_.state.round_open)
            return;
        std::vector<int>& scores = f_.state.score_array;
        // Only full tables receive scores: with seven seats, paired is 6, and seat 6, the bye,
        // stays kNoScore.
        const size_t paired = scores.size() - scores.size() % 2;
        for (size_t i = 0; i < paired; ++i)
            scores[i] = pick(400);
        // One time in three the scores stay entered but unaccepted, so later steps change the
        // field of a round that already has scores.
        if (pick(3) == 0) {
            log += " scored";
            return;  // scores stay entered, the round stays open
        }
        log += " accept";
        // The ledger is credited from the arrays as they stand when accepted, before book_round
        // runs. Seat i plays seat j: scores 250 and 240 give 2 and 0 big points, and each player
        // gets his own score as small points.
        const ParticipantIndex index(f_.tournament());
        const std::vector<int>& pairs = f_.state.pair_array;
        for (size_t i = 0; i < paired; ++i) {
            const size_t j = i % 2 == 0 ? i + 1 : i - 1;
            Expected& e = expected_[index.at(pairs[i]).player];
            ++e.games;
            e.big += scores[i] > scores[j] ? 2 : scores[i] == scores[j] ? 1 : 0;
            e.small += scores[i];
            e.traced = true;
        }
        // The bye earns one big point and BYE_SMALL small points, and counts as a trace even
        // without a game.
        if (pairs.size() % 2 == 1) {
            Expected& e = expected_[index.at(pairs.back()).player];
            e.big += 1;
            e.small += f_.state.settings.BYE_SMALL;
            e.traced = true;
        }
        book_round(f_.state);
    }

    // Between rounds only, as on the equalisation screen; a -0.5 may cancel a bye.
    void equalise(std::string& log) {
        if (f_.state.round_open || f_.tournament().count() == 0)
            return;
        participant_& p =
            *f_.tournament().participants[static_cast<size_t>(pick(f_.tournament().count()))];
        // big is -1, 0 or 1. small is 0 half the time and otherwise ranges from -30 to 30. The
        // same amount is added to eq_* and to the totals, so the ledger's big and small stay
        // valid. Only eq_big is recorded, because it alone keeps a record from the purge.
        const int big = pick(3) - 1;
        const int small = pick(2) == 0 ? 0 : pick(61) - 30;
        p.eq_big += big;
        p.big_points += big;
        p.eq_small += small;
        p.small_points += small;
        expected_[p.player].eq_big += big;
        log += " eq" + std::to_string(p.number);
    }

    // The state after the last acceptance, read back as the continuation does.
    void save_and_continue(std::string& log) {
        if (f_.state.round_open)
            return;
        log += " save";
        // The state is written, read back and written again, and the second text must equal the
        // first. The name is copied before the comparison, and the read tournament then replaces
        // the fixture's, so later steps run on it.
        const std::string saved = write_state(f_.tournament());
        FixedClock clock(date_from_ymd(2026, 12, 20));
        NoQuestions prompt;
        // The ledger is keyed by player_ pointers, so the reloaded records must refer to the
        // register list passed in here.
        ReadContext context{f_.state.register_list, dir_.path(), prompt, clock};
        StateStream in(saved, "Liga.stt");
        StateRead read = read_state_file(in, "Liga", context);
        ASSERT_EQ(read.result, ReadResult::read);
        read.tournament->name = f_.tournament().name;
        EXPECT_EQ(write_state(*read.tournament), saved);
        f_.state.current_tournament = std::move(read.tournament);
    }

    std::mt19937 random_;
    TournamentFixture f_;
    TempDir dir_;
    std::map<const player_*, Expected> expected_;
};

TEST(FieldChangeProperty, RandomSequencesLoseNothing) {
    // Each seed fixes a sequence of 40 steps, checked after every step, so a failing log can be
    // replayed with the same seed.
    for (unsigned seed = 1; seed <= 100; ++seed) {
        FieldSequence sequence(seed);
        std::string log = "seed " + std::to_string(seed) + ":";
        for (int i = 0; i < 40; ++i) {
            sequence.step(log);
            sequence.check(log);
            if (testing::Test::HasFailure())
                return;  // the log of the first failing sequence says enough
        }
    }
}

}  // namespace
}  // namespace selvano
