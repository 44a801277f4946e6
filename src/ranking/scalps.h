// The value of one game for the players' rankings (the scalp), the ranking of
// a player as the mean of the scalps that count, its rounding to a whole rank
// and the four categories the ranking list and the screens tell apart.
#pragma once

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// The opponent's recorded tournament rank plus 50 for a win, the rank itself
// for a draw, minus 50 for a loss.
int scalp(const game_& game);

// Sum of the first `games` scalps, the ones that count.
long scalp_sum(const player_& player);

// The mean of the counting scalps as a 32-bit float; exactly 100 without games.
float ranking_of(const player_& player);

// floor(rank + 0.505): 130.496 gives 131, 130.494 gives 130.
int rounded_rank(float rank);

enum class Category {
    ranked,        // at least RANK_START counting games
    waiting_room,  // some counting games, fewer than RANK_START
    dropped_out,   // no counting games, but games on record
    never_rated,   // no games at all
};

Category category_of(const player_& player, const Settings& settings);

}  // namespace selvano
