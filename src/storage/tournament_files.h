// The tournament's files in the working directory: the folder named like the
// tournament with its state file "<name>.stt", and the archive baza.stt.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_commit.h"
#include "core/records.h"
#include "storage/state_reader.h"
#include "storage/state_stream.h"

namespace selvano {

inline constexpr size_t kTypedNameLength = 199;  // the load screen reads no more of the name

// A name the tournament name rule takes (core/tournament_paths.h): it names
// one folder of the working directory and nothing else.
bool is_safe_tournament_name(std::string_view name);

// <data_dir>/<name>/<name>.stt, the name in UTF-8 on disk like the tournament
// folder of the start and of the reports.
std::filesystem::path state_file_path(const std::filesystem::path& data_dir, std::string_view name);

// Save tournament: creates the folder when missing and replaces the state file
// through the work file "<name>.tmp" beside it, so a failed save keeps the
// previous state. Throws FileWriteError (also for a name that is not safe).
void save_tournament(const std::filesystem::path& data_dir, const tournament_& tournament);

// The state file save_tournament writes, for a caller that writes it together
// with other files: the name is checked and the folder made the same way.
std::filesystem::path state_file_for_saving(const std::filesystem::path& data_dir,
                                            const tournament_& tournament);

// The same state file staged into a save of several files (core/file_commit.h),
// so that it is replaced together with them. Throws FileWriteError.
void stage_tournament(FileCommit& files, const tournament_& tournament);

// Append to archive: adds the tournament's entry at the end of baza.stt
// (created when missing) through baza.tmp. Throws FileWriteError, or Error for
// a name that is not one word.
void append_to_archive(const std::filesystem::path& data_dir, const tournament_& tournament);

// The bytes of baza.stt with the tournament's entry appended (a missing file
// counts as empty). A baza.stt that exists but cannot be read throws
// FileWriteError naming it, so the archive is never replaced by one entry.
std::string archive_with_entry(const std::filesystem::path& data_dir,
                               const tournament_& tournament);
// The bytes of baza.stt that the entry is appended to, read as above (a
// missing file is empty, an unreadable one throws).
std::string archive_before_entry(const std::filesystem::path& data_dir);

// Replaces baza.stt by the entries of `tournaments` in their order.
void write_archive(const std::filesystem::path& data_dir,
                   const std::vector<std::unique_ptr<tournament_>>& tournaments);

// The same two staged into a save of several files: baza.stt with the
// tournament's entry appended (a baza.stt that exists but cannot be read
// throws FileWriteError instead of being replaced by the one entry), and the
// whole archive rewritten.
void stage_archive_append(FileCommit& files, const tournament_& tournament);
void stage_archive(FileCommit& files, const std::vector<std::unique_ptr<tournament_>>& tournaments);

// Read archive from baza.stt; a missing file is an empty archive. nullopt when
// a missing player was given up. Throws FileFormatError for a damaged file.
std::optional<std::vector<std::unique_ptr<tournament_>>> read_archive_file(
    const std::filesystem::path& data_dir, ReadContext& context);

// The state file of a typed name (already cut to 199 characters), opened for
// reading; nullopt when the name is not safe or there is no such file. A state
// file that exists but cannot be read throws FileReadError. Nothing else is
// opened.
std::optional<StateStream> open_state_file(const std::filesystem::path& data_dir,
                                           std::string_view name);

enum class LoadStatus {
    loaded,     // the tournament was read; its name is the name it is saved under
    no_name,    // nothing typed
    not_found,  // no state file under that name
    declined,   // the director gave up a missing player
};

struct LoadResult {
    LoadStatus status = LoadStatus::not_found;
    std::unique_ptr<tournament_> tournament;  // set only with LoadStatus::loaded
};

// Load tournament by the typed name (cut to its first 199 characters, taken as
// typed otherwise, or with "_" for its blanks as saved_name_for finds it), with the register of
// `context`. A damaged file throws FileFormatError before anything is asked or changed.
LoadResult load_tournament(const std::filesystem::path& data_dir, std::string_view typed_name,
                           ReadContext& context);

// The refusal to show for a status ("Proszę podać nazwę turnieju", "Nie ma
// takiego turnieju"); empty for loaded and declined, which show nothing.
std::string load_refusal_message(LoadStatus status);

}  // namespace selvano
