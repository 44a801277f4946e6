// The ranking list (Ranking.txt) as a spreadsheet file: the same three
// sections, the same places and values, one row per player.
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "core/dates.h"

namespace selvano {

// UTF-8 CSV of the register, which the caller has put into ranking order:
// place, player, town, rounded rank, ranking, scalps, games and section; the
// places run on from the ranking into the waiting room, and the players who
// dropped out are numbered apart with their stored games. Players who never
// had a game are left out, as in Ranking.txt.
std::string ranking_list_csv(const Register& reg, const Settings& settings);

// Reads the settings and the register of `data_dir`, puts the register into
// ranking order and writes the list to `target` through a work file. Throws
// Error (code page 1250) for a register that is missing or cannot be read
// whole, FileWriteError for a file that cannot be written.
void export_ranking_list(const std::filesystem::path& target, const std::filesystem::path& data_dir,
                         const Clock& clock);

}  // namespace selvano
