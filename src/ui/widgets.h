// Small factories for the controls of the screens: each sets the object name
// that tests and accessibility find the control by.
#pragma once

#include <QString>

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

// A list in the fixed-pitch font whose rows are at least a line of that font
// high, so accented capitals are not cut; long lines scroll sideways. Every
// row has the size of the longest line, so thousands of lines are laid out
// without measuring each.
QListWidget* fixedPitchList(QWidget* parent, const char* name);

// An edit as wide as a score of five digits and a sign.
QLineEdit* scoreEdit(QWidget* parent, const char* name);

}  // namespace selvano::ui
