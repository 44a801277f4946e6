/*
 * Connects the action panel's back-to-menu button to returnToMenu. When return_to_menu_note
 * returns a note, the director must confirm it before return_to_menu changes the state. Then only
 * the main panel is shown, with the focus on its load button.
 */
#include "ui/return_to_menu.h"

#include <QPushButton>

#include "round/return_to_menu.h"
#include "ui/action_screen.h"
#include "ui/guard.h"
#include "ui/main_menu.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

void installReturnToMenu(TTournamentForm& form, ActionPanel& action) {
    QObject::connect(action.backToMenuButton(), &QPushButton::clicked, &action,
                     [&form] { returnToMenu(form); });
    action.makeLive(action.backToMenuButton());
}

void returnToMenu(TTournamentForm& form) {
    Services& services = form.services();
    Messages& messages = services.messages;
    guarded(messages, [&] {
        AppState& state = form.state();
        const std::string note = return_to_menu_note(state);
        // An empty note means there is nothing to warn about, so no question is asked.
        if (!note.empty() &&
            !messages.confirm(QStringLiteral("Wrócić do menu?\n\n") + toQt(note))) {
            return;
        }
        return_to_menu(state, services.data_dir);
        // The panels switch only after return_to_menu returns, so if it throws, the action panel
        // stays in view.
        form.showOnly(QStringLiteral("MainPanel"));
        form.mainMenu()->loadButton()->setFocus();
    });
}

}  // namespace selvano::ui
