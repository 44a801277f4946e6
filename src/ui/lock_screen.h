// The lock over the action panel: while it is shown the action panel does not
// respond and the window cannot be closed; the lock password lifts it.
#pragma once

#include <QPointer>

#include "ui/panel.h"

class QLineEdit;
class QPushButton;

namespace selvano::ui {

class TTournamentForm;

class BlokujPanel final : public Panel {
    Q_OBJECT
  public:
    explicit BlokujPanel(TTournamentForm& form, QWidget* parent = nullptr);

    // Puts the screen on the main window and connects the action panel's "Blokuj".
    static BlokujPanel* install(TTournamentForm& form);

    void lockWindow();  // BlokujClick

    QLineEdit* passwordEdit() const { return password_; }
    QPushButton* unlockButton() const { return unlock_; }

  private:
    void unlockWindow();  // OdblokujClick

    TTournamentForm& form_;
    QPointer<QWidget> focusBeforeLock_;
    QLineEdit* password_;
    QPushButton* unlock_;
};

}  // namespace selvano::ui
