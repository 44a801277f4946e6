// Shared pieces of the storage tests: the fixture files, a register of the
// fixtures' players, a prompt with scripted answers and a byte-for-byte text
// comparison that names the first differing line and column.
#pragma once

#include "golden.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/user_prompt.h"

namespace selvano::test {

// Contents of tests/data/storage/<name>.
std::string storage_fixture(const std::string& name);

// Players given as {first name, surname, town} in UTF-8, stored as code page 1250.
struct PlayerNames {
    const char* first_name;
    const char* surname;
    const char* town;
};
Register make_register(const std::vector<PlayerNames>& players);

// The five players of the fixture tournaments, in this (unsorted) order.
Register fixture_register();

class ScriptedPrompt final : public UserPrompt {
  public:
    struct PlayerQuestion {
        std::string message;
        std::vector<std::string> lines;
    };
    struct DateQuestion {
        double initial;
        std::string tournament_name;
    };

    std::deque<MissingPlayerAnswer> player_answers;
    std::deque<double> date_answers;
    std::vector<PlayerQuestion> player_questions;
    std::vector<DateQuestion> date_questions;
    std::deque<bool> confirm_answers;
    std::vector<std::string> confirm_questions;
    std::vector<std::string> reports;
    bool reports_expected = false;

    MissingPlayerAnswer ask_missing_player(const std::string& message,
                                           const std::vector<std::string>& register_lines) override;
    double ask_date(double initial, const std::string& tournament_name) override;
    bool confirm(const std::string& question) override;
    void report(const std::string& message) override;

    int questions() const {
        return static_cast<int>(player_questions.size() + date_questions.size() +
                                confirm_questions.size());
    }
};

MissingPlayerAnswer choose(int line);
MissingPlayerAnswer add_with_town(const std::string& town);
MissingPlayerAnswer skip_tournament();

}  // namespace selvano::test
