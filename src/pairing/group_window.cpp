#include "pairing/group_window.h"

namespace selvano {

bool GroupWindow::pairable(int first, int end, const std::vector<std::pair<int, int>>& tables) {
    if (kept_ && matcher_.window_first() == first && matcher_.window_end() <= end) {
        matcher_.extend_window(end);
    } else {
        matcher_.set_window(first, end);
        // The tables of the group before, when it starts again with players
        // added, are a matching of all but the newcomers.
        for (size_t t = static_cast<size_t>(first / 2); t < tables.size(); ++t) {
            const auto [a, b] = tables[t];
            if (a >= first && a < end && b >= first && b < end)
                matcher_.seed(a, b);
        }
    }
    kept_ = true;
    return matcher_.complete();
}

}  // namespace selvano
