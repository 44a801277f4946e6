// Choosing the field of a new tournament: players of the register move into
// the active list one at a time and can be taken out again before the start.
#pragma once

#include <string_view>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// Appends the register player at `register_line` (-1: none selected) to the
// field with its tournament rank and no override. Throws SetupRefusal when the
// register is empty, no line is selected or the player is already in the field.
participant_& add_to_field(AppState& state, int register_line);

// The first register line after `register_line` whose player is not in the
// field, going round to the top; -1 when every player is in the field.
int next_line_outside_field(const AppState& state, int register_line);

// Removes and frees the participant at `field_line` (-1: none selected).
// Throws SetupRefusal when no line is selected.
void remove_from_field(AppState& state, int field_line);

// The start is possible with at least two participants and a name that is not
// empty once leading and trailing blanks and control characters are removed.
bool start_allowed(const tournament_& tournament, std::string_view name);

}  // namespace selvano
