// The cross-table of a tournament: one row per participant in standings
// order, one column per stored round with the opponent's number, the result
// (+ win, = draw, - loss) and the score, "PAUZA" for a bye, and the totals.
#pragma once

#include <vector>

#include "core/records.h"
#include "reports/report_model.h"

namespace selvano {

// Built from the stored rounds (tournament.rounds), not from the histories;
// `ordered` is the standings order with the withdrawn participants merged in.
// A round in which a participant had no table (before he joined, after he
// left) leaves his cell empty.
ReportTable cross_table(const tournament_& tournament, const std::vector<participant_*>& ordered);

}  // namespace selvano
