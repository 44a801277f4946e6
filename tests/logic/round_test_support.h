// Shared by the pairing, round and report tests: a small tournament built
// straight into the records, a generator that answers from a script, and a
// byte-for-byte comparison that names the first differing line and column.
#pragma once

#include "golden.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/random.h"

namespace selvano::test {

// Answers below(n) from a script; a draw the script does not expect fails the test.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> answers) : answers_(answers) {}
    void push(int answer) { answers_.push_back(answer); }
    int below(int n) override {
        asked.push_back(n);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected random draw below " << n;
            return 0;
        }
        const int answer = answers_.front();
        answers_.pop_front();
        EXPECT_LT(answer, n) << "scripted answer out of range";
        return answer;
    }
    bool exhausted() const { return answers_.empty(); }
    std::vector<int> asked;  // the n of every draw, in order

  private:
    std::deque<int> answers_;
};

// An application state with a current tournament whose participants are
// added in list order; names are given in UTF-8 and stored in code page 1250.
struct TournamentFixture {
    explicit TournamentFixture(const std::string& name_utf8 = "Liga") {
        state.current_tournament = std::make_unique<tournament_>();
        tournament().name = pl(name_utf8);
    }

    tournament_& tournament() { return *state.current_tournament; }

    participant_& add(const std::string& first, const std::string& surname, int tour_rank = 100,
                      const std::string& town = "Miasto", float rank = 100.0f) {
        auto player = std::make_unique<player_>();
        player->first_name = pl(first);
        player->surname = pl(surname);
        player->town = pl(town);
        player->rank = rank;
        auto participant = std::make_unique<participant_>();
        participant->player = player.get();
        participant->number = ++last_number;
        participant->tour_rank = tour_rank;
        state.register_list.players.push_back(std::move(player));
        tournament().participants.push_back(std::move(participant));
        return *tournament().participants.back();
    }

    // Moves an active participant into the withdrawn list, as a withdrawal does.
    void withdraw(int number) {
        auto& active = tournament().participants;
        for (auto it = active.begin(); it != active.end(); ++it) {
            if ((*it)->number == number) {
                tournament().withdrawn.push_back({std::move(*it)});
                active.erase(it);
                return;
            }
        }
        ADD_FAILURE() << "no participant " << number;
    }

    // The numbers of the active list in order.
    std::vector<int> order() const {
        std::vector<int> numbers;
        for (const auto& p : state.current_tournament->participants)
            numbers.push_back(p->number);
        return numbers;
    }

    participant_& by_number(int number) {
        for (const auto& p : tournament().participants) {
            if (p->number == number)
                return *p;
        }
        for (const auto& w : tournament().withdrawn) {
            if (w.participant->number == number)
                return *w.participant;
        }
        throw std::runtime_error("no participant " + std::to_string(number));
    }

    AppState state;
    int last_number = 0;
};

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ADD_FAILURE() << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hand-written expected file of tests/data/rounds.
inline std::string golden(const std::string& name) {
    return read_bytes(std::filesystem::path(SELVANO_TEST_DATA) / "rounds" / name);
}

}  // namespace selvano::test
