// Every path built from a tournament's name: its folder in the data directory,
// the state file and the reports in it. The name also names that folder, so
// one rule decides which names may be used, for every way a name comes in
// (typed at the start, typed to continue, saved, read from the archive).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace selvano {

// A file name may have 255 bytes; the longest ending the program puts after
// the tournament name (a round number of up to ten digits with "W.txt") stays
// within 16.
inline constexpr std::size_t kMaxFileNameBytes = 255;
inline constexpr std::size_t kLongestNameSuffix = 16;
inline constexpr std::size_t kMaxNameBytes = kMaxFileNameBytes - kLongestNameSuffix;

// A name that cannot name a tournament's folder.
class TournamentNameError : public Error {
  public:
    using Error::Error;
};

// Why `name` (code page 1250) cannot name a tournament's folder, or an empty
// text when it can. Refused: an empty name, "/" or "\", a control byte, a byte
// the code page leaves undefined, a leading "." (also "." and "..") or "-",
// what Windows refuses in a file name (the characters :*?"<>|, a trailing "."
// or blank, a device name such as CON, NUL or COM1 with or without extension),
// more than kMaxNameBytes bytes on disk, the name of one of the program's own
// files in the data directory or of their work files, or of its backup
// folder "kopia", in any case of its letters (Windows does not tell them apart).
std::string tournament_name_problem(std::string_view name);

// Throws TournamentNameError with the problem.
void require_tournament_name(std::string_view name);

// The tournament's folder: the name as UTF-8 on disk. Each of these throws
// TournamentNameError for a name the rule refuses.
std::filesystem::path tournament_folder(const std::filesystem::path& data_dir,
                                        std::string_view name);

// The state file inside it: the name with ".stt".
std::filesystem::path tournament_state_file(const std::filesystem::path& data_dir,
                                            std::string_view name);

// A file of the tournament's folder named `file_name` (code page 1250).
std::filesystem::path tournament_file(const std::filesystem::path& data_dir, std::string_view name,
                                      std::string_view file_name);

// How messages name the state file: "<name>/<name>.stt".
std::string state_file_display_name(std::string_view name);

}  // namespace selvano
