/*
 * Keeps one point size for every list marked as fixed pitch, in all windows and from one run to
 * the next. markFixedPitch tags a list with a dynamic property. The ListZoom object filters the
 * events of the whole application: it gives each tagged list the current size when the list is
 * polished or shown, and it turns the zoom keys into setPoints calls. setPoints clamps the size,
 * applies it to every tagged widget that exists and writes it to the data folder.
 */
#include "ui/list_zoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "app/list_font_file.h"
#include "ui/guard.h"
#include "ui/services.h"

namespace selvano::ui {
namespace {

const char* const kFixedPitch = "fixedPitchList";

// Only widgets are asked for the property; an object without it reads false.
bool isFixedPitchList(const QObject* object) {
    return object->isWidgetType() && object->property(kFixedPitch).toBool();
}

}  // namespace

void markFixedPitch(QWidget* list) {
    list->setProperty(kFixedPitch, true);
}

ListZoom::ListZoom(Services& services, QObject* parent)
    : QObject(parent), services_(services), points_(kDefaultListFontSize) {
    // points_ already holds the default, so when the read throws and guarded reports it, the
    // default stays.
    guarded(services_.messages, [&] { points_ = read_list_font_size(services_.data_dir); });
    qApp->installEventFilter(this);
}

void ListZoom::setPoints(int points) {
    points = std::clamp(points, kSmallestListFontSize, kLargestListFontSize);
    // An unchanged size, as when plus is pressed at the largest size and clamping gives the same
    // value, walks no widgets and writes no file.
    if (points == points_)
        return;
    points_ = points;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (isFixedPitchList(widget))
            applyTo(widget);
    }
    guarded(services_.messages, [&] { write_list_font_size(services_.data_dir, points_); });
}

void ListZoom::applyTo(QWidget* list) const {
    // Returning early keeps each Show of each list from calling setFont again.
    if (list->font().pointSize() == points_)
        return;
    QFont font = list->font();
    font.setPointSize(points_);
    list->setFont(font);
}

bool ListZoom::zoomStep(const QKeyEvent& key, int& step) {
    // Keypad and Shift are masked out, so Ctrl with the keypad's plus or minus, and Ctrl + Shift +
    // = where plus needs Shift, count as zoom keys.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (key.matches(QKeySequence::ZoomIn) ||
        (modifiers == Qt::ControlModifier &&
         (key.key() == Qt::Key_Plus || key.key() == Qt::Key_Equal))) {
        step = 1;
        return true;
    }
    if (key.matches(QKeySequence::ZoomOut) ||
        (modifiers == Qt::ControlModifier && key.key() == Qt::Key_Minus)) {
        step = -1;
        return true;
    }
    if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_0) {
        step = 0;
        return true;
    }
    return false;
}

bool ListZoom::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
            if (isFixedPitchList(watched))
                applyTo(static_cast<QWidget*>(watched));
            break;
        case QEvent::KeyPress: {
            int step = 0;
            if (watched->isWidgetType() && zoomStep(*static_cast<QKeyEvent*>(event), step)) {
                // Step 0, from Ctrl + 0, goes back to the default, and setPoints clamps the other
                // steps. Returning true consumes the key, so the focused widget never sees a zoom
                // key.
                setPoints(step == 0 ? kDefaultListFontSize : points_ + step);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace selvano::ui
