// "Wyrównania": the equalisations screen, shown in place of the action panel
// between rounds. The director picks a participant, types the big and the
// small points and adds them; "OK" goes back with the standings redrawn.
#pragma once

#include <string>
#include <vector>

#include "ui/panel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class ActionPanel;
class TTournamentForm;

class EqualPanel final : public Panel {
    Q_OBJECT
  public:
    EqualPanel(TTournamentForm& form, ActionPanel& action, QWidget* parent = nullptr);

    // Puts the panel on the main window behind the action panel's "Wyrównania";
    // the action panel must be installed first.
    static EqualPanel* install(TTournamentForm& form);

    // "Wyrównania": refused while a round is open.
    void open();

    QListWidget* equalList() const { return list_; }
    QLineEdit* bigEdit() const { return big_; }
    QLineEdit* smallEdit() const { return small_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* okButton() const { return ok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void add();
    void finish();
    void showLines(const std::vector<std::string>& lines);

    TTournamentForm& form_;
    ActionPanel& action_;
    QListWidget* list_;
    QLineEdit* big_;
    QLineEdit* small_;
    QPushButton* add_;
    QPushButton* ok_;
};

}  // namespace selvano::ui
