/*
 * Closes a successful pairing. It checks that the pair array fills every slot of the active field
 * and that the score array matches it, then balances the seats and builds the pair list. It marks
 * the round open and then writes the reports and the kept copy, collecting any write failures
 * instead of stopping at them.
 */
#include "pairing/open_round.h"

#include <algorithm>

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/pair_list.h"
#include "pairing/round_table.h"
#include "reports/pairing_reports.h"
#include "storage/open_round_file.h"

namespace selvano {

std::string open_round_label(int rounds_played) {
    // The label names the round about to be played, so rounds_played 3 gives "Runda 4".
    return "Runda " + std::to_string(rounds_played + 1);
}

OpenRoundResult open_round(AppState& state, RandomSource& random,
                           const std::filesystem::path& data_dir) {
    const tournament_& tournament = current_tournament(state);
    // Complete means one slot per participant, a score array of the same length, and no slot left
    // at kEmptySlot.
    const bool complete = static_cast<int>(state.pair_array.size()) == tournament.count() &&
                          state.score_array.size() == state.pair_array.size() &&
                          std::find(state.pair_array.begin(), state.pair_array.end(), kEmptySlot) ==
                              state.pair_array.end();
    if (!complete)
        throw Error(pl("Rozstawienie rundy jest niekompletne."));

    balance_seats(tournament, state.pair_array, random);
    OpenRoundResult result;
    result.pair_lines = pair_list_lines(tournament, state.pair_array, state.score_array);
    // The round is opened before any file is written, so a write that fails only adds to
    // result.failures.
    state.round_open = true;
    result.failures = write_pairing_reports(data_dir, tournament, state.pair_array);
    // Kept beside the state file, so that a crash does not lose the pairing.
    result.failures.attempt([&] { keep_open_round(state, data_dir); });
    result.round_label = open_round_label(tournament.rounds_played);
    return result;
}

}  // namespace selvano
