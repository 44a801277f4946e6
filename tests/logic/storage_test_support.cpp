#include "storage_test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/cp1250.h"

namespace selvano::test {

std::string storage_fixture(const std::string& name) {
    const std::string path = std::string(SELVANO_TEST_DATA) + "/storage/" + name;
    std::ifstream in(path, std::ios::binary);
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
    player_questions.push_back({message, register_lines});
    if (player_answers.empty()) {
        ADD_FAILURE() << "unexpected missing-player question: " << cp1250_to_utf8(message);
        return skip_tournament();
    }
    MissingPlayerAnswer answer = player_answers.front();
    player_answers.pop_front();
    return answer;
}

double ScriptedPrompt::ask_date(double initial, const std::string& tournament_name) {
    date_questions.push_back({initial, tournament_name});
    if (date_answers.empty()) {
        ADD_FAILURE() << "unexpected date question for " << cp1250_to_utf8(tournament_name);
        return initial;
    }
    const double answer = date_answers.front();
    date_answers.pop_front();
    return answer;
}

MissingPlayerAnswer choose(int line) {
    MissingPlayerAnswer answer;
    answer.choice = MissingPlayerAnswer::Choice::select_player;
    answer.selected_line = line;
    return answer;
}

MissingPlayerAnswer add_with_town(const std::string& town) {
    MissingPlayerAnswer answer;
    answer.choice = MissingPlayerAnswer::Choice::add_player;
    answer.town = town;
    return answer;
}

MissingPlayerAnswer skip_tournament() {
    return MissingPlayerAnswer{};
}

::testing::AssertionResult same_text(const std::string& expected, const std::string& actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const auto differ =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const size_t at = static_cast<size_t>(differ.first - expected.begin());
    size_t from = 0;  // start of the line holding the first difference
    if (at > 0) {
        const size_t newline = expected.rfind('\n', at - 1);
        if (newline != std::string::npos)
            from = newline + 1;
    }
    const int line =
        1 + static_cast<int>(std::count(expected.begin(), expected.begin() + from, '\n'));
    auto line_of = [from](const std::string& text) {
        if (from >= text.size())
            return std::string("<end of text>");
        return text.substr(from, text.find('\n', from) - from);
    };
    return ::testing::AssertionFailure()
           << "texts differ at line " << line << ", column " << (at - from + 1)
           << "\n  expected: \"" << cp1250_to_utf8(line_of(expected)) << "\"\n  actual:   \""
           << cp1250_to_utf8(line_of(actual)) << "\"";
}

}  // namespace selvano::test
