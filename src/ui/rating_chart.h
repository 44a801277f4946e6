// The window "Historia rankingu" of one player: the chart of the player's
// dated scalps and ranking, saved as PNG or printed.
#pragma once

#include <QWidget>

#include "ui/rating_chart_painter.h"

class QPrinter;
class QPushButton;

namespace selvano {
struct AppState;
struct player_;
}  // namespace selvano

namespace selvano::ui {

struct Services;
class Messages;

// The drawing surface; the chart follows its size and the screen's pixel ratio.
class RatingChartView final : public QWidget {
    Q_OBJECT
  public:
    explicit RatingChartView(QWidget* parent = nullptr);

    void setModel(RatingChartModel model);
    const RatingChartModel& model() const { return model_; }

    // The chart drawn into an image of `size` at `ratio` pixels a unit.
    QImage image(const QSize& size, qreal ratio) const;
    // The chart drawn on the printer's page.
    void print(QPrinter& printer) const;

    QSize sizeHint() const override { return {900, 560}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int fontPixels() const;

    RatingChartModel model_;
};

class RatingChart final : public QWidget {
    Q_OBJECT
  public:
    RatingChart(Messages& messages, QWidget* parent);

    void setModel(RatingChartModel model);
    RatingChartView* view() const { return view_; }

    // Writes the chart as a PNG through a work file; false (with the message
    // shown) when the file cannot be written.
    bool savePng(const QString& path);

  private:
    void askAndSave();
    void askAndPrint();

    Messages& messages_;
    RatingChartView* view_;
    QPushButton* save_;
    QPushButton* print_;
    QPushButton* close_;
};

// Computes the player's series from the register and shows them in the
// chart window of `parent` (made on first use, reused afterwards).
RatingChart* openRatingChart(QWidget* parent, const Services& services, const AppState& state,
                             const player_& player);

}  // namespace selvano::ui
