// Ending the current tournament, with ranking or without. Every file the end
// produces is prepared in memory first; a fault found while preparing (a
// round still open, records that cannot be saved, a register or archive file
// that cannot be read) refuses the end with nothing changed. Then the files
// are written together, the register and the tournament are discarded, and
// the files that could not be written are handed back to be reported.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "reports/write_failures.h"

namespace selvano {

// One file of the end: where it goes and its whole new contents.
struct OutputFile {
    std::filesystem::path path;
    std::string bytes;
};

// Writes the files in order, each replacing the old one through its work file;
// a file that cannot be written is named in `failures` and the others still go.
void write_output_files(const std::vector<OutputFile>& files, WriteFailures& failures);

// One file of a save of several files, its contents in pieces written one
// after another; the texts they view must outlive the save.
struct OutputPieces {
    std::filesystem::path path;
    std::vector<std::string_view> pieces;
};

// Replaces the files all together or none of them (core/file_commit.h); when
// none could be, says so in `failures` and returns false.
bool write_together(const std::filesystem::path& data_dir, const std::vector<OutputPieces>& files,
                    WriteFailures& failures);

// Throws Error "Poprzednia runda jeszcze trwa" while a round is open (and an
// Error when there is no tournament).
void check_can_end(const AppState& state);

// Whether baza.stt already has an entry with the tournament's name and date:
// ending it with ranking again would count its games twice.
bool archive_holds_tournament(const std::filesystem::path& data_dir, const tournament_& tournament);

// The state file, baza.stt with the tournament's entry appended, the scalps
// of every game in the register (with the withdrawn participants' games),
// every ranking recomputed and the register in ranking order in Zawodnicy.stt
// and Daty.stt, the final classification and player histories without the
// equalisations, and Ranking.txt. The register and the tournament are then
// discarded. Returns the reports that could not be written. When the first
// four files cannot be replaced together, none is: FileWriteError says what
// failed, and the tournament and the register stay exactly as they were, so
// the end can be tried again.
WriteFailures end_with_ranking(AppState& state, const std::filesystem::path& data_dir,
                               const Clock& clock);

// The state file and the two final reports; the register files, the archive
// and Ranking.txt are not touched. The register and the tournament are then
// discarded. Returns the reports that could not be written. A state file that
// cannot be written throws FileWriteError before the reports, with the
// tournament open as it was.
WriteFailures end_without_ranking(AppState& state, const std::filesystem::path& data_dir,
                                  const Clock& clock);

}  // namespace selvano
