// The change of the field during a tournament: the register on the left, the
// active participants on the right. Players join or come back, participants
// leave (with the open round mended after the director's "Yes"), new players
// are added to the register on the way, and "Powrót do turnieju" takes the
// director back to the action panel with the field in its new order.
#pragma once

#include "ui/panel.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

class AddPtTPanel final : public Panel {
    Q_OBJECT
  public:
    AddPtTPanel(TTournamentForm& form, ActionPanel& action, QWidget* parent = nullptr);

    // Puts the screen on the main window (after the action panel) and makes
    // "Zmień skład turnieju" open it.
    static AddPtTPanel* install(TTournamentForm& form);

    // The action panel makes way; the register, sorted, and the field are listed.
    void open();

    QListWidget* allPlayerList() const { return allPlayers_; }
    QListWidget* tourPlayerList() const { return tourPlayers_; }
    QLabel* playersNoLabel() const { return playersNo_; }
    QPushButton* newPlayerButton() const { return newPlayer_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* rankChangeButton() const { return rankChange_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* backButton() const { return back_; }

  protected:
    // The Enter key on a list does what a double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void admit();
    void withdraw();
    void openRankChange();
    void openPlayerDatabase();
    void backToTournament();
    void refillRegisterList();
    void refillField();
    void showFieldSize();

    TTournamentForm& form_;
    ActionPanel& action_;
    QListWidget* allPlayers_;
    QLabel* playersNo_;
    QListWidget* tourPlayers_;
    QPushButton* newPlayer_;
    QPushButton* add_;
    QPushButton* rankChange_;
    QPushButton* delete_;
    QPushButton* back_;
    // The player database was opened from here and has not come back yet.
    bool awaitingPlayers_ = false;
    bool playersConnected_ = false;
};

}  // namespace selvano::ui
