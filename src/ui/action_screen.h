// The screen of a running tournament: name, date and round at the top, the
// pair list and the standings, and the buttons that drive the tournament. The
// buttons follow two states, one between rounds and one during a round; the
// screens that start, end or change a round apply them.
#pragma once

#include <QSet>
#include <string>
#include <vector>

#include "round/action_states.h"
#include "ui/elided_label.h"
#include "ui/panel.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class TTournamentForm;
class WebResultsBox;

class ActionPanel final : public Panel {
    Q_OBJECT
  public:
    explicit ActionPanel(TTournamentForm& form, QWidget* parent = nullptr);

    // Puts the screen on the main window.
    static ActionPanel* install(TTournamentForm& form);

    // The button states of the current tournament: between rounds, or during
    // the open round (acceptance only when every table is scored).
    void applyNoRoundState();
    void applyRoundState();

    // The screen behind `button` is installed: from now on the button follows
    // the states. Until then it stays disabled, so no enabled button does nothing.
    void makeLive(QPushButton* button);

    // A tournament that has just started: name, date, the standings in start
    // order, no pairing and no round text, the no-round state.
    // The current tournament between rounds: name, date, the given standings
    // and round label, an empty pair list and the no-round state.
    void showTournament(const std::vector<std::string>& standingsLines,
                        const std::string& roundLabel);
    void showStartedTournament();

    // While a tournament of the archive is edited "Zakończ Turniej (ranking)"
    // is hidden and the other end button confirms the changes.
    void setArchivedEditMode(bool editing);

    // Lines in the program's code page: the pair list of the open round, the
    // standings. Shown as a refill leaves them (list_lines.h); lines that did
    // not change keep their items.
    void showPairLines(const std::vector<std::string>& lines);
    void showStandingsLines(const std::vector<std::string>& lines);

    // The selected line of the pair list, -1 when none.
    int selectedPairLine() const;

    QLabel* nameLabel() const { return name_; }
    QLabel* roundLabel() const { return round_; }
    QLabel* dateLabel() const { return date_; }
    QListWidget* pairList() const { return pairList_; }
    QListWidget* classificationList() const { return classificationList_; }

    QPushButton* newRoundButton() const { return newRound_; }
    QPushButton* scoreButton() const { return score_; }
    QPushButton* roundCancelButton() const { return roundCancel_; }
    QPushButton* roundOkButton() const { return roundOk_; }
    QPushButton* handChangeButton() const { return handChange_; }
    QPushButton* equalButton() const { return equal_; }
    QPushButton* roundRepairButton() const { return roundRepair_; }
    QPushButton* changeFieldButton() const { return changeField_; }
    QPushButton* endNoRankingButton() const { return endNoRanking_; }
    QPushButton* endRankingButton() const { return endRanking_; }
    QPushButton* lockButton() const { return lock_; }
    QPushButton* printButton() const { return print_; }
    // "Ekran dla zawodników": the hall display (ui/hall_display.h).
    QPushButton* hallButton() const { return hall_; }
    // "Eksport CSV": the standings and the cross-table for spreadsheets.
    QPushButton* csvExportButton() const { return csvExport_; }
    // "Wyniki w sieci": the page server of the tournament shown here.
    WebResultsBox* webResults() const { return web_; }
    QPushButton* backToMenuButton() const { return backToMenu_; }

  signals:
    // "Podaj Wynik", a double click on the pair list or Enter in it: the
    // score panel opens for the selected line (-1 when none is selected).
    void scoreRequested(int selectedLine);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyStates(const ActionButtonStates& states);

    TTournamentForm& form_;
    ActionButtonStates states_;
    QSet<const QPushButton*> live_;
    ElidedLabel* name_;
    QLabel* round_;
    QLabel* date_;
    QListWidget* pairList_;
    QListWidget* classificationList_;
    QPushButton* newRound_;
    QPushButton* score_;
    QPushButton* roundCancel_;
    QPushButton* roundOk_;
    QPushButton* handChange_;
    QPushButton* equal_;
    QPushButton* roundRepair_;
    QPushButton* changeField_;
    QPushButton* endNoRanking_;
    QPushButton* endRanking_;
    QPushButton* lock_;
    QPushButton* print_;
    QPushButton* hall_;
    QPushButton* csvExport_;
    WebResultsBox* web_;
    QPushButton* backToMenu_;
};

}  // namespace selvano::ui
