// "Kojarzenia alfabetycznie": the open round's pairing sorted by the
// players' names, the sheet the players look for on the wall. Every
// participant of the pairing once, with the table, the seat (1 first, 2
// second) and the opponent; the participant who sits out has "PAUZA". Made
// from the records, never written to a file of its own.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

// Title, an empty line, the column headings and a rule, then one line per
// participant: "%-30s %4d %7d  %s\n" with surname and first name, table, seat
// and the opponent's full name; sorted by surname, then first name, in the
// Polish order of names (equal names keep their table order).
std::string alphabetical_pairings_text(const tournament_& tournament, int round,
                                       const std::vector<int>& pairs);

}  // namespace selvano
