// A panel of the main window: a green frame that is shown, hidden, enabled or
// disabled as a whole.
#pragma once

#include <QElapsedTimer>
#include <QFrame>

class QAbstractButton;

namespace selvano::ui {

// A panel's buttons ignore a press that arrives within the double-click
// interval of the panel opening, of its controls moving or of the panel being
// enabled again when a panel opened over it closes: the second click
// of a double click on the button that opened it, or a click aimed at a
// control that has just moved away, does not press whatever now lies under
// the pointer. Keys are not held back.
//
// The keys work as on every desktop: Enter presses the button that has the
// focus, and Escape does what the panel's "Anuluj" or "Powrót" does.
class Panel : public QFrame {
    Q_OBJECT
  public:
    Panel(const QString& objectName, QWidget* parent = nullptr);

    // True while a press on the panel's buttons is ignored.
    bool settling() const;

    // The button Escape presses (the panel's way back); none by default.
    void setEscapeButton(QAbstractButton* button) { escapeButton_ = button; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // What Escape does: presses the escape button when it can be pressed. A
    // panel whose way back would drop typed work asks first here.
    virtual void escapePressed();

  private:
    QElapsedTimer settledSince_;
    QAbstractButton* escapeButton_ = nullptr;
};

}  // namespace selvano::ui
