#include "round/cancellation.h"

#include <system_error>

#include "core/cp1250.h"
#include "core/errors.h"
#include "reports/web_pages.h"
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
    // The web pages stop showing the round as being played: the index goes
    // back to the accepted rounds, and the cancelled pairing is no page of the
    // tournament any more (the next pairing writes the round's page anew).
    const tournament_& tournament = *state.current_tournament;
    result.failures.add(write_web_pages(data_dir, name, {index_page(tournament, WebIndex{})}));
    std::error_code ignored;
    std::filesystem::remove(
        web_page_path(data_dir, name, pairing_page_name(tournament.rounds_played + 1)), ignored);
    return result;
}

}  // namespace selvano
