/*
 * Manual change of the open round's pairing. Each exchange_open_round_slots call swaps two slots
 * of pair_array together with score_array at once and returns fresh slot lines. Nothing is written
 * to disk until finish_hand_change, which rebuilds the pair list and live standings and writes the
 * pairing reports again.
 */
#include "round/hand_change.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/pair_list.h"
#include "pairing/round_table.h"
#include "pairing/slot_exchange.h"
#include "reports/pairing_reports.h"
#include "round/standings.h"

namespace selvano {

void check_hand_change_allowed(const AppState& state) {
    // Both conditions are required because every function here goes on to use the current
    // tournament and the open round's arrays.
    if (!state.round_open || !state.current_tournament)
        throw Error(pl("Najpierw należy dokonać rozstawienia"));
}

std::optional<std::vector<std::string>> exchange_open_round_slots(AppState& state, int a, int b) {
    check_hand_change_allowed(state);
    if (a < 0 || b < 0)
        throw Error(pl("Proszę wybrać zawodników do zamiany"));
    // Returned before exchange_slots, so choosing the same slot twice leaves the arrays untouched.
    if (a == b)
        return std::nullopt;
    exchange_slots(state.pair_array, state.score_array, a, b);
    return slot_lines(current_tournament(state), state.pair_array);
}

HandChangeResult finish_hand_change(const AppState& state, const std::filesystem::path& data_dir) {
    check_hand_change_allowed(state);
    const tournament_& tournament = current_tournament(state);
    HandChangeResult result;
    result.pair_lines = pair_list_lines(tournament, state.pair_array, state.score_array);
    result.live_standings = live_standings_lines(tournament, state.pair_array, state.score_array);
    // The same reports the opening of the round wrote, now with the new pairing.
    result.failures = write_pairing_reports(data_dir, tournament, state.pair_array);
    return result;
}

}  // namespace selvano
