#include "ui/panel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace selvano::ui {

Panel::Panel(const QString& objectName, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setProperty("panel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
}

bool Panel::settling() const {
    return settledSince_.isValid() &&
           settledSince_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool Panel::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<QAbstractButton*>(watched) != nullptr) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Show:
                settledSince_.start();
                break;
            // A release is let through: without its press it clicks nothing, and
            // a button pressed before it moved must not stay down.
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (settling())
                    return true;
                break;
            // Enter presses the focused button, as on every desktop (a plain
            // button outside a dialog would take only the space bar).
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    auto* button = static_cast<QAbstractButton*>(watched);
                    if (button->isEnabled())
                        button->click();
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void Panel::showEvent(QShowEvent* event) {
    // Buttons added since the last opening are watched too; a filter already
    // installed is not installed twice.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->installEventFilter(this);
    settledSince_.start();
    QFrame::showEvent(event);
}

void Panel::moveEvent(QMoveEvent* event) {
    settledSince_.start();
    QFrame::moveEvent(event);
}

void Panel::changeEvent(QEvent* event) {
    // A panel opened over this one has closed: what was under the pointer is
    // now this panel's control.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        settledSince_.start();
    QFrame::changeEvent(event);
}

void Panel::keyPressEvent(QKeyEvent* event) {
    // Keys the focused control left unused arrive here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escapePressed();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Panel::escapePressed() {
    if (escapeButton_ != nullptr && escapeButton_->isVisible() && escapeButton_->isEnabled())
        escapeButton_->click();
}

}  // namespace selvano::ui
