// Every message box of the program goes through this seam, so that tests can
// answer the questions and check caption and text.
#pragma once

#include <QString>

class QWidget;

namespace selvano::ui {

enum class MessageKind {
    error,        // "Błąd", OK
    end,          // "Koniec", Yes / No
    confirm,      // "Potwierdź", Yes / No
    information,  // "Informacja", OK
    finished,     // "Koniec", OK
};

QString captionOf(MessageKind kind);

class Messages {
  public:
    virtual ~Messages() = default;
    // Shows the box; answers true for Yes (and for OK).
    virtual bool show(MessageKind kind, const QString& text) = 0;

    void error(const QString& text) { show(MessageKind::error, text); }
    bool askEnd(const QString& text) { return show(MessageKind::end, text); }
    bool confirm(const QString& text) { return show(MessageKind::confirm, text); }
    void information(const QString& text) { show(MessageKind::information, text); }
};

// Modal QMessageBox over the given parent.
class DialogMessages final : public Messages {
  public:
    explicit DialogMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    bool show(MessageKind kind, const QString& text) override;

  private:
    QWidget* parent_;
};

}  // namespace selvano::ui
