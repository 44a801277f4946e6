/*
 * Connects the action panel's accept button to acceptRound. acceptRound checks that the round can
 * be accepted, asks the director, and then lets accept_round book it. accept_round is given a
 * callback that stages the current tournament's file among the files it writes. The label,
 * standings and failures it returns move the action panel into its between-rounds state.
 */
#include "ui/round_acceptance.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <stdexcept>

#include "round/acceptance.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/guard.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

void installRoundAcceptance(TTournamentForm& form) {
    // The panel is found by its object name, so this must run after ActionPanel::install;
    // otherwise the logic_error below is thrown.
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the round acceptance");
    QObject::connect(action->roundOkButton(), &QPushButton::clicked, action,
                     [&form, action] { acceptRound(form, *action); });
    action->makeLive(action->roundOkButton());
}

void acceptRound(TTournamentForm& form, ActionPanel& action) {
    Messages& messages = form.services().messages;
    guarded(messages, [&] {
        AppState& state = form.state();
        // Nothing is asked when the round cannot be accepted anyway.
        check_round_acceptable(state);
        if (!messages.askEnd(QStringLiteral("Na pewno zakończyć rundę?")))
            return;
        const AcceptanceResult accepted = accept_round(
            state, form.services().data_dir, [](FileCommit& files, const AppState& saved) {
                stage_tournament(files, *saved.current_tournament);
            });
        action.roundLabel()->setText(toQt(accepted.round_label));
        action.showStandingsLines(accepted.standings_lines);
        action.pairList()->clear();
        action.applyNoRoundState();
        action.newRoundButton()->setFocus();
        // Failures are shown only after the panel is updated, because the round is already
        // accepted whether or not every file was written.
        if (!accepted.failures.empty())
            messages.error(toQt(accepted.failures.text()));
    });
}

}  // namespace selvano::ui
