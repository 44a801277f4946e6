// A panel of the main window: a green frame that is shown, hidden, enabled or
// disabled as a whole.
#pragma once

#include <QElapsedTimer>
#include <QFrame>

namespace selvano::ui {

// A panel's buttons ignore a press that arrives within the double-click
// interval of the panel opening or of its controls moving: the second click
// of a double click on the button that opened it, or a click aimed at a
// control that has just moved away, does not press whatever now lies under
// the pointer. Keys are not held back.
class Panel : public QFrame {
    Q_OBJECT
  public:
    Panel(const QString& objectName, QWidget* parent = nullptr);

    // True while a press on the panel's buttons is ignored.
    bool settling() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    QElapsedTimer settledSince_;
};

}  // namespace selvano::ui
