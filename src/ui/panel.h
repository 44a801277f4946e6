// A panel of the main window: a green frame that is shown, hidden, enabled or
// disabled as a whole.
#pragma once

#include <QFrame>

namespace selvano::ui {

class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(const QString& objectName, QWidget* parent = nullptr);
};

}  // namespace selvano::ui
