// Equalisations: big and small points given to a participant by the director
// outside the games, between rounds. They go into the points at once and into
// the running totals; the next acceptance books them into the participant's
// next game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"

namespace selvano {

// Throws Error "Nie można dodawać wyrównań w trakcie trwania rundy" while a round is open.
void check_equalisations_allowed(const AppState& state);

// A big value in points turned into half-point units: the largest integer not
// above 2·v + 0.505, so that 0.25 gives 1 and 0.24 gives 0.
long long equalisation_half_points(double big_points);

// "%-25s %4.1f %d": the full name and both running totals.
std::string equalisation_line(const participant_& participant);
// One line per active participant, in list order.
std::vector<std::string> equalisation_lines(const tournament_& tournament);

// Gives the equalisation typed into the two edits to the participant at
// `line` of the active list (-1: none selected). The big value is a decimal
// number with a full stop, the small one an integer; text that is not a number
// counts as its leading number or 0. Refusals, before anything changes:
// "Proszę wybrać zawodnika", "Proszę podać wartość wyrównania (duże i małe
// punkty)" for an empty edit, and a value that would take a total beyond the
// 32-bit range. Returns the new lines of the list.
std::vector<std::string> give_equalisation(AppState& state, int line, std::string_view big_text,
                                           std::string_view small_text);

}  // namespace selvano
