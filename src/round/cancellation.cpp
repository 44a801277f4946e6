#include "round/cancellation.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "round/acceptance.h"
#include "round/standings.h"
#include "storage/open_round_file.h"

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

    tournament_& tournament = *state.current_tournament;
    CancelResult result;
    result.standings_lines = show_standings(tournament);
    result.round_label = between_rounds_label(tournament.rounds_played);
    return result;
}

CancelResult cancel_round(AppState& state, const std::filesystem::path& data_dir) {
    CancelResult result = cancel_round(state);
    const std::string& name = state.current_tournament->name;
    result.failures.attempt([&] { forget_open_round(data_dir, name); });
    return result;
}

}  // namespace selvano
