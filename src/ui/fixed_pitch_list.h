// The one way a list of the program is made, so every list shows the same
// letters in rows of the same height.
#pragma once

class QListWidget;
class QWidget;

namespace selvano::ui {

// A list in the fixed-pitch font whose rows are at least a line of that font
// high, so accented capitals are not cut; long lines scroll sideways. Every
// row has the size of the longest line, so thousands of lines are laid out
// without measuring each.
QListWidget* fixedPitchList(QWidget* parent, const char* name);

}  // namespace selvano::ui
