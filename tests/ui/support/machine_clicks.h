// The screens' tests click at machine speed, a few milliseconds after a panel
// opens: without this, every such click would fall within the double-click
// interval in which a panel ignores presses. The tests of that guard set the
// interval themselves.
#pragma once

#include <QGuiApplication>
#include <QStyleHints>

namespace selvano::ui::test {

inline void clickAtMachineSpeed() {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
}

}  // namespace selvano::ui::test
