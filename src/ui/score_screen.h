// The score panel: the two scores of one table of the open round. It is shown
// over the action panel, which stays disabled until "OK" (with both scores) or
// "Anuluj" closes it. Enter in the first edit moves to the second; Enter in the
// second confirms.
#pragma once

#include <functional>
#include <string>

#include "ui/panel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

class ScorePanel final : public Panel {
    Q_OBJECT
  public:
    ScorePanel(TTournamentForm& form, ActionPanel& action, QWidget* parent = nullptr);

    // Puts the panel on the main window and opens it for the pair-list line
    // the action panel asks for; the action panel must be installed first.
    static ScorePanel* install(TTournamentForm& form);

    // Opens the panel for the table of a pair-list line (-1, none selected:
    // table 1). The bye line, or no open round, does nothing.
    void openForLine(int selectedLine);

    // Opens the panel on a table of an accepted round, over `caller` (disabled
    // until the panel closes), with the stored scores in the edits. "OK" hands
    // both texts to `correct`; a refusal it throws keeps the panel open.
    using Correct = std::function<void(const std::string& first, const std::string& second)>;
    void openForCorrection(QWidget& caller, int table, const QString& first, const QString& second,
                           int firstScore, int secondScore, Correct correct);

    // The table being entered (0-based).
    int table() const { return table_; }

    QLabel* tableLabel() const { return tableNumber_; }
    QLabel* player1Label() const { return player1_; }
    QLabel* player2Label() const { return player2_; }
    QLineEdit* score1Edit() const { return score1_; }
    QLineEdit* score2Edit() const { return score2_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    // Escape closes like "Anuluj", asking first when a typed score would be lost.
    void escapePressed() override;

  private:
    void confirm();
    void cancel();
    void closePanel();
    // The window lays the panel over the bottom of the panel it was opened
    // from, in score entry and in a correction alike (the list it came from
    // stays in view), and the first score edit takes the keys.
    void showOver();

    TTournamentForm& form_;
    ActionPanel& action_;
    QLabel* tableNumber_;
    QLabel* player1_;
    QLabel* player2_;
    QLineEdit* score1_;
    QLineEdit* score2_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int table_ = 0;
    QWidget* correctionCaller_ = nullptr;  // set while a stored round is corrected
    Correct correct_;
    QString opened1_;  // the edits' texts when the panel opened
    QString opened2_;
};

}  // namespace selvano::ui
