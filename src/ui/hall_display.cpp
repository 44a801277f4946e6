/*
 * A separate window for the players that shows either the open round's pairings or the standings
 * in large type and turns the page every kPageSeconds. It follows the models of the action panel's
 * pair and classification lists, and merges all their change signals into one redraw per pass of
 * the event loop. redraw chooses the report and the subset of its columns from the state, and
 * fillPage writes the rows of the current page into the table. A page holds as many rows as fit in
 * the viewport, so every viewport resize fits the page again. install ties the action panel's hall
 * button to opening at most one such window, asking for a screen when there are several.
 */
#include "ui/hall_display.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "round/standings.h"
#include "ui/action_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

// All four kinds of change reach the same handler, with display as the context, so the connections
// end when the display is destroyed.
void followChanges(QListWidget* list, HallDisplay* display, const std::function<void()>& changed) {
    QAbstractItemModel* model = list->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, display, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, display, changed);
    QObject::connect(model, &QAbstractItemModel::dataChanged, display, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, display, changed);
}

// The screen the display goes on: null for a window, when there is one
// screen or the director cancels the choice.
QScreen* chooseScreen(QWidget* parent, bool& cancelled) {
    // With fewer than two screens nothing is asked and the display opens as an ordinary window.
    cancelled = false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return nullptr;
    QStringList names;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect geometry = screens[i]->geometry();
        names << QStringLiteral("%1. %2 (%3 × %4)")
                     .arg(i + 1)
                     .arg(screens[i]->name())
                     .arg(geometry.width())
                     .arg(geometry.height());
    }
    bool ok = false;
    // Default index 1 offers the second screen; the names are numbered from 1.
    const QString picked =
        QInputDialog::getItem(parent, QStringLiteral("Ekran dla zawodników"),
                              QStringLiteral("Na którym ekranie?"), names, 1, false, &ok);
    if (!ok) {
        cancelled = true;
        return nullptr;
    }
    // Each name starts with its own number, so indexOf finds the picked entry; value gives null
    // for an index of -1, which means window mode.
    return screens.value(static_cast<int>(names.indexOf(picked)));
}

}  // namespace

// A child of the form with its own top-level window; WA_DeleteOnClose deletes it when closed, so
// each click after a close builds a new display.
HallDisplay::HallDisplay(TTournamentForm& form) : QWidget(&form, Qt::Window), form_(form) {
    setObjectName(QStringLiteral("HallDisplay"));
    setWindowTitle(QStringLiteral("Ekran dla zawodników"));
    setAttribute(Qt::WA_DeleteOnClose);

    title_ = label(this, "HallTitle");
    QFont big = title_->font();
    big.setPointSize(36);
    big.setBold(true);
    title_->setFont(big);
    title_->setWordWrap(true);

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("HallTable"));
    QFont large = table_->font();
    large.setPointSize(28);
    table_->setFont(large);
    table_->horizontalHeader()->setFont(large);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height, the font's line height plus 12 pixels; rowsPerPage divides the viewport
    // height by it.
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(large).height() + 12);

    pageLabel_ = label(this, "HallPage");
    QFont small = pageLabel_->font();
    small.setPointSize(18);
    pageLabel_->setFont(small);
    pageLabel_->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(table_, 1);
    layout->addWidget(pageLabel_);

    // Resizes of the viewport are caught in eventFilter to fit the page again.
    table_->viewport()->installEventFilter(this);

    pageTimer_ = new QTimer(this);
    pageTimer_->setObjectName(QStringLiteral("HallPageTimer"));
    pageTimer_->setInterval(kPageSeconds * 1000);
    connect(pageTimer_, &QTimer::timeout, this, &HallDisplay::showNextPage);
    pageTimer_->start();

    // Without an action panel no change is followed: the content is built only here, and the timer
    // only turns its pages.
    if (auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")))) {
        const auto changed = [this] { scheduleRedraw(); };
        followChanges(action->pairList(), this, changed);
        followChanges(action->classificationList(), this, changed);
    }
    // The first redraw runs here; whenever the viewport is resized later, eventFilter fits the
    // page again.
    resize(1024, 768);
    redraw();
}

void HallDisplay::install(TTournamentForm& form) {
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        return;
    // The form is captured by reference and is also the connection's context, so the lambda cannot
    // outlive it.
    QObject::connect(action->hallButton(), &QPushButton::clicked, &form, [&form] {
        // One display at a time: a click brings an open one forward.
        if (auto* open = form.findChild<HallDisplay*>(QStringLiteral("HallDisplay"),
                                                      Qt::FindDirectChildrenOnly);
            open != nullptr && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
        bool cancelled = false;
        QScreen* screen = chooseScreen(&form, cancelled);
        if (cancelled)
            return;
        auto* display = new HallDisplay(form);
        if (screen != nullptr) {
            // The screen and its geometry are set before showFullScreen so the full screen opens
            // on the chosen screen.
            display->setScreen(screen);
            display->setGeometry(screen->geometry());
            display->showFullScreen();
        } else {
            display->show();
        }
    });
    action->makeLive(action->hallButton());
}

// Many signals in one pass, such as a clear followed by many inserted rows, lead to a single
// redraw through a zero-time single shot on the next pass of the event loop.
void HallDisplay::scheduleRedraw() {
    if (redrawScheduled_)
        return;
    redrawScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        redrawScheduled_ = false;
        redraw();
    });
}

