/*
 * Sets and lifts the lock flag on AppState; lifting goes through check_password against the stored
 * lock password.
 */
#include "app/lock.h"

#include "app/settings_file.h"
#include "core/cp1250.h"

namespace selvano {

void lock(AppState& state) {
    state.locked = true;
}

bool unlock(AppState& state, std::string_view typed) {
    // A failed check leaves state.locked as it was.
    if (!check_password(state.lock_password, typed))
        return false;
    state.locked = false;
    return true;
}

std::string wrong_password_message() {
    return pl("Podano błędne hasło!");
}

}  // namespace selvano
