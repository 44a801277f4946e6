// Rebuilding the points and histories of every participant from the stored
// rounds, after scores of earlier rounds were corrected: the byes of
// participants without games are taken back, the booked points reset, every
// round replayed with its reports rewritten, and the equalisations given after
// a participant's last game added back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "reports/write_failures.h"
#include "round/acceptance.h"

namespace selvano {

// Throws Error, before anything changes, when the replay of the stored rounds
// would take a participant's points beyond the 32-bit range or its games
// beyond 250, or when a stored round names a participant the tournament lacks.
void check_rebuild_possible(const AppState& state);

// The replay on the records alone: points, games and the history entries
// (opponent's current rank taken anew, equalisation deltas kept), without
// reports. The active list is left in standings order.
void replay_history(AppState& state);

struct RebuildResult {
    std::vector<std::string> standings_lines;  // the standings after the rebuild
    WriteFailures failures;                    // reports or the save that failed
};

// The whole rebuild: the replay with the standings and results reports of
// every round written in their rebuilt form, then `save` when given; the
// reports and the saved files are replaced together. Refuses as
// check_rebuild_possible does; a file that cannot be written is reported, none
// of the files is replaced and the rebuilt records stay.
RebuildResult rebuild_from_history(AppState& state, const std::filesystem::path& data_dir,
                                   const SaveTournament& save = {});

}  // namespace selvano
