/*
 * Connects the action panel's cancel button to cancelRound. check_round_cancellable refuses first;
 * after a "Yes", cancel_round discards the open round. The action panel then clears its pair list
 * and shows the returned standings, label and between-rounds state.
 */
#include "ui/round_cancellation.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <stdexcept>

#include "round/cancellation.h"
#include "ui/action_screen.h"
#include "ui/guard.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

void installRoundCancellation(TTournamentForm& form) {
    // Looked up by object name, so ActionPanel::install must run first; otherwise the logic_error
    // below is thrown.
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the round cancellation");
    QObject::connect(action->roundCancelButton(), &QPushButton::clicked, action,
                     [&form, action] { cancelRound(form, *action); });
    action->makeLive(action->roundCancelButton());
}

void cancelRound(TTournamentForm& form, ActionPanel& action) {
    Messages& messages = form.services().messages;
    guarded(messages, [&] {
        AppState& state = form.state();
        // Throws when there is no open round, before the question is asked.
        check_round_cancellable(state);
        if (!messages.askEnd(QStringLiteral("Na pewno anulować rundę?")))
            return;
        const CancelResult cancelled = cancel_round(state, form.services().data_dir);
        action.pairList()->clear();
        action.showStandingsLines(cancelled.standings_lines);
        action.applyNoRoundState();
        action.roundLabel()->setText(toQt(cancelled.round_label));
        action.newRoundButton()->setFocus();
        // File failures are reported last; the round is cancelled either way.
        if (!cancelled.failures.empty())
            messages.error(toQt(cancelled.failures.text()));
    });
}

}  // namespace selvano::ui
