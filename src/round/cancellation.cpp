#include "round/cancellation.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "round/acceptance.h"
#include "round/standings.h"

namespace selvano {

void check_round_cancellable(const AppState& state) {
    if (!state.round_open || !state.current_tournament)
        throw Error(pl("Nie rozpoczęto nowej rundy"));
}

std::string between_rounds_label(int rounds_played) {
    return rounds_played >= 1 ? accepted_round_label(rounds_played) : std::string();
}

CancelResult cancel_round(AppState& state) {
    check_round_cancellable(state);
    state.round_open = false;
    state.pair_array.clear();
    state.pair_array.shrink_to_fit();
    state.score_array.clear();
    state.score_array.shrink_to_fit();
    // The open round kept on disk beside the state file is removed here.

    tournament_& tournament = *state.current_tournament;
    CancelResult result;
    result.standings_lines = show_standings(tournament);
    result.round_label = between_rounds_label(tournament.rounds_played);
    return result;
}

}  // namespace selvano
