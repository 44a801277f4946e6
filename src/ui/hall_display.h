// The hall display: a second window for a projector or a second monitor that
// shows the players the pairing of the open round in large type (table and
// both names, the scores as they are entered) and the standings between
// rounds. It follows the action panel: whatever redraws the pair list or the
// standings redraws it too. A list longer than the screen is shown a page at
// a time, turning by itself. It only shows; closing it changes nothing, and
// the lock, which keeps the director's controls from others, leaves it on.
#pragma once

#include <QWidget>
#include <vector>

#include "reports/report_model.h"

class QLabel;
class QScreen;
class QTableWidget;
class QTimer;

namespace selvano::ui {

class TTournamentForm;

class HallDisplay final : public QWidget {
    Q_OBJECT
  public:
    // Seconds a page of a long list stays before the next one.
    static constexpr int kPageSeconds = 8;

    explicit HallDisplay(TTournamentForm& form);

    // Connects "Ekran dla zawodników" on the action panel: it opens the
    // display (or brings it forward), full screen on the screen the director
    // picks when there are several, windowed when there is one.
    static void install(TTournamentForm& form);

    // Builds the table afresh from the records and shows the current page.
    void redraw();
    // The next page of a long list (the first after the last).
    void showNextPage();
    int page() const { return page_; }
    int pageCount() const;
    int rowsPerPage() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The table's height decides how many rows a page holds.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillPage();
    // A redraw at the next turn of the event loop: a refill of a list of a
    // thousand lines is one redraw, not a thousand.
    void scheduleRedraw();

    TTournamentForm& form_;
    QLabel* title_;
    QTableWidget* table_;
    QLabel* pageLabel_;
    QTimer* pageTimer_;
    bool redrawScheduled_ = false;
    std::vector<int> columns_;  // the model's columns shown
    ReportTable shown_;
    int page_ = 0;
};

}  // namespace selvano::ui
