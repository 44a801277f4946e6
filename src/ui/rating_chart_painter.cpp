/*
 * Lays out and draws a rating chart on any QPainter. The constructor does all the layout once: it
 * finds the day range, the value range with a rounded grid step, the legend rows, and the plot
 * rectangle left after the title, legend and axis labels. xOf and yOf map dates and values into
 * that rectangle; the drawing functions and the hit tests (gameAt, stepAt) both use them, so
 * tooltips match the drawn marks. paint draws the title, the axes, the clipped series layers and
 * the legend, in that order. The painter holds a reference to the model, so the model must outlive
 * it.
 */
#include "ui/rating_chart_painter.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace selvano::ui {
namespace {

const QColor kGameColour(52, 101, 164);
const QColor kRankingColour(204, 0, 0);
const QColor kThresholdColour(78, 154, 6);
const QColor kTodayColour(117, 80, 123);
const QColor kGridColour(225, 225, 225);
const QColor kAxisColour(80, 80, 80);

// The distance in painter units within which a tooltip finds a mark. The plot's clip rectangle is
// also widened by this much, so marks on the frame are not cut.
constexpr double kHitRadius = 6.0;

// Date values count days from 1899-12-30.
QDate dayOf(double date) {
    // std::floor drops any fraction of a day, so a date value with a time of day counts as that
    // day.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
}

double valueOf(const QDate& day) {
    // The inverse of dayOf, for whole days only.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(day));
}

QFont sized(const QFont& base, double pixels, bool bold = false) {
    QFont font(base);
    // The size is rounded and never drops below one pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// 1, 2 or 5 times a power of ten, at least `raw`.
double niceStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10.0 * power;
}

// Tick days between `first` and `last` on calendar boundaries, as few as
// leave room for every label.
std::vector<QDate> dateTicks(const QDate& first, const QDate& last, int most) {
    // A same-day range counts as one day.
    const qint64 span = std::max<qint64>(first.daysTo(last), 1);
    // Never fewer than two ticks allowed, even when the plot is too narrow for one label.
    most = std::max(most, 2);
    for (const int days : {1, 2, 7, 14}) {
        if (span / days + 1 > most)
            continue;
        std::vector<QDate> ticks;
        QDate day = first;
        if (days == 7 || days == 14)
            day = day.addDays((8 - day.dayOfWeek()) % 7);  // Mondays
        for (; day <= last; day = day.addDays(days))
            ticks.push_back(day);
        return ticks;
    }
    for (const int months : {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200}) {
        // Months are approximated as 30 days for the count.
        if ((span / 30) / months + 1 > most)
            continue;
        std::vector<QDate> ticks;
        const int total = first.year() * 12 + first.month() - 1;
        // Months counted from year 0, rounded up to a multiple of the step. Example: first =
        // 2023-05-10 with a 3-month step gives total = 24280, then tick = 24282, which is
        // 2023-07-01.
        int tick = (total + months - 1) / months * months;
        for (QDate day(tick / 12, tick % 12 + 1, 1); day <= last;
             tick += months, day = QDate(tick / 12, tick % 12 + 1, 1)) {
            // With some steps the first boundary is the first day of `first`'s own month, which
            // falls before `first` unless `first` is the 1st; that day is skipped.
            if (day >= first)
                ticks.push_back(day);
        }
        return ticks;
    }
    // No month step is coarse enough, so only the two ends are marked.
    return {first, last};
}

}  // namespace

QString chartDate(double date) {
    return dayOf(date).toString(QStringLiteral("yyyy-MM-dd"));
}

