// Which tournament and which opponent a stored scalp came from, as far as the
// tournaments held in memory (the archive list read by the archive screen,
// the current tournament) tell.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "register/player_history.h"

namespace selvano {

// One text per entry of `history` (code page 1250): "Turniej: <name>, runda
// <n>" and "Przeciwnik: <first name> <surname>" on two lines, or empty when
// no tournament in memory accounts for it. The entries of one day are matched
// in order with the games of the player's participant in the tournaments of
// that day, and a game is named only when its scalp is the stored one.
std::vector<std::string> game_sources(std::span<const DatedScalp> history, const player_& player,
                                      const AppState& state);

}  // namespace selvano
