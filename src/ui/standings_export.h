// "Eksport CSV" on the action panel: writes the standings and the
// cross-table as spreadsheet files (round/standings_export.h) and says where.
#pragma once

namespace selvano::ui {

class TTournamentForm;

void installStandingsExport(TTournamentForm& form);

}  // namespace selvano::ui
