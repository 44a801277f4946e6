// The common end of every successful pairing: the pair array becomes the
// round's, seats are balanced, the round is open, the pairing report and the
// score sheets are written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/random.h"
#include "reports/write_failures.h"

namespace selvano {

struct OpenRoundResult {
    std::vector<std::string> pair_lines;  // the pair list of the new round
    std::string round_label;              // "Runda n"
    WriteFailures failures;               // reports that could not be written
};

// "Runda " and the number of the round being played.
std::string open_round_label(int rounds_played);

// Opens the round paired by `pairs`: a complete pair array of the active field
// (tables in order, the bye last). Throws Error, changing nothing, while a
// round is open or when the array does not seat every active participant
// exactly once. The round is open even when a report cannot be written: the
// failures are returned for the screen to show.
OpenRoundResult open_round(AppState& state, std::vector<int> pairs, RandomSource& random,
                           const std::filesystem::path& data_dir);

}  // namespace selvano
