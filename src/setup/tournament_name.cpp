/*
 * Shapes a typed tournament name and checks it against the shared name rule, refusing through
 * SetupRefusal.
 */
#include "setup/tournament_name.h"

#include "setup/setup_refusal.h"

namespace selvano {

std::string tidy_tournament_name(std::string_view typed) {
    // The cut counts bytes, one per character in code page 1250; a shorter text is taken whole.
    std::string name(typed.substr(0, kMaxNameCharacters));
    for (char& c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = '_';
    }
    return name;
}

void check_tournament_name(std::string_view name) {
    const std::string problem = tournament_name_problem(name);
    if (!problem.empty())
        throw SetupRefusal(problem);
}

}  // namespace selvano
