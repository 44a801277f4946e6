// Work files (".tmp") of saves killed before their journal was written: the
// save never happened and nothing will rename them, but a rebuild's are tens
// of megabytes. The start of the program removes them.
#pragma once

#include <filesystem>

namespace selvano {

// Removes every plain file named "*.tmp" directly in the data directory or
// in a folder of it (a tournament's), without following a symbolic link: the
// places every work file of the program lies. Call it only when no journal is
// left (core/file_commit.h): then no work file is still needed. The rebuild's
// backups (kopia/<stamp>/) lie one folder deeper and are left alone. Returns
// how many were removed; a file that cannot be removed is left.
int remove_stray_work_files(const std::filesystem::path& data_dir);

}  // namespace selvano
