/*
 * Locks and unlocks the main window over the action panel. install connects the action panel's
 * lock button to lockWindow. lockWindow remembers the focused widget, disables the action panel,
 * shows the password line and locks the application state. unlockWindow checks the typed password
 * against that state and, only on success, hides the screen, enables the action panel and puts the
 * focus back where it was.
 */
#include "ui/lock_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/lock.h"
#include "ui/action_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

const QString kActionPanel = QStringLiteral("ActionPanel");

// Looks the action panel up by name each time; when no panel has that name, nothing changes.
void setActionPanelEnabled(TTournamentForm& form, bool enabled) {
    if (QWidget* action = form.panel(kActionPanel))
        action->setEnabled(enabled);
}

}  // namespace

BlokujPanel::BlokujPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("BlokujPanel"), parent), form_(form) {
    auto* caption = new QLabel(QStringLiteral("Hasło:"), this);
    password_ = maskedEdit(this, "BlokujPassword");
    unlock_ = button(this, "Odblokuj", QStringLiteral("Odblokuj"));
    unlock_->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(password_, 1);
    layout->addWidget(unlock_);

    // "Odblokuj" is the default button: Enter in the password unlocks.
    connect(password_, &QLineEdit::returnPressed, this, &BlokujPanel::unlockWindow);
    connect(unlock_, &QPushButton::clicked, this, &BlokujPanel::unlockWindow);
}

BlokujPanel* BlokujPanel::install(TTournamentForm& form) {
    auto* screen = new BlokujPanel(form);
    form.installPanel(screen);
    // Without an action panel the screen is still installed, but nothing opens it.
    if (auto* action = qobject_cast<ActionPanel*>(form.panel(kActionPanel))) {
        connect(action->lockButton(), &QPushButton::clicked, screen,
                [screen] { screen->lockWindow(); });
        action->makeLive(action->lockButton());
    }
    return screen;
}

void BlokujPanel::lockWindow() {
    // Unlocking gives the focus back, so Enter goes on where it was.
    focusBeforeLock_ = form_.focusWidget();  // also known while another program is active
    password_->clear();
    setActionPanelEnabled(form_, false);  // stays visible below
    show();
    password_->setFocus();
    lock(form_.state());
}

void BlokujPanel::unlockWindow() {
    Messages& messages = form_.services().messages;
    const auto typed = textForLogic(password_->text(), messages);
    // When no usable text comes back, the lock stays as it is.
    if (!typed)
        return;
    if (!unlock(form_.state(), *typed)) {
        messages.error(toQt(wrong_password_message()));
        // The next attempt is typed afresh.
        password_->clear();
        password_->setFocus();
        return;
    }
    hide();
    setActionPanelEnabled(form_, true);
    // The remembered widget is held in a QPointer, so a widget destroyed meanwhile reads as null.
    // A disabled or hidden widget is skipped, and the focus stays where Qt left it.
    if (focusBeforeLock_ != nullptr && focusBeforeLock_->isEnabled() &&
        focusBeforeLock_->isVisible()) {
        focusBeforeLock_->setFocus();
    }
    focusBeforeLock_.clear();
}

}  // namespace selvano::ui
