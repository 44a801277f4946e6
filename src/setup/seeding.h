// The seeding order of the field at the start of a tournament.
#pragma once

#include <vector>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// Reorders the active list by repeated selection: each pass takes the best of
// the participants left. Ranked participants come first by rating (an override
// in place of the player's rating), then the waiting room by games, then by
// rating. An override is compared by rating alone, so the order is not a plain
// sort: it depends on the order in which the field was chosen.
void seed_field(tournament_& tournament, const Settings& settings);

// The same order for a list that is not the active list (the field with the
// withdrawn participants merged in).
void seed_order(std::vector<participant_*>& list, const Settings& settings);

}  // namespace selvano
