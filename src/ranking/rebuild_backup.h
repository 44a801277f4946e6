// The copies the ranking rebuild keeps of the files it replaces, in a new
// dated folder under kopia/, on disk before the rebuild replaces anything.
//
// A plain file is kept by giving it a second name in the backup folder: no
// byte is copied. The save that follows renames a new file over the original,
// and from then on the backup's name is the only one the old file has, so
// every copy ends as a file of its own. When the rebuild ends without that
// save, the second names are turned into copies of their own. A file that
// cannot be given a second name (a symbolic link, another file system) is
// copied at once, by the kernel where it can.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/dates.h"

namespace selvano {

// The four files the rebuild replaces are kept first in a dated folder of
// this one under the data directory.
inline constexpr const char* kBackupFolder = "kopia";

// "2026-12-15_1432" for the moment `now`.
std::string backup_stamp(double now);

// Creates kopia/<stamp> (or <stamp>_2, ...) under `data_dir` and returns it
// relative to `data_dir`. Throws FileWriteError when no folder can be made.
std::filesystem::path make_backup_folder(const std::filesystem::path& data_dir, const Clock& clock);

// Gives each of `names` that is a plain file in `data_dir` a second name in
// the folder `backup` (relative to `data_dir`), flushes the file and the
// folders and returns the names it linked. A name that is missing is skipped;
// the others (and any that cannot be linked) are left for copy_into_backup.
// Throws FileWriteError when a name cannot be flushed.
struct BackupLinks {
    std::vector<std::string> linked;
    std::vector<std::string> to_copy;
};
BackupLinks link_into_backup(const std::filesystem::path& data_dir,
                             const std::filesystem::path& backup,
                             const std::vector<std::string>& names);

// Copies each of `names` that exists in `data_dir` into the folder `backup`
// (relative to `data_dir`), flushes the copies and the folders and only then
// returns; a name already in the folder (a second name made by
// link_into_backup) is replaced by the copy. A file that exists but cannot be read throws
// FileReadError naming it; a copy that cannot be written throws FileWriteError naming it. A copy is
// either whole under its own name or left as a work file (".tmp"), never a shorter file under the
// original's name.
void copy_into_backup(const std::filesystem::path& data_dir, const std::filesystem::path& backup,
                      const std::vector<std::string>& names);

}  // namespace selvano
