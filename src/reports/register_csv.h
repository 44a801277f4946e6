// The register as a spreadsheet file: one row per player in register order,
// the name as the register list shows it (surname first), so that the file
// can be imported again ("Importuj z pliku…") with the same players.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/app_state.h"

namespace selvano {

// UTF-8 CSV: the titles, then name, town, ranking, rounded rank, games and
// category of every player.
std::string register_csv(const Register& reg, const Settings& settings);

// Category in words, as the ranking list names its sections (code page 1250).
std::string category_words(const player_& player, const Settings& settings);

// Writes a spreadsheet file through a work file beside it ("<name>.tmp" after
// the whole name) renamed over it; FileWriteError naming the file when it cannot.
void write_spreadsheet(const std::filesystem::path& target, std::string_view content);

// register_csv written to `target` by write_spreadsheet.
void export_register(const std::filesystem::path& target, const Register& reg,
                     const Settings& settings);

}  // namespace selvano
