// The rebuild of the rankings done literally, as the yardstick of the fast
// one: every tournament appended to baza.stt and the register written to the
// real files after each, then the register loaded back from Daty.stt.
#pragma once

#include <filesystem>

#include "core/app_state.h"
#include "core/dates.h"

namespace selvano::test {

// Deletes Daty.stt and baza.stt, resets every rating, replays the archive list
// in order through the files, loads the register from Daty.stt alone (with no
// tournament the reset register is kept), orders it by name and then by
// ranking and writes both register files and Ranking.txt. The archive list is
// discarded; the register stays loaded.
void literal_rebuild(AppState& state, const std::filesystem::path& dir, const Clock& clock);

}  // namespace selvano::test
