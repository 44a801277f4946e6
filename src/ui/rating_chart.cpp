/*
 * Shows one player's rating chart in its own window, with buttons to save it as a PNG, print it or
 * close it. RatingChartView keeps a RatingChartModel and builds a fresh RatingChartPainter for
 * every paint, tooltip, image or printout, so the layout always follows the target's current size
 * and font. RatingChart puts the view and the buttons together and reports failed saves through
 * Messages. openRatingChart builds the model from the stored history, the settings and the clock.
 * It then reuses the chart window already under the parent, or creates one, and brings it to the
 * front.
 */
#include "ui/rating_chart.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "core/app_state.h"
#include "ranking/game_sources.h"
#include "ranking/rating_series.h"
#include "register/player_history.h"
#include "ui/messages.h"
#include "ui/services.h"
#include "ui/text.h"

namespace selvano::ui {

RatingChartView::RatingChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RatingChartView"));
    setMinimumSize(420, 300);
    // The painter fills its whole area with white before drawing, so Qt does not need to erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void RatingChartView::setModel(RatingChartModel model) {
    model_ = std::move(model);
    // Only schedules a repaint; the layout is computed again from the new model in paintEvent.
    update();
}

// The font's size in pixels as resolved by QFontInfo, even when the font was set in points. The
// painter raises anything below 6 to 6.
int RatingChartView::fontPixels() const {
    return QFontInfo(font()).pixelSize();
}

void RatingChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The painter's constructor lays out the whole chart for this rectangle, and paint then draws
    // it.
    RatingChartPainter(model_, QRectF(rect()), font(), fontPixels()).paint(painter);
}

// Handles only tooltip events. A game point wins over a ranking step when both lie near the
// cursor.
bool RatingChartView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Lays out a painter exactly as paintEvent does, so hit testing matches what is on screen.
    auto* help = static_cast<QHelpEvent*>(event);
    const RatingChartPainter chart(model_, QRectF(rect()), font(), fontPixels());
    QString tip;
    if (const int game = chart.gameAt(help->pos()); game >= 0) {
        const DatedScalp& entry = model_.series.games[static_cast<size_t>(game)];
        tip = QStringLiteral("%1\nSkalp: %2").arg(chartDate(entry.date)).arg(entry.scalp);
        // game_notes may be shorter than the games list, so the index is checked before a note is
        // appended.
        if (game < model_.game_notes.size() && !model_.game_notes[game].isEmpty())
            tip += QLatin1Char('\n') + model_.game_notes[game];
    } else if (const int step = chart.stepAt(help->pos()); step >= 0) {
        const RankingStep& entry = model_.series.ranking[static_cast<size_t>(step)];
        tip = QStringLiteral("%1\nRanking: %2\nPartii liczonych: %3")
                  .arg(chartDate(entry.date), QString::number(entry.rank, 'f', 2))
                  .arg(entry.counting);
    }
    // Nothing lies near the cursor: any visible tip is hidden. True is still returned, so
    // QWidget::event does not handle the event again.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

QImage RatingChartView::image(const QSize& size, qreal ratio) const {
    // The image has size × ratio physical pixels. With the pixel ratio set, the painter works in
    // logical units of `size`; for example 900×560 at ratio 2 gives an 1800×1120 image laid out
    // like the 900×560 window.
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so it is filled before painting.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font());
    RatingChartPainter(model_, QRectF(QPointF(0, 0), QSizeF(size)), font(), fontPixels())
        .paint(painter);
    return picture;
}

void RatingChartView::print(QPrinter& printer) const {
    QPainter painter(&printer);
    // The page in units of a 96-dpi screen, so the chart keeps its proportions.
    const qreal scale = printer.resolution() / 96.0;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.scale(scale, scale);
    painter.setFont(font());
    const QRectF area(0, 0, page.width() / scale, page.height() / scale);
    RatingChartPainter(model_, area, font(), fontPixels()).paint(painter);
}

RatingChart::RatingChart(Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), messages_(messages) {
    setObjectName(QStringLiteral("RatingChart"));
    view_ = new RatingChartView(this);
    save_ = new QPushButton(QStringLiteral("Zapisz jako PNG…"), this);
    save_->setObjectName(QStringLiteral("ChartSavePng"));
    print_ = new QPushButton(QStringLiteral("Drukuj…"), this);
    print_->setObjectName(QStringLiteral("ChartPrint"));
    close_ = new QPushButton(QStringLiteral("Zamknij"), this);
    close_->setObjectName(QStringLiteral("ChartClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(print_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, &RatingChart::askAndSave);
    connect(print_, &QPushButton::clicked, this, &RatingChart::askAndPrint);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void RatingChart::setModel(RatingChartModel model) {
    // The title is read before the model is moved into the view.
    setWindowTitle(model.title);
    view_->setModel(std::move(model));
}

bool RatingChart::savePng(const QString& path) {
    // Twice the pixels of the window, so that the picture stays sharp when zoomed.
    const QImage picture = view_->image(view_->size(), std::max<qreal>(2.0, devicePixelRatioF()));
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit. A failure in opening, encoding or committing
    // produces a single error message with the file's error string.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        messages_.error(
            QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void RatingChart::askAndSave() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Zapisz wykres"), QString(), QStringLiteral("Obraz PNG (*.png)"));
    if (path.isEmpty())
        return;
    // Appends ".png" unless the name already ends with it in any case, so "wykres.PNG" is kept as
    // typed.
    savePng(path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
                ? path
                : path + QStringLiteral(".png"));
}

void RatingChart::askAndPrint() {
    QPrinter printer(QPrinter::HighResolution);
    // Landscape suits the chart, which is wider than it is tall.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drukuj wykres"));
    // When the dialog is cancelled, nothing is printed.
    if (dialog.exec() != QDialog::Accepted)
        return;
    view_->print(printer);
}

RatingChart* openRatingChart(QWidget* parent, const Services& services, const AppState& state,
                             const player_& player) {
    // The player's dated scalps, read from the data directory and the register list; every series
    // and note below is derived from this list.
    const std::vector<DatedScalp> history =
        stored_history(services.data_dir, state.register_list, player);
    RatingChartModel model;
    model.title = QStringLiteral("Historia rankingu: %1 %2 (%3)")
                      .arg(toQt(player.first_name), toQt(player.surname), toQt(player.town));
    model.series = rating_series(history, state.settings, services.clock.now());
    model.rank_start = state.settings.RANK_START;
    model.today = services.clock.today();
    // The notes come from game_sources in the order it returns them; the tooltip looks them up by
    // the game's index.
    for (const std::string& note : game_sources(history, player, state))
        model.game_notes.push_back(toQt(note));

    // Only a chart that is a direct child of `parent` is reused, so each parent has at most one
    // chart window. Opening the chart for another player replaces the model in that window.
    auto* chart = parent->findChild<RatingChart*>(QString(), Qt::FindDirectChildrenOnly);
    if (chart == nullptr) {
        chart = new RatingChart(services.messages, parent);
        // The window is sized only when it is created, so a reused window keeps the size the user
        // gave it.
        chart->resize(chart->sizeHint());
    }
    chart->setModel(std::move(model));
    // Showing, raising and activating also brings forward a window that is already open behind
    // others.
    chart->show();
    chart->raise();
    chart->activateWindow();
    return chart;
}

}  // namespace selvano::ui
