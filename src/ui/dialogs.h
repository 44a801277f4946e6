// The two small modal dialogs that complete data read from tournament files.
// Both end only through their own buttons (no close box).
#pragma once

#include <QDialog>

namespace selvano::ui {

class TDateAskForm final : public QDialog {
    Q_OBJECT
public:
    explicit TDateAskForm(QWidget* parent = nullptr);
};

class TAskPlayerForm final : public QDialog {
    Q_OBJECT
public:
    explicit TAskPlayerForm(QWidget* parent = nullptr);
};

}  // namespace selvano::ui
