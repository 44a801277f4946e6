#include "pairing/group_window.h"

namespace selvano {

bool GroupWindow::pairable(int first, int end, const std::vector<std::pair<int, int>>& tables) {
    if (kept_ && matcher_.window_first() == first && matcher_.window_end() <= end) {
        matcher_.extend_window(end);
        return matcher_.complete();
    }
    const std::uint64_t group =
        static_cast<std::uint64_t>(first) << 32 | static_cast<std::uint32_t>(end);
    if (refused_.count(group) != 0) {
        kept_ = false;  // the matcher still holds another group
        return false;
    }
    matcher_.set_window(first, end);
    // The tables of the group before, when it starts again with players
    // added, are a matching of all but the newcomers.
    for (size_t t = static_cast<size_t>(first / 2); t < tables.size(); ++t) {
        const auto [a, b] = tables[t];
        if (a >= first && a < end && b >= first && b < end)
            matcher_.seed(a, b);
    }
    kept_ = true;
    if (matcher_.complete())
        return true;
    refused_.insert(group);
    return false;
}

}  // namespace selvano
