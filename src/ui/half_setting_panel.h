// The settings of the ZSO half system, shown over the New round screen (which
// is disabled meanwhile): the group range and the two rules, then the pairing.
#pragma once

#include "ui/panel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace selvano::ui {

class PanelNewRound;
class TTournamentForm;

class HalfSettingPanel final : public Panel {
    Q_OBJECT
  public:
    HalfSettingPanel(TTournamentForm& form, PanelNewRound& newRound, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes the ZSO button of the New
    // round screen open it; the New round screen must be installed first.
    static HalfSettingPanel* install(TTournamentForm& form);

    // The ZSO button: refused while a round is open, else the settings kept
    // from the last ZSO pairing are shown.
    void open();

    QLineEdit* groupSizeEdit() const { return groupSize_; }
    QComboBox* oddWithWorseBox() const { return oddWithWorse_; }
    QComboBox* linkSingleFirstBox() const { return linkSingleFirst_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    void confirm();
    void cancel();

    TTournamentForm& form_;
    PanelNewRound& newRound_;
    QLineEdit* groupSize_;
    QComboBox* oddWithWorse_;
    QComboBox* linkSingleFirst_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace selvano::ui
