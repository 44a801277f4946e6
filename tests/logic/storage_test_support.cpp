/*
 * Provides the shared storage-test pieces: fixture files read from the test data folder, a
 * register built from UTF-8 player names, and a ScriptedPrompt that answers each question from a
 * queue filled by the test. Every question and report is logged in the order it came, so tests can
 * check what was asked and how often. A question with nothing queued adds a gtest failure and
 * falls back to a neutral answer: skipping the tournament, the offered date, or false. The three
 * answer builders fill MissingPlayerAnswer for the choices the tests queue.
 */
#include "storage_test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/cp1250.h"

namespace selvano::test {

std::string storage_fixture(const std::string& name) {
    const std::string path = std::string(SELVANO_TEST_DATA) + "/storage/" + name;
    // Binary mode keeps line endings and code page 1250 bytes exactly as stored, which the
    // byte-for-byte comparisons rely on.
    std::ifstream in(path, std::ios::binary);
    // A missing fixture records a failure but still returns empty text, so the calling test goes
    // on and fails at its own checks.
    if (!in)
        ADD_FAILURE() << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Register make_register(const std::vector<PlayerNames>& players) {
    Register reg;
    for (const PlayerNames& names : players) {
        auto player = std::make_unique<player_>();
        player->first_name = pl(names.first_name);
        player->surname = pl(names.surname);
        player->town = pl(names.town);
        reg.players.push_back(std::move(player));
    }
    return reg;
}

Register fixture_register() {
    return make_register({{"Marek", "Mazur", "Radom"},
                          {"Jan", "Kowalski", "Warszawa"},
                          {"Łukasz", "Zieliński", "Łódź"},
                          {"Anna", "Nowak", "Kraków"},
                          {"Ewa", "Lis", "Gdańsk"}});
}

MissingPlayerAnswer ScriptedPrompt::ask_missing_player(
    const std::string& message, const std::vector<std::string>& register_lines) {
    // The question and its register lines are logged before any answer is chosen, so tests can
    // check them whether or not an answer was queued.
    player_questions.push_back({message, register_lines});
    if (player_answers.empty()) {
        ADD_FAILURE() << "unexpected missing-player question: " << cp1250_to_utf8(message);
        // With nothing queued, the answer is to skip the tournament.
        return skip_tournament();
    }
    // Answers are used in the order they were queued.
    MissingPlayerAnswer answer = player_answers.front();
    player_answers.pop_front();
    return answer;
}

double ScriptedPrompt::ask_date(double initial, const std::string& tournament_name) {
    date_questions.push_back({initial, tournament_name});
    if (date_answers.empty()) {
        ADD_FAILURE() << "unexpected date question for " << cp1250_to_utf8(tournament_name);
        // Returning the offered date lets the read go on after the failure is recorded.
        return initial;
    }
    const double answer = date_answers.front();
    date_answers.pop_front();
    return answer;
}

bool ScriptedPrompt::confirm(const std::string& question) {
    confirm_questions.push_back(question);
    if (confirm_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << cp1250_to_utf8(question);
        return false;
    }
    const bool answer = confirm_answers.front();
    confirm_answers.pop_front();
    return answer;
}

void ScriptedPrompt::report(const std::string& message) {
    reports.push_back(message);
    // Every report is logged; it counts as a failure only when the test has not set
    // reports_expected.
    if (!reports_expected)
        ADD_FAILURE() << "unexpected report: " << cp1250_to_utf8(message);
}

MissingPlayerAnswer choose(int line) {
    MissingPlayerAnswer answer;
    // Picks the register entry on the given line for the missing player.
    answer.choice = MissingPlayerAnswer::Choice::select_player;
    answer.selected_line = line;
    return answer;
}

MissingPlayerAnswer add_with_town(const std::string& town) {
    MissingPlayerAnswer answer;
    // Adds the missing player to the register with the given town.
    answer.choice = MissingPlayerAnswer::Choice::add_player;
    answer.town = town;
    return answer;
}

MissingPlayerAnswer skip_tournament() {
    return MissingPlayerAnswer{};
}

}  // namespace selvano::test
