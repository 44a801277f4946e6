// The tournament archive screen: the tournaments of baza.stt in date order,
// with loading further tournaments (one by name, or every tournament folder),
// deleting, re-dating and correcting them. Every change stays in memory;
// "Anuluj" drops them, "Aktualizuj Rankingi" writes them and rebuilds the
// rankings in a worker thread while the screen shows the progress.
#pragma once

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ranking/ranking_rebuild.h"
#include "ui/panel.h"

class QFrame;
class QLabel;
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
    // Waits for a rebuild still running: it works on the application state.
    ~DatabasePanel() override;

    // Puts the screen on the main window and makes "Baza turniejów" live.
    static DatabasePanel* install(TTournamentForm& form);

    // "Baza turniejów": settings, register and archive read afresh.
    void open();

    // Back from "Zatwierdź zmiany" on the action panel: the list as it is now.
    void showAfterEdit();

    // While the rebuild runs: the window cannot be closed, the screen not left.
    bool rebuilding() const { return worker_.joinable(); }

    QListWidget* tourList() const { return list_; }
    QFrame* waitPanel() const { return wait_; }
    QProgressBar* progressBar() const { return progress_; }

  signals:
    // The rebuild is over, its message shown and the main menu back.
    void rebuildFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the worker thread hands back.
    struct RebuildOutcome {
        RankingRebuildResult result;
        std::exception_ptr failure;
    };

    void editTournament();     // DatabaseEditButtonClick
    void loadAutomatically();  // btAutomaticDatabaseClick
    void addTournament();      // DatabaseAddButtonClick
    void deleteTournament();   // DatabaseDeleteButtonClick
    void changeDate();         // DatabaseDateChangeClick
    void cancel();             // DatabaseCancelButtonClick
    void rebuildRankings();    // DatabaseSaveButtonClick
    void finishRebuild(const std::shared_ptr<RebuildOutcome>& outcome);
    void leaveToMainMenu();
    void sortAndRefill();
    void refillList();
    // The actions that change the list or write are live only while the list
    // is the whole archive; otherwise the notice says why.
    void showWhetherWritable();
    int selectedLine() const;

    TTournamentForm& form_;
    LoadPanel* loadPanel_;
    QListWidget* list_;
    QWidget* buttons_;
    std::vector<QPushButton*> listActions_;
    QLabel* notWhole_;
    QFrame* wait_;
    QProgressBar* progress_;
    std::thread worker_;
    // Tournaments "Wczytaj automatycznie" took in that had been ended
    // without ranking: the list marks them (code page 1250 names).
    std::set<std::string> endedWithoutRanking_;
};

}  // namespace selvano::ui
