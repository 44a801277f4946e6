// Questions the logic puts to the director in the middle of an operation
// (while a tournament file is being read or continued). The screens implement it with the
// two small dialogs; tests script the answers.
#pragma once

#include <string>
#include <vector>

namespace selvano {

struct MissingPlayerAnswer {
    enum class Choice { select_player, add_player, skip_tournament };
    Choice choice = Choice::skip_tournament;
    int selected_line = -1;  // line of the offered register list (select_player)
    std::string town;        // code page 1250 (add_player)
};

class UserPrompt {
  public:
    virtual ~UserPrompt() = default;

    // `message` names the tournament and the missing player; `register_lines`
    // are the offered entries ("surname first_name") in register order.
    virtual MissingPlayerAnswer ask_missing_player(
        const std::string& message, const std::vector<std::string>& register_lines) = 0;

    // The date of a tournament, starting from `initial`.
    virtual double ask_date(double initial, const std::string& tournament_name) = 0;

    // A Yes/No question under "Potwierdź" (taking up a round kept across a
    // crash); true for Yes.
    virtual bool confirm(const std::string& question) = 0;

    // A problem found on the way that does not stop the operation (a kept
    // round that does not fit the tournament), shown under "Błąd".
    virtual void report(const std::string& message) = 0;
};

}  // namespace selvano
