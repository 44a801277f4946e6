// "Ręczna zmiana rozstawienia": the open round's pairing changed by hand, shown
// in place of the action panel. One slot is picked in each list and "Zamień"
// (or a double click, or Enter, in either list) exchanges them at once; "OK"
// goes back with the pair list, the round's reports and the standings redrawn.
#pragma once

#include <string>
#include <vector>

#include "ui/panel.h"

class QListWidget;
class QPushButton;

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

class HandPanel final : public Panel {
    Q_OBJECT
  public:
    HandPanel(TTournamentForm& form, ActionPanel& action, QWidget* parent = nullptr);

    // Puts the panel on the main window behind the action panel's button;
    // the action panel must be installed first.
    static HandPanel* install(TTournamentForm& form);

    // "Ręczna zmiana rozstawienia": refused without an open round.
    void open();

    QListWidget* pairList1() const { return list1_; }
    QListWidget* pairList2() const { return list2_; }
    QPushButton* exchangeButton() const { return exchange_; }
    QPushButton* okButton() const { return ok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void exchange();
    void finish();
    void showLines(const std::vector<std::string>& lines);

    TTournamentForm& form_;
    ActionPanel& action_;
    QListWidget* list1_;
    QListWidget* list2_;
    QPushButton* exchange_;
    QPushButton* ok_;
};

}  // namespace selvano::ui