RatingChartPainter::RatingChartPainter(const RatingChartModel& model, const QRectF& area,
                                       const QFont& font, int font_pixels)
    : model_(model), area_(area), font_(font), font_pixels_(std::max(font_pixels, 6)) {
    const RatingSeries& series = model_.series;
    const double fp = font_pixels_;
    const QFontMetricsF metrics(sized(font_, fp));

    // The time axis runs from the first game to today.
    first_day_ = std::floor(model_.today);
    last_day_ = first_day_;
    for (const DatedScalp& game : series.games) {
        first_day_ = std::min(first_day_, std::floor(game.date));
        last_day_ = std::max(last_day_, std::floor(game.date));
    }
    // Pads each side by 3 % of the span, and by at least one day. Because of this, last_day_
    // always exceeds first_day_ and xOf never divides by zero. Example: a 200-day span gets 6 days
    // on each side.
    const double pad = std::max(1.0, (last_day_ - first_day_) * 0.03);
    first_day_ -= pad;
    last_day_ += pad;

    // With no games, the range starts at 100 to 100 and is widened below to 90 to 110.
    double low = 100.0;
    double high = 100.0;
    if (!series.games.empty()) {
        // Starts from today's rank, so the diamond drawn by paintToday always lies inside the
        // range.
        low = high = series.today.rank;
        for (const DatedScalp& game : series.games) {
            low = std::min(low, static_cast<double>(game.scalp));
            high = std::max(high, static_cast<double>(game.scalp));
        }
        for (const RankingStep& step : series.ranking) {
            low = std::min(low, static_cast<double>(step.rank));
            high = std::max(high, static_cast<double>(step.rank));
        }
    }
    // Ranges narrower than 20 are widened by 10 on each side, so a nearly flat series still gets a
    // readable scale. Example: 1500 to 1505 becomes 1490 to 1515.
    if (high - low < 20.0) {
        low -= 10.0;
        high += 10.0;
    }

    // Title, then the legend, then the plot with room for the labels.
    const double title_height = fp * 2.0;
    // Legend rows exist only when there are games. placeLegend also records where each legend item
    // goes.
    const double legend_height =
        series.games.empty() ? 0.0 : placeLegend(area_.top() + title_height);
    const double top = area_.top() + title_height + legend_height + fp * 0.8;
    // Leaves 2.4 body heights below the plot for the date labels.
    const double bottom = area_.bottom() - fp * 2.4;
    const double plot_height = std::max(bottom - top, fp);
    // Aims for about one grid line every 2.5 body heights, with at least two intervals. Example:
    // range 90 to 110, plot height 300, fp 12 gives 300 / 30 = 10 intervals, a raw step of 2, and
    // lines at 90, 92, … 110.
    y_step_ = niceStep((high - low) / std::max(2.0, plot_height / (fp * 2.5)));
    // The ends are rounded outward to multiples of the step, so the top and bottom lines land on
    // round values. high_ stays above low_, which keeps yOf's division defined.
    low_ = std::floor(low / y_step_) * y_step_;
    high_ = std::ceil(high / y_step_) * y_step_;
    double label_width = 0;
    // The extra half step keeps the last value when repeated floating additions drift slightly
    // past high_.
    for (double value = low_; value <= high_ + y_step_ / 2; value += y_step_)
        label_width = std::max(label_width, metrics.horizontalAdvance(QString::number(value)));
    // The left margin fits the widest value label plus gaps on both sides.
    const double left = area_.left() + fp + label_width + fp * 0.6;
    const double right = area_.right() - fp * 1.5;
    plot_ = QRectF(left, top, std::max(right - left, fp), plot_height);
}

double RatingChartPainter::xOf(double date) const {
    return plot_.left() +
           (std::floor(date) - first_day_) / (last_day_ - first_day_) * plot_.width();
}

double RatingChartPainter::yOf(double value) const {
    return plot_.bottom() - (value - low_) / (high_ - low_) * plot_.height();
}

QPointF RatingChartPainter::gamePoint(int game) const {
    const DatedScalp& entry = model_.series.games.at(static_cast<size_t>(game));
    return {xOf(entry.date), yOf(entry.scalp)};
}

QPointF RatingChartPainter::stepPoint(int step) const {
    const RankingStep& entry = model_.series.ranking.at(static_cast<size_t>(step));
    return {xOf(entry.date), yOf(entry.rank)};
}

