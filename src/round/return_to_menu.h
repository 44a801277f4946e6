// "Powrót do menu" of the action panel: the tournament is put away until
// "Kontynuacja Turnieju" takes it up again, between rounds or during one.
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"

namespace selvano {

// What the question before it says: during a round that the round is kept and
// how many tables have scores; empty between rounds (nothing is lost then).
std::string return_to_menu_note(const AppState& state);

// The state file is written first, so that equalisations given since the last
// save reach it as with a correction's save, and during a round the open
// round's file beside it, in one commit; only then is the tournament released
// (register, tournament, round arrays). Throws Error while an archived
// tournament is edited and FileWriteError when the files cannot be written;
// nothing is released then.
void return_to_menu(AppState& state, const std::filesystem::path& data_dir);

}  // namespace selvano
