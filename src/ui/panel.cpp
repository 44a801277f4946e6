#include "ui/panel.h"

namespace selvano::ui {

Panel::Panel(const QString& objectName, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setProperty("panel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
}

}  // namespace selvano::ui
