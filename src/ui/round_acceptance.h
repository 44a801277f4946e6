// "Akceptuj wyniki rundy" on the action panel: after the director's "Yes" the
// round is booked, its reports written and the tournament saved; the panel
// then shows the standings and its between-rounds state.
#pragma once

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

// Makes the accept button of the action panel (installed first) accept the round.
void installRoundAcceptance(TTournamentForm& form);

// The accept button's handler. A refusal (no round, a table without scores, a
// history that is full) comes before the question and changes nothing. Files
// that cannot be written are named in one message; the round stays accepted.
void acceptRound(TTournamentForm& form, ActionPanel& action);

}  // namespace selvano::ui
