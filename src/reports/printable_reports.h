// The reports that can be printed: which of them exist for a tournament,
// what each is called in the list, its lines and which of them belong
// together on paper. Printing reads the files exactly as they were written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "reports/page_layout.h"

namespace selvano {

enum class PrintableKind {
    final_classification,   // "<name>.txt"
    player_histories,       // "<name>HH.txt"
    alphabetical_pairings,  // made from the open round's records
    pairing,                // "<name><n>R.txt"
    score_sheets,           // "<name><n>K.txt"
    standings,              // "<name><k>.txt"
    results,                // "<name><k>W.txt"
    ranking_list,           // "Ranking.txt" in the data directory
};

struct PrintableReport {
    PrintableKind kind = PrintableKind::standings;
    int round = 0;
    std::string title;           // as the list shows it, code page 1250
    std::filesystem::path file;  // empty for a report made from the records
    std::string shown_name;      // how messages name the file, code page 1250
    // Where "Zapisz jako PDF" offers to save it: beside the file, with ".pdf"
    // ("<name><n>A.pdf" for the alphabetical pairings).
    std::filesystem::path pdf;
};

// The reports of `tournament` that exist now, newest first: the final
// classification and the player histories, then the open round's
// alphabetical pairings, pairing report and score sheets (while `round_open`),
// then the standings and the results of each accepted round from the last
// one back, and last the ranking list. A file that exists but cannot be
// looked at is listed, so that printing it names it.
std::vector<PrintableReport> tournament_printouts(const std::filesystem::path& data_dir,
                                                  const tournament_& tournament, bool round_open);

// The ranking list alone, when it exists.
std::vector<PrintableReport> ranking_printouts(const std::filesystem::path& data_dir);

// The report's lines in code page 1250, without their line ends. Throws
// FileReadError naming the file when it cannot be read or is gone; the
// alphabetical pairings throw Error when no round is open.
std::vector<std::string> printout_lines(const PrintableReport& report, const AppState& state);

// The text cut into lines at each "\n" (a "\r" before it dropped); the end of
// the last line does not start another.
std::vector<std::string> split_report_lines(const std::string& text);

// Title and column headings repeated on each page; each table's score sheet,
// each player's history and each later section of the ranking list kept whole.
ReportShape printout_shape(PrintableKind kind, const std::vector<std::string>& lines);

}  // namespace selvano
