// The load screen: the name of a saved tournament, typed to continue it from
// the main menu or to load it into the archive list from the archive screen.
// It is shown over the calling screen, which stays disabled until it closes.
#pragma once

#include "ui/panel.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class TTournamentForm;

class LoadPanel final : public Panel {
    Q_OBJECT
  public:
    explicit LoadPanel(TTournamentForm& form, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes "Kontynuacja Turnieju" live.
    static LoadPanel* install(TTournamentForm& form);

    // "Kontynuacja Turnieju": the loaded tournament becomes the current one
    // and is shown on the action panel.
    void openToContinue();
    // "Wczytaj Turniej" of the archive screen: the loaded tournament goes to
    // the front of the archive list, with the register the archive screen loaded.
    void openForArchive();

    QLineEdit* nameEdit() const { return name_; }
    // The tournaments saved in the working directory, newest first.
    QListWidget* savedList() const { return saved_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    // A tournament was put at the front of the archive list and the archive
    // screen enabled again; it sorts and refills its list.
    void loadedIntoArchive();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open(bool intoArchive, const QString& callingPanel);
    void refillSaved();
    void loadSelected();  // a double click or Enter on a saved tournament
    void load();          // LoadOKClick
    void cancel();        // LoadCancelClick
    void closeOverCaller();
    void showContinuedTournament();

    TTournamentForm& form_;
    QLineEdit* name_;
    QListWidget* saved_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace selvano::ui