// Returns the nearest game within kHitRadius. Because the test is <=, an equal distance goes to
// the later game.
int RatingChartPainter::gameAt(const QPointF& at) const {
    int found = -1;
    double best = kHitRadius * kHitRadius;
    for (int i = 0; i < static_cast<int>(model_.series.games.size()); ++i) {
        const QPointF d = gamePoint(i) - at;
        const double distance = QPointF::dotProduct(d, d);
        if (distance <= best) {
            best = distance;
            found = i;
        }
    }
    return found;
}

// Unlike gameAt, returns the first step within reach, not the nearest one.
int RatingChartPainter::stepAt(const QPointF& at) const {
    for (int i = 0; i < static_cast<int>(model_.series.ranking.size()); ++i) {
        const QPointF d = stepPoint(i) - at;
        if (QPointF::dotProduct(d, d) <= kHitRadius * kHitRadius)
            return i;
    }
    return -1;
}

void RatingChartPainter::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The whole area is filled white first; this is what lets the view skip Qt's own background
    // erase.
    painter.fillRect(area_, Qt::white);
    const double fp = font_pixels_;

    painter.setPen(Qt::black);
    const QFont title = sized(font_, fp * 1.3, true);
    painter.setFont(title);
    const QRectF title_area(area_.left() + fp, area_.top(), area_.width() - 2 * fp, fp * 2.0);
    painter.drawText(
        title_area, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(title).elidedText(model_.title, Qt::ElideRight, title_area.width()));
    painter.setFont(sized(font_, fp));

    paintAxes(painter);
    if (model_.series.games.empty()) {
        painter.setPen(kAxisColour);
        painter.setFont(sized(font_, fp * 1.4));
        painter.drawText(plot_, Qt::AlignCenter, QStringLiteral("Brak rozegranych partii"));
        // This restore matches the save at the top, since the early return skips the restore at
        // the end.
        painter.restore();
        return;
    }
    painter.save();
    // The inner save keeps the clip to the series layers only; the legend above the plot is drawn
    // after the restore.
    painter.setClipRect(plot_.adjusted(-kHitRadius, -kHitRadius, kHitRadius, kHitRadius));
    paintThreshold(painter);
    paintGames(painter);
    paintRanking(painter);
    // Drawn last of the series layers, so the diamond lies over the ranking marks.
    paintToday(painter);
    painter.restore();
    paintLegend(painter);
    painter.restore();
}

void RatingChartPainter::paintAxes(QPainter& painter) const {
    const double fp = font_pixels_;
    // paint sets the body font before calling this function, so these metrics measure the labels
    // drawn here.
    const QFontMetricsF metrics(painter.font());
    QPen grid(kGridColour, 1.0);
    grid.setCosmetic(true);
    QPen axis(kAxisColour, 1.0);
    axis.setCosmetic(true);

    painter.setPen(axis);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot_);
    // Without games there is nothing to measure: the frame alone.
    if (model_.series.games.empty())
        return;
    // Values: a grid line and a label at every step.
    for (double value = low_; value <= high_ + y_step_ / 2; value += y_step_) {
        const double y = yOf(value);
        painter.setPen(grid);
        painter.drawLine(QPointF(plot_.left(), y), QPointF(plot_.right(), y));
        painter.setPen(axis);
        painter.drawLine(QPointF(plot_.left() - fp * 0.3, y), QPointF(plot_.left(), y));
        painter.drawText(
            QRectF(area_.left(), y - fp, plot_.left() - area_.left() - fp * 0.5, 2 * fp),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }

    // Dates: as many ticks as their labels leave room for.
    const double label = metrics.horizontalAdvance(QStringLiteral("2026-12-15")) + fp * 1.5;
    // The number of labels that fit across the plot; this can be 0, which dateTicks raises to 2.
    const int most = static_cast<int>(plot_.width() / label);
    // The floored start plus one day lies after first_day_, and the floored end does not exceed
    // last_day_, so every tick falls inside the plot.
    const QDate first = dayOf(first_day_).addDays(1);
    const QDate last = dayOf(last_day_);
    for (const QDate& day : dateTicks(first, last, most)) {
        const double x = xOf(valueOf(day));
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot_.top()), QPointF(x, plot_.bottom()));
        painter.setPen(axis);
        painter.drawLine(QPointF(x, plot_.bottom()), QPointF(x, plot_.bottom() + fp * 0.3));
        // A label at either end is moved in rather than cut.
        const double from = std::clamp(x - label / 2, area_.left(), area_.right() - label);
        painter.drawText(QRectF(from, plot_.bottom() + fp * 0.4, label, fp * 1.6),
                         Qt::AlignHCenter | Qt::AlignTop,
                         day.toString(QStringLiteral("yyyy-MM-dd")));
    }
    painter.setPen(axis);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot_);  // over the grid lines
}

