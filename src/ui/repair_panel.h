// "Popraw wyniki poprzedniej rundy": the correction of accepted rounds, shown
// in place of the action panel between rounds. A round is picked in the combo
// box, a table of it opened in the score panel with its stored scores, and
// "Powrót" rebuilds the points, reports and state file from the history.
#pragma once

#include <string>
#include <vector>

#include "ui/panel.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class ActionPanel;
class ScorePanel;
class TTournamentForm;

class RepairPanel final : public Panel {
    Q_OBJECT
  public:
    RepairPanel(TTournamentForm& form, ActionPanel& action, ScorePanel& score,
                QWidget* parent = nullptr);

    // Puts the panel on the main window behind the action panel's button; the
    // action panel and the score panel must be installed first.
    static RepairPanel* install(TTournamentForm& form);

    // Refused while a round is open or before the first accepted round.
    void open();

    // The round shown and corrected.
    int correctionRound() const { return round_; }

    QListWidget* pairList() const { return list_; }
    QComboBox* roundCombo() const { return combo_; }
    QPushButton* repairButton() const { return repair_; }
    QPushButton* backButton() const { return back_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void chooseRound(int index);
    void repair();
    void back();
    void showRound();

    TTournamentForm& form_;
    ActionPanel& action_;
    ScorePanel& score_;
    QListWidget* list_;
    QComboBox* combo_;
    QPushButton* repair_;
    QPushButton* back_;
    int round_ = 1;
};

}  // namespace selvano::ui
