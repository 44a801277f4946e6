// The new-tournament screen: the register on the left, the chosen field on the
// right, the tournament name above; starts the tournament on the action panel.
#pragma once

#include "ui/panel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class TTournamentForm;

class TournamentPanel final : public Panel {
    Q_OBJECT
  public:
    explicit TournamentPanel(TTournamentForm& form, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes "Nowy Turniej" live.
    static TournamentPanel* install(TTournamentForm& form);

    // "Nowy Turniej": settings, a fresh tournament and the sorted register.
    void open();

    // Shows the register again, e.g. after players were added to it.
    void refillRegisterList();

    QListWidget* allPlayerList() const { return allPlayers_; }
    QListWidget* tourPlayerList() const { return tourPlayers_; }
    QLabel* playersNoLabel() const { return playersNo_; }
    QLineEdit* tourName() const { return tourName_; }
    QPushButton* addPlayerButton() const { return addPlayer_; }
    QPushButton* deletePlayerButton() const { return deletePlayer_; }
    QPushButton* rankChangeButton() const { return rankChange_; }
    QPushButton* newPlayerButton() const { return newPlayer_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    // The Enter key on a list does what a double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addToField();
    void addToFieldAndMoveOn();  // Enter in the register list
    void removeFromField();
    void removeFromFieldAfterAsking();
    void openRankChange();
    void openPlayerDatabase();
    void startTournament();
    void cancelSetup();
    void showFieldSize();
    void applyStartRule();

    TTournamentForm& form_;
    QListWidget* allPlayers_;
    QListWidget* tourPlayers_;
    QLabel* playersNo_;
    QLineEdit* tourName_;
    QPushButton* addPlayer_;
    QPushButton* deletePlayer_;
    QPushButton* rankChange_;
    QPushButton* newPlayer_;
    QPushButton* ok_;
    QPushButton* cancel_;
    // The player database was opened from here and has not come back yet.
    bool awaitingPlayers_ = false;
    bool playersConnected_ = false;
};

}  // namespace selvano::ui
