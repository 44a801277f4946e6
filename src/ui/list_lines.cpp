#include "ui/list_lines.h"

#include <QListWidget>
#include <QScrollBar>
#include <algorithm>

#include "ui/text.h"

namespace selvano::ui {
namespace {

int longestLine(const QListWidget& list) {
    qsizetype longest = 0;
    for (int row = 0; row < list.count(); ++row)
        longest = std::max(longest, list.item(row)->text().size());
    return static_cast<int>(longest);
}

}  // namespace

void showLines(QListWidget& list, const QStringList& lines) {
    list.setCurrentItem(nullptr);
    list.clearSelection();
    list.scrollToTop();
    list.horizontalScrollBar()->setValue(0);
    const int shown = list.count();
    const int wanted = static_cast<int>(lines.size());
    int head = 0;
    while (head < shown && head < wanted && list.item(head)->text() == lines[head])
        ++head;
    int tail = 0;
    while (tail < shown - head && tail < wanted - head &&
           list.item(shown - 1 - tail)->text() == lines[wanted - 1 - tail])
        ++tail;
    if (head == shown && head == wanted)
        return;

    // The middle: lines of both sides are paired in place, the rest inserted
    // or removed at its end.
    const int oldMiddle = shown - head - tail;
    const int newMiddle = wanted - head - tail;
    const int longestBefore = oldMiddle == newMiddle ? longestLine(list) : 0;
    const int paired = std::min(oldMiddle, newMiddle);
    bool changedInPlace = false;
    for (int i = 0; i < paired; ++i) {
        QListWidgetItem* item = list.item(head + i);
        if (item->text() != lines[head + i]) {
            item->setText(lines[head + i]);
            changedInPlace = true;
        }
    }
    for (int i = oldMiddle; i > paired; --i)
        delete list.takeItem(head + i - 1);
    if (newMiddle > paired)
        list.insertItems(head + paired, lines.mid(head + paired, newMiddle - paired));

    // Lines of one list are laid out alike, measured once on the longest
    // (widgets.h); a text replaced in place does not lay the list out again,
    // so a new longest line asks for it. The layout runs now rather than at
    // the first paint: there it would show or hide a scroll bar and have the
    // whole list painted a second time.
    const bool rowsChanged = oldMiddle != newMiddle;
    if (rowsChanged || (changedInPlace && longestLine(list) != longestBefore))
        list.doItemsLayout();
}

void showLines(QListWidget& list, const std::vector<std::string>& lines) {
    QStringList converted;
    converted.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        converted << toQt(line);
    showLines(list, converted);
}

}  // namespace selvano::ui
