// The common end of every successful pairing: seats balanced, the round open,
// the pairing report and the score sheets written.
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

// Expects a complete pair array for the active field and every score "no
// score". The round is open even when a report cannot be written: the
// failures are returned for the screen to show.
OpenRoundResult open_round(AppState& state, RandomSource& random,
                           const std::filesystem::path& data_dir);

}  // namespace selvano
