// The tournament archive screen: the tournaments of baza.stt in date order,
// with loading further tournaments (one by name, or every tournament folder),
// deleting and re-dating them. Every change stays in memory; "Anuluj" drops them.
#pragma once

#include "ui/panel.h"

class QFrame;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace selvano::ui {

class LoadPanel;
class TTournamentForm;

class DatabasePanel final : public Panel {
    Q_OBJECT
  public:
    DatabasePanel(TTournamentForm& form, LoadPanel* loadPanel, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes "Baza turniejów" live.
    static DatabasePanel* install(TTournamentForm& form);

    // "Baza turniejów": settings, register and archive read afresh.
    void open();

    QListWidget* tourList() const { return list_; }
    QFrame* waitPanel() const { return wait_; }

  private:
    void loadAutomatically();  // btAutomaticDatabaseClick
    void addTournament();      // DatabaseAddButtonClick
    void deleteTournament();   // DatabaseDeleteButtonClick
    void changeDate();         // DatabaseDateChangeClick
    void cancel();             // DatabaseCancelButtonClick
    void rebuildRankings();    // DatabaseSaveButtonClick
    void leaveToMainMenu();
    void sortAndRefill();
    void refillList();
    int selectedLine() const;

    TTournamentForm& form_;
    LoadPanel* loadPanel_;
    QListWidget* list_;
    QFrame* wait_;
    QProgressBar* progress_;
};

}  // namespace selvano::ui