void RatingChartPainter::paintThreshold(QPainter& painter) const {
    // A negative value means the RANK_START threshold was never reached, and no line is drawn.
    const int step = model_.series.first_ranked;
    if (step < 0)
        return;
    QPen pen(kThresholdColour, 1.5, Qt::DashLine);
    painter.setPen(pen);
    const double x = xOf(model_.series.ranking[static_cast<size_t>(step)].date);
    painter.drawLine(QPointF(x, plot_.top()), QPointF(x, plot_.bottom()));
}

void RatingChartPainter::paintGames(QPainter& painter) const {
    // The radius follows the text size but is never below 2.5 units.
    const double r = std::max(2.5, font_pixels_ * 0.25);
    QColor fill = kGameColour;
    // Partly transparent, so overlapping games on the same day stay visible.
    fill.setAlpha(170);
    painter.setPen(QPen(kGameColour.darker(130), 0.8));
    painter.setBrush(fill);
    for (int i = 0; i < static_cast<int>(model_.series.games.size()); ++i)
        painter.drawEllipse(gamePoint(i), r, r);
}

void RatingChartPainter::paintRanking(QPainter& painter) const {
    const std::vector<RankingStep>& steps = model_.series.ranking;
    // A stretch that ends below RANK_START games is drawn dashed.
    QPen ranked(kRankingColour, 2.2);
    ranked.setCapStyle(Qt::RoundCap);
    ranked.setJoinStyle(Qt::RoundJoin);
    QPen waiting(ranked);
    waiting.setStyle(Qt::DashLine);
    for (size_t i = 1; i < steps.size(); ++i) {
        painter.setPen(steps[i].ranked ? ranked : waiting);
        painter.drawLine(stepPoint(static_cast<int>(i) - 1), stepPoint(static_cast<int>(i)));
    }
    const double side = std::max(3.0, font_pixels_ * 0.3);
    painter.setPen(QPen(kRankingColour.darker(120), 1.0));
    for (size_t i = 0; i < steps.size(); ++i) {
        // Ranked steps get a filled square; waiting steps get a hollow white one.
        painter.setBrush(steps[i].ranked ? QBrush(kRankingColour) : QBrush(Qt::white));
        const QPointF at = stepPoint(static_cast<int>(i));
        painter.drawRect(QRectF(at.x() - side, at.y() - side, 2 * side, 2 * side));
    }
}

void RatingChartPainter::paintToday(QPainter& painter) const {
    const std::vector<RankingStep>& steps = model_.series.ranking;
    const QPointF today(xOf(model_.today), yOf(model_.series.today.rank));
    // The dotted link from the last step is drawn only when there is a step to start from; the
    // diamond itself is always drawn.
    if (!steps.empty()) {
        painter.setPen(QPen(kTodayColour, 1.5, Qt::DotLine));
        painter.drawLine(stepPoint(static_cast<int>(steps.size()) - 1), today);
    }
    const double r = std::max(4.5, font_pixels_ * 0.5);
    QPainterPath diamond;
    diamond.moveTo(today.x(), today.y() - r);
    diamond.lineTo(today.x() + r, today.y());
    diamond.lineTo(today.x(), today.y() + r);
    diamond.lineTo(today.x() - r, today.y());
    diamond.closeSubpath();
    painter.setPen(QPen(kTodayColour.darker(130), 1.0));
    painter.setBrush(kTodayColour);
    painter.drawPath(diamond);
}

