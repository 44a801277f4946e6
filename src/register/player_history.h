// Every dated scalp the register holds for one player, oldest first: what
// Daty.stt keeps of the player, not only the scalps that count now.
#pragma once

#include <filesystem>
#include <vector>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

struct DatedScalp {
    int scalp = 0;
    double date = 0.0;
};

// The entries of the player's Daty.stt record (the one the next write keeps
// for the player: found by the name the files know, and among players of one
// name the record in the same place), followed by the entries the last
// ranking update added and the file does not hold yet. A player the file does
// not know yet has the scalps held in memory. The image kept by the load is
// used while the file is unchanged on disk; otherwise the file is read.
// Throws FileReadError when Daty.stt exists but cannot be read and
// FileFormatError for a faulty record on the way to the player's.
std::vector<DatedScalp> stored_history(const std::filesystem::path& dir, const Register& reg,
                                       const player_& player);

}  // namespace selvano
