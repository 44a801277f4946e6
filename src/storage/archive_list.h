// The archive screen's list of tournaments: kept in date order, one line per
// tournament, edited in memory (deleted, re-dated) until the rankings are
// rebuilt from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/user_prompt.h"

namespace selvano {

using ArchiveList = std::vector<std::unique_ptr<tournament_>>;

// Ascending by date as an insertion sort over the list: a tournament out of
// order is taken out and put before the first one after the head whose date
// is not earlier, or at the head when it is earlier than the head. Tournaments
// already in order keep their order; a moved one goes before others of its
// date but never before a head of the same date.
void sort_archive_by_date(ArchiveList& archive);

// "%3d. %-25s %s": position from 1, name, date as yyyy-mm-dd (code page 1250).
std::string archive_line(int position, const tournament_& tournament);
std::vector<std::string> archive_lines(const ArchiveList& archive);

// Takes the tournament at `index` (from 0) out of the list and discards it;
// false when there is none.
bool delete_from_archive(ArchiveList& archive, int index);

// Gives the tournament at `index` a new date and puts the list back into date
// order; false when there is none. Its state file is not touched.
bool change_archive_date(ArchiveList& archive, int index, double date);

// Discard archive: every tournament released, the list empty.
void discard_archive(ArchiveList& archive);

enum class ArchiveOpen {
    opened,    // the archive was read (or there was none) and sorted
    declined,  // a missing player was given up: the list stays empty
};

// Opening the archive screen: the register is loaded afresh (by state.settings)
// and baza.stt read into state.archive_list and sorted. A damaged baza.stt
// throws FileFormatError (one that cannot be read FileReadError) with the list
// left empty and the register loaded. Unless baza.stt was read whole,
// state.archive_not_whole says why, and nothing may be written from the list.
ArchiveOpen open_archive(AppState& state, const std::filesystem::path& data_dir, UserPrompt& prompt,
                         const Clock& clock);

// What the archive screen shows while the list is not the whole of baza.stt:
// why, and what cannot be done until it is (code page 1250); empty otherwise.
std::string archive_not_whole_notice(const AppState& state);

}  // namespace selvano
