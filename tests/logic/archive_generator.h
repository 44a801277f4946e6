// Generated registers and archives for the rebuild's differential test and
// benchmark: tournaments played round by round with random pairings and
// scores, as the archive screen holds them after reading baza.stt.
#pragma once

#include <cstdint>

#include "core/app_state.h"

namespace selvano::test {

struct ArchiveShape {
    int players = 30;
    int tournaments = 10;
    int participants = 10;  // most per tournament (each has at least 2)
    int rounds = 6;         // most per tournament (each has at least 1)
    // Fixed sizes instead of drawn ones, for the benchmark.
    bool exact = false;
    // Players of one name, renamed players (some under a name another player
    // has now), a player entered twice in a tournament, withdrawals, times of
    // day in the dates.
    bool unusual = true;
};

// Fills state.register_list and state.archive_list (in date order, some dates
// equal). The same shape and seed give the same state.
void generate_archive(AppState& state, const ArchiveShape& shape, std::uint32_t seed);

}  // namespace selvano::test
