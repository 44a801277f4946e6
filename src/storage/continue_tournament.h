// Continuing a saved tournament from the main menu: the register is loaded
// afresh and the state file of the typed name becomes the current tournament.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/user_prompt.h"
#include "storage/tournament_files.h"

namespace selvano {

// The state file is found and checked whole before the state is touched:
// no_name, not_found and a FileFormatError leave `state` as it was. Otherwise
// the current tournament is discarded and the register loaded from `data_dir`
// (state.settings decides which file; a register read only in part is marked
// so in state.register_list). A register file that exists but cannot be read
// at all throws FileReadError with the current tournament gone and the
// register empty, before anything is asked. declined discards the register again. loaded
// makes the tournament, named by the typed name, the current one with no
// round open, unless a round kept across a crash is taken up (see
// storage/open_round_file.h).
LoadStatus continue_tournament(AppState& state, const std::filesystem::path& data_dir,
                               std::string_view typed_name, UserPrompt& prompt, const Clock& clock);

}  // namespace selvano
