// Showing a new set of lines in a list without rebuilding it: the lines that
// stay as they were keep their items, so a redraw after one score or one added
// player costs the lines that changed, not the whole list.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

class QListWidget;

namespace selvano::ui {

// Afterwards the list is as a clear and refill leaves it: it shows exactly
// `lines`, no line is current or selected and it is scrolled to the top and
// to the start of the lines (a line left selected could now be another
// player's). The unchanged lines before and after the first and last
// difference keep their items; between them changed texts are replaced in
// place, and lines are inserted or removed where the counts differ. The rows
// are laid out at once, before the next paint.
void showLines(QListWidget& list, const QStringList& lines);
// The same for lines in the program's code page.
void showLines(QListWidget& list, const std::vector<std::string>& lines);

}  // namespace selvano::ui
