// The tournament name typed at the start. It also names the tournament's
// folder, so it must pass the one name rule of core/tournament_paths.h.
#pragma once

#include <string>
#include <string_view>

#include "core/tournament_paths.h"

namespace selvano {

inline constexpr std::size_t kMaxNameCharacters = 199;

// At most the first 199 characters, every blank, tab and line break turned
// into "_" so that the name stays one token in every file.
std::string tidy_tournament_name(std::string_view typed);

// Throws SetupRefusal with the rule's message when the (tidied) name cannot
// name a tournament's folder (see tournament_name_problem).
void check_tournament_name(std::string_view name);

}  // namespace selvano
