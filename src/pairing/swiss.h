// The Swiss system: down the list, each participant not yet seated meets the
// highest-placed free participant he has not met; the first complete pairing
// in that search order is the round.
#pragma once

#include <vector>

#include "core/app_state.h"
#include "core/random.h"

namespace selvano {

// The pair array of the next round (the bye last). Throws Error "Poprzednia
// runda jeszcze trwa" while a round is open, and PairingFailure "Nie da się
// utworzyć rozstawienia bez powtórzeń" when no pairing without repeats exists
// with the chosen bye. Changes nothing in the state.
std::vector<int> pair_swiss(const AppState& state, RandomSource& random);

}  // namespace selvano
