// Corrections of accepted rounds: new scores are written into a stored round
// of the history; the records change only when the history is rebuilt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"

namespace selvano {

// Throws the refusal of the correction screen, before it opens: "Nie można
// wprowadza poprawek w trakcie trwania rundy" while a round is open, "Nie ma
// rund do poprawiania" before the first accepted round.
void check_correction_allowed(const AppState& state);

// The first stored round whose number is at least k; Error when there is none.
round_& stored_round(tournament_& tournament, int k);

// The pair-list lines of stored round k: one per table with its scores, then the bye line.
std::vector<std::string> stored_round_lines(const AppState& state, int k);

// What the score panel shows for line `line` of stored round k (-1, none
// selected: table 1); nullopt for the bye line.
struct StoredTable {
    int table = 0;  // 0-based
    std::string first_player;
    std::string second_player;
    int first_score = 0;
    int second_score = 0;
};
std::optional<StoredTable> stored_table(const AppState& state, int k, int line);

// Writes both scores of table t (0-based) of stored round k. Refusals, before
// anything is written: the ScoreRefusal of a new score (an empty text, a
// score outside kLowestScore ... kHighestScore), a table the round does not
// have (the bye included), and scores with which the rebuild would take a
// participant's points beyond the 32-bit range.
void correct_stored_table(AppState& state, int k, int table, std::string_view first,
                          std::string_view second);

}  // namespace selvano
