// The tournament state format as written (always version 15) and the framing of
// an archive entry in baza.stt.
#pragma once

#include <string>
#include <string_view>

#include "core/records.h"

namespace selvano {

inline constexpr int kStateVersion = 15;
inline constexpr std::string_view kArchiveSeparator = "----------";
// The separator line that closes an entry.
inline constexpr std::string_view kArchiveEntryEnd = "----------\n";

// The tournament in the version-15 format: version line, counts line with the
// date, the rounds oldest first, the active participants in list order, then
// the withdrawn ones in order of withdrawal. Every participant must link to a
// register entry and every round's arrays must have the same length.
std::string write_state(const tournament_& tournament);
void write_state(const tournament_& tournament, std::string& out);

// One archive entry: the header line (name and date), the state, the separator
// line. The name must be one non-empty token, or the entry could not be read back.
std::string archive_entry(const tournament_& tournament);
// The same appended to `out`; a refusal leaves `out` as it was.
void append_archive_entry(const tournament_& tournament, std::string& out);
// The entry's header line, after the checks that refuse a tournament the
// archive could not give back; write_state's text and kArchiveEntryEnd follow
// it. Lets a save that writes the state file too make that text once.
std::string archive_entry_head(const tournament_& tournament);

}  // namespace selvano
