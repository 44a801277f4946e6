// The rank-change dialog: a participant's tournament rating typed before it
// has played. It is shown over the calling screen (the new-tournament screen
// or the change-of-field screen), which stays disabled until it closes.
#pragma once

#include <QPointer>

#include "ui/panel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace selvano {
struct participant_;
}

namespace selvano::ui {

class TTournamentForm;

class RankChangePanel final : public Panel {
    Q_OBJECT
  public:
    explicit RankChangePanel(TTournamentForm& form, QWidget* parent = nullptr);

    static RankChangePanel* install(TTournamentForm& form);

    // Opens the dialog for `participant`, shown at `line` of `callerList` on
    // `callerPanel`; the caller is disabled until the dialog closes.
    void open(participant_& participant, int line, QListWidget* callerList, QWidget* callerPanel);

    QLabel* nameLabel() const { return name_; }
    QLineEdit* rankEdit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    // The rating was taken; the line of the caller's list shows the new rank.
    void rankChanged(int line);

  private:
    void confirm();
    void cancel();
    void finish();

    TTournamentForm& form_;
    QLabel* name_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;

    // The participant being re-rated and where the caller shows it.
    participant_* rated_ = nullptr;
    int line_ = -1;
    QPointer<QListWidget> callerList_;
    QPointer<QWidget> callerPanel_;
};

}  // namespace selvano::ui
