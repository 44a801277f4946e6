// The Danish system: neighbours in the current list order meet, first against
// second, third against fourth; repeated meetings are allowed.
#pragma once

#include <filesystem>

#include "core/app_state.h"
#include "core/random.h"
#include "pairing/open_round.h"

namespace selvano {

// Pairs the next round and opens it. Throws Error "Poprzednia runda jeszcze
// trwa" (nothing changed) while a round is open.
OpenRoundResult pair_danish(AppState& state, RandomSource& random,
                            const std::filesystem::path& data_dir);

}  // namespace selvano
