// "Powrót do menu" on the action panel: between rounds straight back to the
// main menu, during a round after a question that says the round is kept.
#pragma once

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

void installReturnToMenu(TTournamentForm& form, ActionPanel& action);
void returnToMenu(TTournamentForm& form);

}  // namespace selvano::ui
