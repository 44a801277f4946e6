#include "ranking/scalps.h"

#include <cmath>

namespace selvano {

int scalp(const game_& game) {
    if (game.own_score > game.opponent_score)
        return game.opponent_rank + 50;
    if (game.own_score == game.opponent_score)
        return game.opponent_rank;
    return game.opponent_rank - 50;
}

long scalp_sum(const player_& player) {
    long sum = 0;
    for (int i = 0; i < player.games; ++i)
        sum += player.scalps[static_cast<size_t>(i)];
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
