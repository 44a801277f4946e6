// Mending the open round's arrays when the field changes while it is played:
// a newcomer plays the participant who had the bye or takes the bye himself;
// the opponent of a leaver plays the bye participant or takes the bye. Tables
// that are not touched keep their seats and scores.
#pragma once

#include <vector>

#include "core/app_state.h"

namespace selvano {

// Throws Error when the open round's arrays do not cover the active field
// once each, so that no repair starts from arrays it would corrupt. Does
// nothing while no round is open.
void check_open_round(const AppState& state);

// The slot of a start number in the pair array, -1 when it is not there.
int slot_of(const std::vector<int>& pairs, int number);

// The arrays grow by one slot for the newcomer. From an odd field the former
// bye participant takes the first seat of a new last table against him (both
// without scores); from an even field the newcomer has the bye.
void repair_for_admission(std::vector<int>& pairs, std::vector<int>& scores, int newcomer);

// The arrays lose the leaver's slot. Odd field: the bye participant leaving
// ends the bye; otherwise the leaver's opponent takes the first seat of the
// leaver's table against the former bye participant, both without scores.
// Even field: the tables after the leaver's move up one table with their
// scores and the leaver's opponent has the bye. Throws Error when the leaver
// is not in the pair array (nothing changed).
void repair_for_withdrawal(std::vector<int>& pairs, std::vector<int>& scores, int leaver);

}  // namespace selvano
