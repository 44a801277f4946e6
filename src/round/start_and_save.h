// The start of a tournament as the director sees it: the field is seeded and
// numbered, and the tournament is saved at once, so that closing the program
// during round 1 never loses it (the round itself is kept beside it,
// storage/open_round_file.h).
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "core/dates.h"
#include "reports/write_failures.h"

namespace selvano {

// Start tournament (setup/start.h; its refusals are thrown, nothing started),
// then Save tournament with no round played. A state file that cannot be
// written does not undo the start: its message is in the result, and the
// next save writes the file.
WriteFailures start_and_save_tournament(AppState& state, const std::filesystem::path& data_dir,
                                        const Clock& clock, std::string& name);

}  // namespace selvano
