// Taking saved tournaments into the archive screen's list straight from their
// folders in the working directory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/archive_list.h"
#include "storage/state_reader.h"

namespace selvano {

// Whether a folder name may name an archived tournament. Every name the
// archive screen takes from the disk passes through here.
bool archive_accepts_name(std::string_view name);

enum class FolderAdd {
    added,       // put at the front of the list
    skipped,     // not a tournament folder, or the name is listed already
    declined,    // a missing player was given up: nothing added
    unreadable,  // the state file is there but could not be read whole
};

struct FolderAddResult {
    FolderAdd status = FolderAdd::skipped;
    std::string problem;  // for unreadable: why (code page 1250, names the file)
};

// Add tournament folder: the state file "<name>/<name>.stt" of a directory
// entry (`name` in code page 1250) is read and the tournament, named `name`,
// put at the front of `archive`. Entries that are no tournament folder, and
// names already in the list, are skipped. May ask for a date and for missing
// players; adding one may throw what rewriting the register throws.
FolderAddResult add_tournament_folder(ArchiveList& archive, const std::filesystem::path& data_dir,
                                      std::string_view name, ReadContext& context);

struct AutomaticLoad {
    int added = 0;
    std::vector<std::string> problems;  // one per state file that could not be read
    // Names of the added tournaments that were ended (storage/ended_tournament.h):
    // a tournament ended with ranking is in baza.stt and so never added here,
    // so these were ended without ranking.
    std::vector<std::string> ended_without_ranking;
};

// "Wczytaj automatycznie": every entry of the working directory, visited in
// byte order of its name so the result never depends on the file system, then
// the list sorted by date. Adding nothing twice: names listed already are skipped.
AutomaticLoad add_all_tournament_folders(ArchiveList& archive,
                                         const std::filesystem::path& data_dir,
                                         ReadContext& context);

// One message naming every state file the automatic load had to leave out.
std::string skipped_folders_message(const AutomaticLoad& load);

}  // namespace selvano