void HallDisplay::redraw() {
    const AppState& state = form_.state();
    const tournament_* tournament = state.current_tournament.get();
    // No tournament: an empty report and no columns, so the table is emptied.
    if (tournament == nullptr) {
        shown_ = ReportTable{};
        columns_.clear();
    } else if (state.round_open) {
        // The open round is the one after those played: with rounds_played 3 the title ends in " -
        // Runda 4".
        const int round = tournament->rounds_played + 1;
        shown_ = pairings_table(*tournament, round, state.pair_array, &state.score_array);
        shown_.title = tournament->name + " - Runda " + std::to_string(round);
        // Each number picks a column of the report row; fillPage leaves a cell empty when a row is
        // shorter.
        columns_ = {0, 2, 4, 6};  // table, first seat, score, second seat
    } else {
        std::vector<participant_*> ordered = merge_withdrawn(*tournament);
        order_by_points(ordered);
        const int round = tournament->rounds_played;
        shown_ = standings_table(*tournament, round, ordered, ReportMode::at_acceptance);
        // Before any round is played the standings serve as the start list and take its title.
        if (round == 0)
            shown_.title = tournament->name + " - lista startowa";
        columns_ = {0, 2, 6, 5};  // place, name, points, small points
    }
    title_->setText(toQt(shown_.title));
    table_->setColumnCount(static_cast<int>(columns_.size()));
    QStringList headings;
    for (const int column : columns_)
        headings << toQt(shown_.headings[static_cast<size_t>(column)]);
    table_->setHorizontalHeaderLabels(headings);
    // Keeps the page inside the new count: on the third page, index 2, with only two pages left,
    // page_ becomes 1.
    page_ = std::min(page_, pageCount() - 1);
    fillPage();
}

int HallDisplay::rowsPerPage() const {
    const int rowHeight = std::max(1, table_->verticalHeader()->defaultSectionSize());
    const int height = table_->viewport()->height();
    // At least one row even when the viewport is lower than a row, so pageCount never divides by
    // zero.
    return std::max(1, height / rowHeight);
}

int HallDisplay::pageCount() const {
    const int rows = static_cast<int>(shown_.rows.size());
    const int per = rowsPerPage();
    // Rounds up: 25 rows at 10 per page give 3 pages; no rows still give 1 page.
    return std::max(1, (rows + per - 1) / per);
}

void HallDisplay::showNextPage() {
    // After the last page the display starts again at the first.
    page_ = (page_ + 1) % pageCount();
    fillPage();
}

void HallDisplay::fillPage() {
    const int per = rowsPerPage();
    const int total = static_cast<int>(shown_.rows.size());
    const int first = page_ * per;
    // The last page may be partly filled: 25 rows, 10 per page, page index 2 starts at row 20 and
    // shows 5; the clamp gives 0 if the start lies past the end.
    const int count = std::clamp(total - first, 0, per);
    table_->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const std::vector<std::string>& row = shown_.rows[static_cast<size_t>(first + r)];
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            const auto column = static_cast<size_t>(columns_[static_cast<size_t>(c)]);
            const QString text = column < row.size() ? toQt(row[column]) : QString();
            QTableWidgetItem* item = table_->item(r, c);
            // Cells are kept from page to page; a new item is made only for a cell that has none
            // yet.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table_->setItem(r, c, item);
            }
            item->setText(text);
            // Whether a column is numeric is looked up by its column in the report, not by its
            // position in the table; numeric columns are right-aligned.
            const bool numeric = column < shown_.numeric.size() && shown_.numeric[column];
            item->setTextAlignment(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
        }
    }
    // After the columns fit their contents, the last one stretches to fill the remaining width.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // The page label stays empty when everything fits on one page.
    pageLabel_->setText(pageCount() > 1
                            ? QStringLiteral("Strona %1 z %2").arg(page_ + 1).arg(pageCount())
                            : QString());
}

void HallDisplay::keyPressEvent(QKeyEvent* event) {
    // Escape leaves the full screen the way it leaves any window of the hall.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HallDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        // Fits the page again after a resize, since the number of rows per page follows the
        // viewport height.
        page_ = std::min(page_, pageCount() - 1);
        fillPage();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace selvano::ui
