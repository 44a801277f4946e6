/*
 * Releases the parts of the application state and appends to the fixed-capacity score arrays of
 * players and participants.
 */
#include "core/app_state.h"

#include "core/cp1250.h"
#include "core/errors.h"

namespace selvano {

void discard_register(Register& reg) {
    // Histories still being read belong to the players discarded here.
    reg.pending_histories.reset();
    // partial and both load messages are reset too, so an emptied register no longer reads as a
    // failed or partial load.
    reg.players.clear();
    reg.partial = false;
    reg.load_error.clear();
    reg.load_warning.clear();
    reg.dates_image.reset();
}

void discard_participants(tournament_* tournament) {
    if (tournament != nullptr)
        tournament->participants.clear();
}

void discard_withdrawn(tournament_* tournament) {
    if (tournament != nullptr)
        tournament->withdrawn.clear();
}

void discard_rounds(tournament_* tournament) {
    if (tournament != nullptr)
        tournament->rounds.clear();
}

void discard_tournament(std::unique_ptr<tournament_>& tournament) {
    if (!tournament)
        return;
    // The three lists are emptied before the tournament itself is freed; a null pointer returns at
    // once.
    discard_participants(tournament.get());
    discard_withdrawn(tournament.get());
    discard_rounds(tournament.get());
    tournament.reset();
}

void append_scalp(player_& player, int scalp, double date) {
    // The index is checked before writing: with games at kMaxScalps - 1 the last slot is filled
    // and games reaches kMaxScalps, and the next call throws CapacityError with nothing written.
    if (player.games >= kMaxScalps) {
        throw CapacityError(pl("Zawodnik ") + player.first_name + " " + player.surname +
                            pl(" ma już ") + std::to_string(kMaxScalps) +
                            pl(" skalpów - nie można dopisać kolejnego."));
    }
    player.scalps[static_cast<size_t>(player.games)] = scalp;
    player.dates[static_cast<size_t>(player.games)] = date;
    ++player.games;
}

void append_game(participant_& participant, const game_& game) {
    // Same rule as append_scalp, against kMaxGames; the message reads the names through
    // participant.player, which must be set.
    if (participant.games >= kMaxGames) {
        throw CapacityError(pl("Zawodnik ") + participant.player->first_name + " " +
                            participant.player->surname + pl(" rozegrał już ") +
                            std::to_string(kMaxGames) +
                            pl(" partii - nie można dopisać kolejnej."));
    }
    participant.history[static_cast<size_t>(participant.games)] = game;
    ++participant.games;
}

}  // namespace selvano
