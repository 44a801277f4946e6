// Closing the gaps in the start numbers when the director returns to the
// tournament: a withdrawn participant who never played and holds no big
// points is dropped, and every number above his moves down by one wherever it
// is used.
#pragma once

#include <vector>

#include "core/app_state.h"

namespace selvano {

// Whether a withdrawn participant may be dropped: no game, no big points and
// his number in no stored round. Small points and equalisations alone do not
// keep him: the final reports leave equalisations out, so he would only show
// as an empty line. A bye leaves his number in a stored round, so he is kept
// then even when his points add up to nothing.
bool may_be_purged(const tournament_& tournament, const participant_& withdrawn);

// Purge withdrawn: walks the withdrawn list in order and drops every
// participant that may be purged. For each dropped number p, every number
// above p drops by one in the active and withdrawn records, the opponents of
// every history, the pair arrays of the stored rounds and, while a round is
// open, the current pair array; histories and rounds keep naming the same
// people. Returns the numbers dropped, as they were when dropped.
std::vector<int> purge_withdrawn(AppState& state);

}  // namespace selvano
