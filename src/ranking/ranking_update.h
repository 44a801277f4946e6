// Bringing the register's rankings up to date: the games of an ended
// tournament become scalps, every ranking is recomputed from the scalps that
// count, and the register is put into ranking order.
#pragma once

#include <vector>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// The games of one tournament for the update: its participants with the
// withdrawn ones merged in, and the date every scalp gets.
struct TournamentGames {
    const std::vector<participant_*>& participants;
    double date;
};

// For each player, in register order: the games of the player's participant
// (the first one linked to the same register record) are appended as scalps in
// history order, dated with the tournament; stored_games grows by their number
// and new_games becomes it. Then only the last RANK_GAMES scalps are kept and
// the ranking is recomputed. More scalps than a player can hold are trimmed to
// the last RANK_GAMES before they are stored, so nothing is written past the
// capacity; new games trimmed so are kept apart (player_::new_not_counting)
// for the next write of Daty.stt. Without a tournament only the trimming and
// the recomputing happen.
void update_ranking(Register& reg, const Settings& settings,
                    const TournamentGames* tournament = nullptr);

// One player's part of update_ranking: the participant's games (when there is
// one) appended as scalps dated `date`, the last RANK_GAMES kept, the ranking
// recomputed.
void update_player_ranking(player_& player, const participant_* participant, double date,
                           const Settings& settings);

// Whether update_player_ranking can change the player's scalps and their dates:
// only when the player has a participant in the tournament or holds more than
// RANK_GAMES scalps.
// Every other player keeps them and gets only its ranking recomputed.
bool update_moves_scalps(const player_& player, bool has_participant, const Settings& settings);

// Ranked players (RANK_START games or more) by ranking, highest first; then
// every other player by games, most first, and by ranking among equal games.
// Players with equal keys keep their order.
void order_register_by_ranking(Register& reg, const Settings& settings);

// Whether the register order puts `x` before `b` by the rules above.
bool ranks_before(const player_& x, const player_& b, const Settings& settings);

}  // namespace selvano
