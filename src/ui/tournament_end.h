// "Zakończ Turniej (ranking)" and "Zakończ Turniej (bez rankingu)" on the
// action panel: after the director's "Yes" the tournament is ended, the main
// menu comes back, and files that could not be written are named under "Błąd".
#pragma once

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

// Makes the two end buttons of the action panel end the tournament.
void installTournamentEnd(TTournamentForm& form, ActionPanel& action);

// The handlers. A round still open is refused before any question. Ending with
// ranking a tournament that baza.stt already holds asks once more, since its
// games would count twice. A refusal found while the files are prepared, or a
// save of the tournament's files that fails, changes nothing and keeps the
// action panel: the message says what failed, and the end can be tried again.
void endWithRanking(TTournamentForm& form);
// While a tournament of the archive is edited the second end button
// confirms the changes instead (confirmArchivedEdit).
void endWithoutRanking(TTournamentForm& form, ActionPanel& action);

// "Zatwierdź zmiany": the state file and the final reports written, the
// archive screen back. Files that could not be written keep the action panel.
void confirmArchivedEdit(TTournamentForm& form, ActionPanel& action);

}  // namespace selvano::ui
