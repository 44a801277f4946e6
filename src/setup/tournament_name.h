// The tournament name also names the tournament's folder in the working
// directory and the files in it (state file, reports), so it must be a name
// the file system holds as one folder name inside that directory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace selvano {

inline constexpr std::size_t kMaxNameCharacters = 199;
// A file name may have 255 bytes; the longest ending the program puts after
// the tournament name (a round number of up to ten digits with "W.txt") stays within 16.
inline constexpr std::size_t kMaxFileNameBytes = 255;
inline constexpr std::size_t kLongestNameSuffix = 16;
inline constexpr std::size_t kMaxNameBytes = kMaxFileNameBytes - kLongestNameSuffix;

// At most the first 199 characters, every blank, tab and line break turned
// into "_" so that the name stays one token in every file.
std::string tidy_tournament_name(std::string_view typed);

// Throws SetupRefusal when the (tidied) name is empty, could leave the working directory
// or cannot be one folder name: "/" or "\", a NUL or other control character,
// a leading "." (also "." and "..") or "-", too many bytes on disk, or the name
// of one of the program's own files.
void check_tournament_name(std::string_view name);

// The tournament's folder: the name (code page 1250) as UTF-8 on disk.
std::filesystem::path tournament_folder(const std::filesystem::path& data_dir,
                                        std::string_view name);

// The state file inside it: the name with ".stt".
std::filesystem::path tournament_state_file(const std::filesystem::path& data_dir,
                                            std::string_view name);

}  // namespace selvano
