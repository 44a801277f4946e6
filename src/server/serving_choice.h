// Whether "Wyniki w sieci" was on for a tournament, kept in a small file of
// its own in the tournament's folder (never in the state file, which older
// versions read), so that continuing the tournament turns it on again.
#pragma once

#include <filesystem>
#include <string_view>

namespace selvano::server {

// The file's name: a leading dot, which no tournament name may have, keeps it
// apart from every file named after the tournament.
inline constexpr const char* kServingChoiceFile = ".wyniki_w_sieci";

// Off when the file is missing; throws FileReadError when it cannot be read.
bool read_serving_choice(const std::filesystem::path& tournament_folder);

// Replaces the file through its work file; throws FileWriteError.
void write_serving_choice(const std::filesystem::path& tournament_folder, bool on);

}  // namespace selvano::server
