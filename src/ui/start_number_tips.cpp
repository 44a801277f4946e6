/*
 * Gives each list line the tip at its index as a tooltip; lines beyond the tips get an empty one,
 * clearing any older tip.
 */
#include "ui/start_number_tips.h"

#include <QListWidget>

#include "ui/text.h"

namespace selvano::ui {

void showStartNumberTips(QListWidget& list, const std::vector<std::string>& tips) {
    for (int row = 0; row < list.count(); ++row) {
        const auto at = static_cast<std::size_t>(row);
        list.item(row)->setToolTip(at < tips.size() ? toQt(tips[at]) : QString());
    }
}

}  // namespace selvano::ui
