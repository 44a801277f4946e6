// Colours and the fixed-pitch font of the main window.
#pragma once

#include <QFont>
#include <QString>

namespace selvano::ui {

// Courier New (or the system's fixed-pitch face) so list lines line up in columns.
QFont listFont();

// Navy window, green panels, pale tool-tip background for edits and lists.
QString formStyleSheet();

}  // namespace selvano::ui
