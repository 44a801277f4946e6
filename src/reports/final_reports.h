// The two reports written when a tournament ends: the final classification
// ("<name>.txt") and the player histories ("<name>HH.txt") in the tournament
// folder. The caller has merged the withdrawn participants in, taken the
// equalisations out of the points and ordered the list by points.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

// "a" for one round, "y" for two to four, nothing otherwise (5, 12 and 22 take the bare form).
const char* rounds_word_ending(int rounds);

// Heading with the name, `today` in words and the number of rounds, then one
// line per participant of `ordered` with its place.
std::string final_classification_text(const tournament_& tournament,
                                      const std::vector<participant_*>& ordered, double today);

// One section per start number 1 .. ordered.size(): every round with its
// opponent, result and scalp, "PAUZA" for a round without a game, and the
// mean scalp when there was a game. Numbers are looked up among the active,
// then the withdrawn participants; a number nobody holds is skipped.
std::string player_histories_text(const tournament_& tournament,
                                  const std::vector<participant_*>& ordered);

// Where the two reports lie: the tournament folder, the name with ".txt" and with "HH.txt".
std::filesystem::path final_classification_path(const std::filesystem::path& data_dir,
                                                const std::string& name);
std::filesystem::path player_histories_path(const std::filesystem::path& data_dir,
                                            const std::string& name);

}  // namespace selvano
