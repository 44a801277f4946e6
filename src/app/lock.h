// The lock of a running tournament: set by the lock button, lifted only by
// the lock password (any text when none is set).
#pragma once

#include <string>
#include <string_view>

#include "core/app_state.h"

namespace selvano {

void lock(AppState& state);

// Lifts the lock when `typed` (exactly as typed) matches the lock password;
// answers whether it did. A wrong password leaves the window locked.
bool unlock(AppState& state, std::string_view typed);

// Shown under "Błąd" for a wrong password (code page 1250).
std::string wrong_password_message();

}  // namespace selvano
