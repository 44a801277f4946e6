// The Danish system: neighbours in the current list order meet, first against
// second, third against fourth; repeated meetings are allowed.
#pragma once

#include <vector>

#include "core/app_state.h"
#include "core/random.h"

namespace selvano {

// The pair array of the next round (the bye last); changes nothing in the
// state. Throws Error "Poprzednia runda jeszcze trwa" while a round is open.
std::vector<int> pair_danish(const AppState& state, RandomSource& random);

}  // namespace selvano
