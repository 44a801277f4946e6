// The dated entries of a player held in memory that Daty.stt does not have
// yet. The ranking update appends a tournament's games after the counting
// scalps and keeps only the last RANK_GAMES of them; the games of a
// tournament longer than that stay apart (new_not_counting), so that the next
// write of Daty.stt still appends every game the tournament gave.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/records.h"

namespace selvano {

// How many of the new entries the counting scalps hold: the last ones.
inline int new_counting_entries(const player_& player) {
    const int apart = static_cast<int>(player.new_not_counting.size());
    return std::clamp(player.new_games - apart, 0, std::max(player.games, 0));
}

// How many entries the next write of Daty.stt appends to the player's record.
inline int new_entry_count(const player_& player) {
    return static_cast<int>(player.new_not_counting.size()) + new_counting_entries(player);
}

// Those entries, oldest first, each handed to `put(scalp, date)`.
template <typename Put>
void for_each_new_entry(const player_& player, Put&& put) {
    for (const dated_scalp& entry : player.new_not_counting)
        put(entry.scalp, entry.date);
    for (int i = player.games - new_counting_entries(player); i < player.games; ++i)
        put(player.scalps[static_cast<std::size_t>(i)], player.dates[static_cast<std::size_t>(i)]);
}

// Every entry held in memory, oldest first: the new ones kept apart, then the
// counting scalps. A player who has no record in Daty.stt gets these.
inline int held_entry_count(const player_& player) {
    return static_cast<int>(player.new_not_counting.size()) + std::max(player.games, 0);
}

template <typename Put>
void for_each_held_entry(const player_& player, Put&& put) {
    for (const dated_scalp& entry : player.new_not_counting)
        put(entry.scalp, entry.date);
    for (int i = 0; i < player.games; ++i)
        put(player.scalps[static_cast<std::size_t>(i)], player.dates[static_cast<std::size_t>(i)]);
}

}  // namespace selvano
