// The copies the ranking rebuild keeps of the files it replaces, in a new
// dated folder under kopia/. Each copy is a file of its own (never a second
// name of the original), made by the kernel without passing the bytes through
// the program, and on disk before the rebuild replaces anything.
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

// Copies each of `names` that exists in `data_dir` into the folder `backup`
// (relative to `data_dir`), flushes the copies and the folders and only then
// returns. A file that exists but cannot be read throws FileReadError naming
// it; a copy that cannot be written throws FileWriteError naming it. A copy
// is either whole under its own name or left as a work file (".tmp"), never a
// shorter file under the original's name.
void copy_into_backup(const std::filesystem::path& data_dir, const std::filesystem::path& backup,
                      const std::vector<std::string>& names);

}  // namespace selvano
