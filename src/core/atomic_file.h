// Files are never truncated in place: the new contents go to a work file that
// is flushed to disk and renamed over the old file, so a crash or a full disk
// leaves either the old file or the new one, never half of one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace selvano {

// Writes `content` to `work` and renames it over `target`. Throws
// FileWriteError naming `target` when any step fails; `target` is then untouched
// and the work file removed.
void write_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                           std::string_view content);

// The work file of a target: its name with the extension ".tmp" (Daty.stt -> Daty.tmp).
std::filesystem::path default_work_file(const std::filesystem::path& target);

// Appends `extra` to `target` (created when missing) through a work file.
void append_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                            std::string_view extra);

}  // namespace selvano
