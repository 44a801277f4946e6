// Ranking.txt: the ranking proper, the waiting room ("POCZEKALNIA") numbered
// on from it, and the players who dropped out ("WYPADLI Z RANKINGU") with a
// count of their own. Players come in register order, which the caller has
// put into ranking order; players who never had a game are left out.
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"

namespace selvano {

inline constexpr const char* kRankingListFile = "Ranking.txt";

// The whole file, headed with `today` in words. Code page 1250.
std::string ranking_list_text(const Register& reg, const Settings& settings, double today);

}  // namespace selvano
