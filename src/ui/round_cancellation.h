// "Anuluj rundę" on the action panel: after the director's "Yes" the open
// round is thrown away and the panel shows the accepted standings and its
// between-rounds state.
#pragma once

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

// Makes the cancel button of the action panel (installed first) cancel the round.
void installRoundCancellation(TTournamentForm& form);

// The cancel button's handler. Without an open round the refusal comes
// before the question; "No" keeps the round with all its scores.
void cancelRound(TTournamentForm& form, ActionPanel& action);

}  // namespace selvano::ui
