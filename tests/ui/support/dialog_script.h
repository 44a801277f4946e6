// Answers a modal dialog from a script: each time the dialog is shown, the next
// scripted action runs inside its event loop. An action must end the dialog; a
// dialog still open afterwards (or shown once more than the script foresaw) is
// ended here and counted, so a fault fails a check instead of hanging the test.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>

namespace selvano::ui::test {

class DialogScript final : public QObject {
  public:
    explicit DialogScript(QDialog* dialog) : dialog_(dialog) { dialog_->installEventFilter(this); }

    void then(std::function<void()> act) { acts_.push_back(std::move(act)); }

    int timesShown() const { return shown_; }
    // Actions that did not end the dialog, and showings nobody scripted.
    int leftOpen() const { return leftOpen_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            ++shown_;
            QTimer::singleShot(0, this, [this] { answer(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void answer() {
        if (!acts_.empty()) {
            const std::function<void()> act = std::move(acts_.front());
            acts_.pop_front();
            act();
        }
        if (dialog_->isVisible()) {
            ++leftOpen_;
            dialog_->done(QDialog::Rejected);
        }
    }

    QDialog* dialog_;
    std::deque<std::function<void()>> acts_;
    int shown_ = 0;
    int leftOpen_ = 0;
};

}  // namespace selvano::ui::test
