// Small factories for the controls of the screens: each sets the object name
// that tests and accessibility find the control by.
#pragma once

#include <QString>

#include "ui/fixed_pitch_list.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace selvano::ui {

QLabel* label(QWidget* parent, const char* name, const QString& caption = {});
QLineEdit* edit(QWidget* parent, const char* name);
// Shows "*" for every character (the form's style sheet picks the character).
QLineEdit* maskedEdit(QWidget* parent, const char* name);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);

// An edit as wide as a score of five digits and a sign.
QLineEdit* scoreEdit(QWidget* parent, const char* name);

}  // namespace selvano::ui
