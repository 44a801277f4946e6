// A label that never widens the window: a text longer than the room it has is
// cut with "…" and shown whole in its tool tip.
#pragma once

#include <QLabel>

namespace selvano::ui {

class ElidedLabel final : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // The whole text, also as the tool tip.
    void setFullText(const QString& text);

    // As narrow as "W…": the layout decides the width, never the text.
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace selvano::ui
