// Correcting a tournament of the archive list on the action panel. It leaves
// the list as the current tournament and, when the director confirms, goes back
// to the same place with its changes; its state file and final reports are
// rewritten then. baza.stt itself changes only with the ranking rebuild.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "reports/write_failures.h"

namespace selvano {

// Takes the tournament at `position` of the archive list as the current
// tournament, between rounds, with editing_archived set, and puts its active
// list in standings order. Returns the lines of its standings. Throws Error for
// a position outside the list or while another tournament is current.
std::vector<std::string> open_archived_for_edit(AppState& state, int position);

// "Zatwierdź zmiany": the state file (withdrawn apart, equalisations in) and
// the final classification and player histories (equalisations out) are
// replaced together; then the equalisations are back in the points, the
// active list is in standings order and the tournament is back in the archive
// list at its place; the register stays. Throws Error while a round is open
// and FileWriteError when the files could not be replaced: nothing is then
// written and the tournament stays current. A save the next start will finish
// is returned among the failures.
WriteFailures confirm_archived_edit(AppState& state, const std::filesystem::path& data_dir,
                                    const Clock& clock);

}  // namespace selvano
