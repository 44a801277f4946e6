// Drawing a player's rating chart with QPainter: axes with dated ticks, one
// point per game, the ranking after each tournament date, the RANK_START
// threshold, today's ranking and a legend. The same drawing serves the
// window, the PNG file and the printed page.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "ranking/rating_series.h"

class QPainter;

namespace selvano::ui {

struct RatingChartModel {
    QString title;
    RatingSeries series;
    int rank_start = 10;
    double today = 0.0;      // the day the chart was made, as a date value
    QStringList game_notes;  // per game: the tournament and opponent, when known
};

// "yyyy-MM-dd" of a date value.
QString chartDate(double date);

class RatingChartPainter {
  public:
    // `font_pixels`: the height of the body text in the painter's units.
    RatingChartPainter(const RatingChartModel& model, const QRectF& area, const QFont& font,
                       int font_pixels);

    void paint(QPainter& painter) const;

    // The game whose point lies within a few units of `at`, or -1.
    int gameAt(const QPointF& at) const;
    // The ranking step whose mark lies near `at`, or -1.
    int stepAt(const QPointF& at) const;
    QPointF gamePoint(int game) const;
    QPointF stepPoint(int step) const;

  private:
    enum class Mark { point, line, dashed, threshold, today };
    struct LegendItem {
        Mark mark;
        QString text;
        QPointF at;  // the middle of the left end of its sample
    };
    // The legend's items placed in rows from `top`; returns the height they take.
    double placeLegend(double top);

    void paintAxes(QPainter& painter) const;
    void paintThreshold(QPainter& painter) const;
    void paintRanking(QPainter& painter) const;
    void paintGames(QPainter& painter) const;
    void paintToday(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    double xOf(double date) const;
    double yOf(double value) const;

    const RatingChartModel& model_;
    QRectF area_;
    QRectF plot_;
    std::vector<LegendItem> legend_;
    QFont font_;
    int font_pixels_;
    double first_day_ = 0.0;
    double last_day_ = 1.0;
    double low_ = 0.0;
    double high_ = 200.0;
    double y_step_ = 50.0;
};

}  // namespace selvano::ui