// Called from the constructor before the plot is placed, because the plot's top depends on the
// height this returns.
double RatingChartPainter::placeLegend(double top) {
    const double fp = font_pixels_;
    const QFontMetricsF metrics(sized(font_, fp));
    const RatingSeries& series = model_.series;
    legend_ = {{Mark::point, QStringLiteral("Partia (skalp)"), {}},
               {Mark::line, QStringLiteral("Ranking po turnieju"), {}}};
    const bool waiting = std::any_of(series.ranking.begin(), series.ranking.end(),
                                     [](const RankingStep& step) { return !step.ranked; });
    // The dashed-line entry is listed only when at least one ranking step is not ranked.
    if (waiting)
        legend_.push_back({Mark::dashed, QStringLiteral("Poniżej RANK_START (poczekalnia)"), {}});
    legend_.push_back(
        {Mark::threshold,
         series.first_ranked >= 0
             ? QStringLiteral("Próg RANK_START: %1 partii").arg(model_.rank_start)
             : QStringLiteral("Próg RANK_START: %1 partii (nieosiągnięty)").arg(model_.rank_start),
         {}});
    legend_.push_back({Mark::today,
                       QStringLiteral("Ranking dziś (%1): %2, partii liczonych: %3")
                           .arg(chartDate(model_.today), QString::number(series.today.rank, 'f', 2))
                           .arg(series.today.counting),
                       {}});
    // Items flow left to right and wrap, so a narrow window keeps them apart.
    const double left = area_.left() + fp;
    const double right = area_.right() - fp;
    double x = left;
    double y = top + fp;
    for (LegendItem& item : legend_) {
        // The sample takes 2.2 body heights and the gap before the text takes 0.5, which gives 2.7
        // plus the text width.
        const double width = fp * 2.7 + metrics.horizontalAdvance(item.text);
        // The first item of a row never wraps, so an item wider than the window still gets a row
        // of its own.
        if (x > left && x + width > right) {
            x = left;
            y += fp * 1.8;
        }
        item.at = QPointF(x, y);
        x += width + fp * 1.5;
    }
    // Example: a single row has y = top + fp, so the legend takes 2 body heights.
    return y + fp - top;
}

void RatingChartPainter::paintLegend(QPainter& painter) const {
    const double fp = font_pixels_;
    // Each item's sample is 2.2 body heights long, starting at the item's recorded point, with the
    // text 0.5 body heights after it.
    const double sample = fp * 2.2;
    for (const LegendItem& item : legend_) {
        const double x = item.at.x();
        const double y = item.at.y();
        const QPointF middle(x + sample / 2, y);
        switch (item.mark) {
            case Mark::point:
                painter.setPen(QPen(kGameColour.darker(130), 0.8));
                painter.setBrush(kGameColour);
                painter.drawEllipse(middle, fp * 0.3, fp * 0.3);
                break;
            case Mark::line:
            case Mark::dashed:
                painter.setPen(QPen(kRankingColour, 2.2,
                                    item.mark == Mark::line ? Qt::SolidLine : Qt::DashLine));
                painter.drawLine(QPointF(x, y), QPointF(x + sample, y));
                break;
            case Mark::threshold:
                painter.setPen(QPen(kThresholdColour, 1.5, Qt::DashLine));
                painter.drawLine(QPointF(middle.x(), y - fp * 0.6),
                                 QPointF(middle.x(), y + fp * 0.6));
                break;
            case Mark::today: {
                const double r = fp * 0.45;
                QPainterPath diamond;
                diamond.moveTo(middle.x(), y - r);
                diamond.lineTo(middle.x() + r, y);
                diamond.lineTo(middle.x(), y + r);
                diamond.lineTo(middle.x() - r, y);
                diamond.closeSubpath();
                painter.setPen(QPen(kTodayColour.darker(130), 1.0));
                painter.setBrush(kTodayColour);
                painter.drawPath(diamond);
                break;
            }
        }
        painter.setPen(Qt::black);
        // The baseline is 0.35 body heights below the item's centre line, which roughly centres
        // the text on its sample.
        painter.drawText(QPointF(x + sample + fp * 0.5, y + fp * 0.35), item.text);
    }
}

}  // namespace selvano::ui
