// Equalisations: big and small points given to a participant by the director
// outside the games, between rounds. They go into the points at once and into
// the running totals; the next acceptance books them into the participant's
// next game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"

namespace selvano {

// Throws Error "Nie można dodawać wyrównań w trakcie trwania rundy" while a round is open.
void check_equalisations_allowed(const AppState& state);

// What was given since the participant's last booked game: the acceptance
// books it into the next game. Summed wide, since the deltas of earlier games
// may be large and of either sign.
struct PendingEqualisation {
    std::int64_t big = 0;
    std::int64_t small = 0;
};
PendingEqualisation pending_equalisation(const participant_& participant);

// "%-25s %4.1f %d": the full name and both running totals.
std::string equalisation_line(const participant_& participant);
// One line per active participant, in list order.
std::vector<std::string> equalisation_lines(const tournament_& tournament);

// Gives the equalisation typed into the two edits to the participant at
// `line` of the active list (-1: none selected). The big value is a decimal
// number with a full stop, the small one an integer; text that is not a number
// counts as its leading number or 0 (round/equalisation_value.h). Refusals,
// before anything changes: "Proszę wybrać zawodnika", "Proszę podać wartość
// wyrównania (duże i małe punkty)" for an empty edit, and "Wyrównanie
// przekroczyłoby zakres punktów zawodnika …" for a value whose effect cannot
// be stored: a total, the points or the amount the next game will carry
// beyond the 32-bit range, or a number too long to read. Returns the new
// lines of the list.
std::vector<std::string> give_equalisation(AppState& state, int line, std::string_view big_text,
                                           std::string_view small_text);

}  // namespace selvano
