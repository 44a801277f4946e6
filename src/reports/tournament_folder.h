// The round reports in the tournament folder (the folder of the data
// directory named like the tournament, see core/tournament_paths.h). Names are
// code page 1250 in the program and UTF-8 on disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/file_commit.h"

namespace selvano {

// data_dir / name, creating the folder when it is missing (an existing one is
// reused). A name the tournament name rule refuses is a FileWriteError with the
// rule's reason, and so is a folder that cannot be made.
std::filesystem::path make_tournament_folder(const std::filesystem::path& data_dir,
                                             const std::string& name);

// The file name of a report of round `round`: the tournament's name, the
// round number, the suffix ("" standings, "W" results, "R" pairing, "K" score
// sheets) and ".txt"; code page 1250.
std::string round_report_name(const std::string& name, int round, std::string_view suffix);

// Where that report lies on disk.
std::filesystem::path round_report_path(const std::filesystem::path& data_dir,
                                        const std::string& name, int round,
                                        std::string_view suffix);

// Writes a whole report of the tournament folder (creating the folder first)
// through a work file. FileWriteError naming the folder and file otherwise.
void write_round_report(const std::filesystem::path& data_dir, const std::string& name, int round,
                        std::string_view suffix, std::string_view content);

// The same report staged into a save of several files (core/file_commit.h).
void stage_round_report(FileCommit& files, const std::string& name, int round,
                        std::string_view suffix, std::string_view content);

}  // namespace selvano
