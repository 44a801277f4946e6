// The second half of a save of several files (core/file_commit.h): with the
// journal on disk, every work file is renamed over its target, the folders
// are flushed and the journal removed. The save itself and the recovery of a
// journal left by a crash both end here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/commit_journal.h"
#include "core/file_commit.h"
#include "core/journal_folder.h"

namespace selvano {

// After a crash the work files are checked against the journal first; a save
// that wrote and flushed them itself just now trusts them.
enum class Verify { work_files, trusted };

// Replaces every target of `entries` and removes the journal. Nothing is
// touched when a target is a folder or a work file does not match (throws
// FileWriteError). Once a target is replaced, a failure throws
// CommitPendingError saying what is already done; the journal stays unless
// only the last flush of the data folder failed.
CommitRecovery replace_targets(JournalFolder& folder, const std::vector<JournalEntry>& entries,
                               Verify verify, ChecksumKind kind, const CommitHook& hook);

// Flushes the folders that hold the work files of `entries`, before the
// journal names them: 0, or the errno and the folder (`failed`) that failed.
int flush_work_folders(JournalFolder& folder, const std::vector<JournalEntry>& entries,
                       const CommitHook& hook, std::filesystem::path& failed);

// The targets of `entries` as messages list them: "Zawodnicy.stt, Daty.stt".
std::string target_names(const std::vector<JournalEntry>& entries);

}  // namespace selvano
