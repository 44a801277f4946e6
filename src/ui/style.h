// Colours and the fixed-pitch font of the main window.
#pragma once

#include <QFont>
#include <QString>

namespace selvano::ui {

// Where "Courier New" itself is missing (as on most Linux systems), lists get
// a metric-compatible fixed-pitch face that has every Polish letter. Called
// once when the main window is built.
void substituteListFont();

// Courier New (or its substitute) so list lines line up in columns.
QFont listFont();

// Navy window, green panels, pale tool-tip background for edits and lists,
// "*" in password edits.
QString formStyleSheet();

}  // namespace selvano::ui
