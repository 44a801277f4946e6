// Leaving the change of the field for the action panel: withdrawn
// participants who never took part are purged, the active list takes its
// place in the standings (or in the seeding before the first round), and an
// open round gets its pair list, pairing report and score sheets again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "reports/write_failures.h"
#include "round/acceptance.h"

namespace selvano {

struct FieldReturn {
    // The accepted standings, or the live standings while a round is open.
    std::vector<std::string> standings_lines;
    std::vector<std::string> pair_lines;  // the open round's pair list; empty between rounds
    WriteFailures failures;               // files that could not be written
};

// Throws Error "W turnieju musi brać udział przynajmniej dwóch zawodników"
// with fewer than two active participants (nothing changed). Otherwise purges
// the withdrawn (round/purge_withdrawn.h), orders the field with the withdrawn
// merged in (by points once a round has been played, by seeding before),
// clears players_caller and, with a round open, rewrites the round's pairing
// report and score sheets. Then the changed field is saved (through `save`,
// when given) together with the open round's file, so that the continuation
// finds the round's players in the state file: a crash leaves both old or
// both new. A file that fails is in `failures`; nothing is undone.
FieldReturn return_to_tournament(AppState& state, const std::filesystem::path& data_dir,
                                 const SaveTournament& save = {});

}  // namespace selvano
