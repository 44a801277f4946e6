// The New round screen: the pairing systems of the next round. It is shown
// over the action panel, which stays disabled until a pairing succeeds or the
// screen is cancelled.
#pragma once

#include <functional>
#include <vector>

#include "ui/panel.h"

class QLabel;
class QPushButton;

namespace selvano {
struct OpenRoundResult;
}

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

class PanelNewRound final : public Panel {
    Q_OBJECT
  public:
    PanelNewRound(TTournamentForm& form, ActionPanel& action, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes "Nowa runda" of the action
    // panel open it; the action panel must be installed first.
    static PanelNewRound* install(TTournamentForm& form);

    // "Nowa runda": shown over the action panel, which is disabled meanwhile.
    void open();

    QLabel* titleLabel() const { return title_; }
    QPushButton* halfUniversalButton() const { return halfUniversal_; }
    QPushButton* halfZsoButton() const { return halfZso_; }
    QPushButton* dubovButton() const { return dubov_; }
    QPushButton* swissButton() const { return swiss_; }
    QPushButton* danishButton() const { return danish_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Under the buttons after a failed pairing: the systems that can still pair.
    QLabel* hintLabel() const { return hint_; }

    // Runs a pairing system and opens its round. A system that finds no
    // pairing shows its message and leaves this screen open with the hint.
    // Returns true when the round was opened.
    bool pairAndOpen(const std::function<std::vector<int>()>& pairing);

    // The end of every successful pairing on the screen: the pair list and
    // the round text drawn, the round state, this screen closed. Reports that
    // could not be written are shown; the round is open all the same.
    void showOpenedRound(const OpenRoundResult& opened);

  private:
    void cancel();

    TTournamentForm& form_;
    ActionPanel& action_;
    QLabel* title_;
    QPushButton* halfUniversal_;
    QPushButton* halfZso_;
    QPushButton* dubov_;
    QPushButton* swiss_;
    QPushButton* danish_;
    QPushButton* cancel_;
    QLabel* hint_;
};

}  // namespace selvano::ui
