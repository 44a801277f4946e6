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
    long sum = 0;
    for (size_t i = 0; i < counted; ++i)
        sum += held[i];
    return sum;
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
