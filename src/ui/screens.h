// Puts every built screen on the main window in place of its empty panel and
// makes the main menu buttons that lead to it live.
#pragma once

namespace selvano::ui {

class TTournamentForm;

void installScreens(TTournamentForm& form);

}  // namespace selvano::ui
