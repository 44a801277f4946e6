// The reports as values: a title, the column headings and the rows, each cell
// the text it shows (code page 1250), built once from the records. The HTML
// pages, the CSV export and the hall display show these tables; the text
// reports print their own fixed layouts from the same selections
// (standings_entries), so that every writer lists the same participants.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "reports/round_reports.h"

namespace selvano {

struct ReportTable {
    std::string title;
    std::vector<std::string> headings;
    std::vector<bool> numeric;  // per column: a number, aligned to the right
    std::vector<std::vector<std::string>> rows;
};

// One listed participant of a standings report with its place and the
// equalisations shown beside its points.
struct StandingsEntry {
    int place = 0;
    const participant_* participant = nullptr;
    int eq_big = 0;
    int eq_small = 0;
};

// Who a standings report of round `round` lists, in order: at acceptance
// every participant of `ordered` with its equalisations; rebuilt, only those
// with a game up to that round or positive points, with the equalisations
// booked with those games.
std::vector<StandingsEntry> standings_entries(int round, const std::vector<participant_*>& ordered,
                                              ReportMode mode);

// Half-point units as shown: "2.0", "-0.5" (never depends on the locale).
std::string half_points_text(int half_points);

// The pairing of round `round`: table, both players with their numbers and
// points; with `scores` (same length as `pairs`) also the score entered so far.
ReportTable pairings_table(const tournament_& tournament, int round, const std::vector<int>& pairs,
                           const std::vector<int>* scores = nullptr);
// The results of an accepted round, full names.
ReportTable results_table(const tournament_& tournament, int round, const std::vector<int>& pairs,
                          const std::vector<int>& scores);
ReportTable standings_table(const tournament_& tournament, int round,
                            const std::vector<participant_*>& ordered, ReportMode mode);
// The final classification: every participant of `ordered` with its place.
ReportTable final_table(const tournament_& tournament, const std::vector<participant_*>& ordered);

// One participant's games in the player histories: a heading, the rounds
// (a round without a game is a bye line) and the mean scalp when he played.
struct HistorySection {
    std::string heading;
    ReportTable games;
    std::string performance;  // "RANKING: 140.00", empty without games
};
// Calls `use` with the section of each start number 1 .. ordered.size() in
// turn (a number nobody holds is skipped). One section is filled again for
// each participant, keeping the room of its cells: the histories of a large
// event are never all in memory at once.
void for_each_history_section(const tournament_& tournament,
                              const std::vector<participant_*>& ordered,
                              const std::function<void(const HistorySection&)>& use);

}  // namespace selvano
