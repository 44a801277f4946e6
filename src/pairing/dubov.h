// The Dubov system: inside the score groups of the universal half system, the
// participants who have met the weakest opposition seek first and each takes
// the strongest free participant he has not met; the tables are then ordered
// by the standing of their better player.
#pragma once

#include <optional>
#include <vector>

#include "core/app_state.h"
#include "core/random.h"
#include "core/records.h"
#include "pairing/pairing_field.h"

namespace selvano {

// Average tournament rank of the participant's past opponents, in hundredths,
// the remainder dropped; 0 without games.
int average_opponent_rank(const participant_& participant);

// The pair array of the next round (the bye last), changing nothing in the
// state. Throws Error "Poprzednia runda jeszcze trwa" while a round is open
// and PairingFailure "Nie da się utworzyć rozstawienia bez powtórzeń" when a
// group can neither be paired nor enlarged.
std::vector<int> pair_dubov(const AppState& state, RandomSource& random);

// The Dubov pairing of an already chosen field, or nothing.
std::optional<std::vector<int>> dubov_pairs(const PairingField& field);

}  // namespace selvano
