/*
 * Connects the two end buttons of the action panel to their handlers and runs each handler's steps
 * inside guarded with the window's messages. Each handler calls check_can_end first, then asks the
 * director before anything is written. After a successful end, the ranked end reads the register
 * again, and both ends return to the main menu. Write failures are reported last, once the screen
 * has changed. The second button switches to confirmArchivedEdit while an archived tournament is
 * being edited.
 */
#include "ui/tournament_end.h"

#include <QPushButton>

#include "core/cp1250.h"
#include "core/dates.h"
#include "ranking/archived_edit.h"
#include "ranking/tournament_end.h"
#include "register/kept_register.h"
#include "ui/action_screen.h"
#include "ui/database_screen.h"
#include "ui/guard.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

const QString kMainPanel = QStringLiteral("MainPanel");

// A failed write does not undo the end: the message names the files and adds that the tournament
// was ended without them.
void reportFailures(Messages& messages, const WriteFailures& failures) {
    if (!failures.empty()) {
        messages.error(toQt(failures.text()) +
                       QStringLiteral("\nTurniej został zakończony, ale powyższych plików nie "
                                      "zapisano."));
    }
}

QString alreadyArchivedQuestion(const tournament_& tournament) {
    return QStringLiteral(
               "Turniej %1 z dnia %2 jest już w bazie turniejów (baza.stt). Jego "
               "partie zostaną wliczone do rankingu po raz drugi. Czy na pewno "
               "zakończyć turniej i wliczyć go do rankingu?")
        .arg(toQt(tournament.name), toQt(format_date(tournament.date)));
}

}  // namespace

void installTournamentEnd(TTournamentForm& form, ActionPanel& action) {
    // The lambdas capture form and action by reference, so both must outlive the connections;
    // action is the context object, so the connections go with it.
    QObject::connect(action.endRankingButton(), &QPushButton::clicked, &action,
                     [&form] { endWithRanking(form); });
    QObject::connect(action.endNoRankingButton(), &QPushButton::clicked, &action,
                     [&form, &action] { endWithoutRanking(form, action); });
    action.makeLive(action.endRankingButton());
    action.makeLive(action.endNoRankingButton());
}

void endWithRanking(TTournamentForm& form) {
    Services& services = form.services();
    Messages& messages = services.messages;
    guarded(messages, [&] {
        AppState& state = form.state();
        check_can_end(state);
        if (!messages.askEnd(
                QStringLiteral("Na pewno zakończyć turniej i wliczyć go do rankingu?")))
            return;
        // Only the ranked end checks the archive. Answering No here returns before any file is
        // touched.
        if (archive_holds_tournament(services.data_dir, *state.current_tournament) &&
            !messages.confirm(alreadyArchivedQuestion(*state.current_tournament))) {
            return;
        }
        // Failed writes come back as a value rather than stopping the handler, so the reread and
        // the return to the main menu still happen after them.
        const WriteFailures failures = end_with_ranking(state, services.data_dir, services.clock);
        // The next screen finds the register just written read again.
        read_register_again_after_write(services.data_dir, state, services.clock);
        form.showOnly(kMainPanel);
        reportFailures(messages, failures);
    });
}

void endWithoutRanking(TTournamentForm& form, ActionPanel& action) {
    // In this mode the button skips check_can_end and the end question entirely.
    if (form.state().editing_archived) {
        confirmArchivedEdit(form, action);
        return;
    }
    Services& services = form.services();
    Messages& messages = services.messages;
    guarded(messages, [&] {
        AppState& state = form.state();
        check_can_end(state);
        if (!messages.askEnd(
                QStringLiteral("Na pewno zakończyć turniej i nie wliczać go do rankingu?")))
            return;
        const WriteFailures failures =
            end_without_ranking(state, services.data_dir, services.clock);
        action.setArchivedEditMode(false);
        form.showOnly(kMainPanel);
        reportFailures(messages, failures);
    });
}

void confirmArchivedEdit(TTournamentForm& form, ActionPanel& action) {
    Services& services = form.services();
    Messages& messages = services.messages;
    guarded(messages, [&] {
        // No question: the director only confirms what the action panel shows.
        const WriteFailures failures =
            confirm_archived_edit(form.state(), services.data_dir, services.clock);
        action.setArchivedEditMode(false);
        // Without a DatabasePanel of that class, the archive panel is still shown through
        // showOnly, only without showAfterEdit.
        if (auto* archive =
                qobject_cast<DatabasePanel*>(form.panel(QStringLiteral("DatabasePanel")))) {
            archive->showAfterEdit();
        } else {
            form.showOnly(QStringLiteral("DatabasePanel"));
        }
        // No "ended anyway" note here, unlike the two end handlers.
        if (!failures.empty())
            messages.error(toQt(failures.text()));
    });
}

}  // namespace selvano::ui
