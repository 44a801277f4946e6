// Overriding a participant's tournament rating before it has played: the text
// offered for editing and the confirmation of the typed rating.
#pragma once

#include <string>
#include <string_view>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// The override when one is set, else the player's rating outside the waiting
// room, else "100.00"; two decimals.
std::string rank_change_text(const participant_& participant, const Settings& settings);

// Stores the typed rating as the override and sets the tournament rank from
// it; a decimal comma reads as a point. Throws SetupRefusal for an empty text,
// a text that is no number (naming the field), a rating below 100 and a rating
// above kMaxRating; the participant is then unchanged.
void confirm_rank_change(participant_& participant, std::string_view typed);

}  // namespace selvano
