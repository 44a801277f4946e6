// The tournaments saved in the working directory, for the load screen to offer,
// and the folder a typed name means.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace selvano {

struct SavedTournament {
    std::string name;    // code page 1250, as the folder is named
    std::string date;    // "yyyy-mm-dd" from the state file; empty when it has none
    bool ended = false;  // ended since its last save (storage/ended_tournament.h)
};

// Every folder of `data_dir` that holds its state file "<folder>/<folder>.stt",
// newest tournament date first (a file without a date last, ties by the latest
// save, then by name). Folders whose name cannot be a tournament name are
// skipped; a state file that cannot be read is listed without a date, so that
// loading it names the problem. Nothing is thrown.
std::vector<SavedTournament> list_saved_tournaments(const std::filesystem::path& data_dir);

// The name under which a typed name is saved: the name itself when its state
// file exists; otherwise, when the name has blanks and the name with "_" in
// their place has a state file, that name (the start turns blanks into "_",
// so that is the tournament meant). Otherwise the typed name unchanged.
std::string saved_name_for(const std::filesystem::path& data_dir, std::string_view typed);

}  // namespace selvano
