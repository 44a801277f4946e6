#include "ranking/scalps.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace selvano {

int scalp(const game_& game) {
    if (game.own_score > game.opponent_score)
        return game.opponent_rank + 50;
    if (game.own_score == game.opponent_score)
        return game.opponent_rank;
    return game.opponent_rank - 50;
}

long scalp_sum(const player_& player) {
    // Scalps past those held are zeros and add nothing.
    const std::span<const int> held = player.scalps.held();
    const size_t counted = std::min(held.size(), static_cast<size_t>(std::max(player.games, 0)));
    // Four sums side by side, so that each addition need not wait for the
    // one before: every player's rating is worked out again after each
    // tournament the rebuild replays. Whole numbers add up the same in any order.
    long sums[4] = {0, 0, 0, 0};
    size_t i = 0;
    for (; i + 4 <= counted; i += 4) {
        sums[0] += held[i];
        sums[1] += held[i + 1];
        sums[2] += held[i + 2];
        sums[3] += held[i + 3];
    }
    for (; i < counted; ++i)
        sums[0] += held[i];
    return sums[0] + sums[1] + sums[2] + sums[3];
}

float ranking_of(const player_& player) {
    if (player.games <= 0)
        return 100.0f;
    return static_cast<float>(static_cast<double>(scalp_sum(player)) / player.games);
}

int rounded_rank(float rank) {
    return static_cast<int>(std::floor(rank + 0.505));
}

Category category_of(const player_& player, const Settings& settings) {
    if (player.games >= settings.RANK_START)
        return Category::ranked;
    if (player.games > 0)
        return Category::waiting_room;
    return player.stored_games > 0 ? Category::dropped_out : Category::never_rated;
}

}  // namespace selvano
