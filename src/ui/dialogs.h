// The two small modal dialogs that complete data read from tournament files.
// Both end only through their own buttons (no close box, Escape does nothing).
#pragma once

#include <QDialog>
#include <QStringList>
#include <string>

#include "core/user_prompt.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace selvano::ui {

class Messages;

// The date of a tournament: asked when a file older than the current format
// has none, and by the archive screen to change a tournament's date.
class TDateAskForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TDateAskForm(QWidget* parent = nullptr);

    // Shows the dialog modally with the picker at `initial` (a date value) and
    // the tournament's name; the date of the picker when "OK" closes it.
    double ask(double initial, const QString& tournamentName);

    QFrame* datePanel() const { return panel_; }
    QLabel* nameLabel() const { return name_; }
    QDateEdit* dateEdit() const { return date_; }
    QPushButton* okButton() const { return ok_; }

  public slots:
    // Only the dialog's own button closes it.
    void reject() override {}

  private:
    QFrame* panel_;
    QLabel* name_;
    QDateEdit* date_;
    QPushButton* ok_;
};

// A participant of a tournament file that the register lacks: point to the
// right register entry, add the player with a town, or give up the tournament.
class TAskPlayerForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TAskPlayerForm(QWidget* parent = nullptr);

    // Shows the dialog modally for one missing player: `message` names the
    // tournament and the player, `registerLines` are the offered entries (the
    // first one selected). "Proszę podać miejscowość" and a town the code page
    // cannot hold go to `messages` and keep the dialog open.
    MissingPlayerAnswer ask(const QString& message, const QStringList& registerLines,
                            Messages& messages);

    QFrame* choosePanel() const { return panel_; }
    QLabel* messageLabel() const { return message_; }
    QRadioButton* selectPlayerButton() const { return selectPlayer_; }
    QComboBox* playersBox() const { return players_; }
    QRadioButton* addPlayerButton() const { return addPlayer_; }
    QLineEdit* cityEdit() const { return city_; }
    QRadioButton* noTourButton() const { return noTour_; }
    QPushButton* acceptButton() const { return accept_; }

  public slots:
    // Only "OK" closes it; "Nie wczytuj tego turnieju" is the way out.
    void reject() override {}

  private:
    void applyChoice();  // what the chosen radio button enables
    void acceptChoice();

    QFrame* panel_;
    QLabel* message_;
    QRadioButton* selectPlayer_;
    QComboBox* players_;
    QRadioButton* addPlayer_;
    QLineEdit* city_;
    QRadioButton* noTour_;
    QPushButton* accept_;

    Messages* messages_ = nullptr;  // set while the dialog is being asked
    std::string town_;              // code page 1250, taken when "OK" closes
};

}  // namespace selvano::ui
