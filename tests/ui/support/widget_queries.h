// Reading the screen back in tests: list lines and the enabled buttons of a panel.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace selvano::ui::test {

inline QStringList listLines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Object names of the enabled buttons on `panel`, sorted.
inline QStringList enabledButtons(const QWidget* panel) {
    QStringList names;
    for (const QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->isEnabled())
            names << button->objectName();
    }
    names.sort();
    return names;
}

}  // namespace selvano::ui::test
