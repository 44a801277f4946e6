// The setup of a new tournament: opening it, starting the tournament from the
// chosen field, and leaving it without a start.
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "core/dates.h"
#include "register/register_files.h"

namespace selvano {

// Reads the settings, replaces the current tournament by a fresh one dated
// today with an empty field, and loads the register sorted by name. A load
// that stopped at a faulty record keeps the players read before it; the
// returned error tells the director.
RegisterLoad open_setup(AppState& state, const std::filesystem::path& data_dir, const Clock& clock);

// Starts the current tournament under `name` (code page 1250, as typed). The
// name is tidied in place first (blanks to "_", at most 199 characters) and
// keeps that form even when the start is then refused.
//
// Refuses (SetupRefusal, nothing started) an empty name, a field of fewer than
// two, a name that cannot name the tournament folder, a name under which a
// saved tournament already exists in `data_dir` (its files would be replaced)
// and a folder that cannot be created. Otherwise creates the folder, names and
// dates the tournament, seeds the field and numbers it from 1 with every count
// and point at 0.
void start_tournament(AppState& state, const std::filesystem::path& data_dir, const Clock& clock,
                      std::string& name);

// Leaving the setup without a start: the field and the register are released.
void cancel_setup(AppState& state);

}  // namespace selvano
