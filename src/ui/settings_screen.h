// The settings screen: the lock password and the four rating settings of
// Config.stt, checked and written on OK. What it writes takes effect at the
// next reading of the file.
#pragma once

#include "ui/panel.h"

class QLineEdit;
class QPushButton;

namespace selvano::ui {

class TTournamentForm;

class SettingPanel final : public Panel {
    Q_OBJECT
  public:
    explicit SettingPanel(TTournamentForm& form, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes "Ustawienia" live.
    static SettingPanel* install(TTournamentForm& form);

    // UstawieniaClick: reads the file and fills the edits; the password edit
    // starts empty and untouched.
    void open();

    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* rankGamesEdit() const { return rankGames_; }
    QLineEdit* waitGamesEdit() const { return waitGames_; }
    QLineEdit* byeSmallEdit() const { return byeSmall_; }
    QLineEdit* rankDaysEdit() const { return rankDays_; }
    QLineEdit* wwwPortEdit() const { return wwwPort_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    void accept();  // SettingOKClick
    void cancel();  // SettingCancelClick

    TTournamentForm& form_;
    QLineEdit* password_;
    QLineEdit* rankGames_;
    QLineEdit* waitGames_;
    QLineEdit* byeSmall_;
    QLineEdit* rankDays_;
    QLineEdit* wwwPort_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool passwordTouched_ = false;
};

}  // namespace selvano::ui
