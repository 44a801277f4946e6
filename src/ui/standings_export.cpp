/*
 * Wires the action panel's CSV export button. A click while a tournament is open exports into the
 * data directory, then shows either the failures under an error or the list of files written.
 * Installing does nothing when no ActionPanel of that class is found.
 */
#include "ui/standings_export.h"

#include <QPushButton>

#include "core/cp1250.h"
#include "round/standings_export.h"
#include "ui/action_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

void installStandingsExport(TTournamentForm& form) {
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        return;
    QObject::connect(action->csvExportButton(), &QPushButton::clicked, &form, [&form] {
        // Without an open tournament the click is ignored, with no message.
        if (form.state().current_tournament == nullptr)
            return;
        const StandingsExport exported =
            export_standings_csv(form.state(), form.services().data_dir);
        Messages& messages = form.services().messages;
        // Any failure replaces the file list entirely, even if some files were written.
        if (!exported.failures.empty()) {
            messages.error(toQt(exported.failures.text()));
            return;
        }
        std::string text = pl("Zapisano pliki:");
        for (const std::string& file : exported.files)
            text += "\n" + file;
        messages.information(toQt(text));
    });
    action->makeLive(action->csvExportButton());
}

}  // namespace selvano::ui
