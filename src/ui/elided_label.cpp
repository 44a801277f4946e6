/*
 * A label that keeps its whole text as both its QLabel text and its tool tip, but paints only what
 * fits in its contents rectangle, cut on the right with an ellipsis, and asks for no more minimum
 * width than "W…" takes.
 */
#include "ui/elided_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace selvano::ui {

void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    setToolTip(text);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("W…")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

}  // namespace selvano::ui
