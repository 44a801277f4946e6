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

// The leading decimal number of a typed text: an optional sign, digits and a
// fraction after ".", nothing else; 0 when the text does not start with one.
double read_leading_real(std::string_view text);

// Stores the typed rating as the override and sets the tournament rank from
// it. Throws SetupRefusal for an empty text, a rating below 100 (or no number)
// and a rating above kMaxRating; the participant is then unchanged.
void confirm_rank_change(participant_& participant, std::string_view typed);

}  // namespace selvano
