// Files are never truncated in place: the new contents go to a work file that
// is flushed to disk and renamed over the old file, so a crash or a full disk
// leaves either the old file or the new one, never half of one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace selvano {

// Writes `content` to `work`, renames it over `target` and flushes the folder.
// Throws FileWriteError naming `target` and the system's reason when any step
// fails; up to the rename `target` is untouched and the work file removed. Only
// when the last flush of the folder fails does `target` already hold `content`
// (not yet safe from a power cut). A save of several files left unfinished
// that names `target` is finished first (core/unfinished_save.h); when it
// cannot be, nothing is written.
void write_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                           std::string_view content);

// The work file of a target: its name with the extension ".tmp" (Daty.stt -> Daty.tmp).
std::filesystem::path default_work_file(const std::filesystem::path& target);

// Appends `extra` to `target` (created when missing) through a work file. A
// target that exists but cannot be read throws FileReadError and is left as it is.
void append_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                            std::string_view extra);

}  // namespace selvano
