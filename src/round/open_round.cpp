/*
 * Opens a round from a proposed pairing. The pairing must seat the active field exactly once. The
 * seats are then balanced, all scores are set empty, the round is marked open and the pairing
 * reports are written. A copy of the open round is kept beside the state file. Write failures are
 * collected and returned rather than thrown, so the round stays open.
 */
#include "round/open_round.h"

#include <algorithm>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/pair_list.h"
#include "pairing/round_table.h"
#include "reports/pairing_reports.h"
#include "storage/open_round_file.h"

namespace selvano {
namespace {

// pairs is taken by value, so sorting it leaves the caller's pairing alone. Equal sorted vectors
// mean each active number appears once and nothing else does.
bool seats_every_participant_once(const tournament_& tournament, std::vector<int> pairs) {
    std::vector<int> active;
    for (const auto& participant : tournament.participants)
        active.push_back(participant->number);
    std::sort(pairs.begin(), pairs.end());
    std::sort(active.begin(), active.end());
    return pairs == active;
}

}  // namespace

std::string open_round_label(int rounds_played) {
    return "Runda " + std::to_string(rounds_played + 1);
}

OpenRoundResult open_round(AppState& state, std::vector<int> pairs, RandomSource& random,
                           const std::filesystem::path& data_dir) {
    require_no_round_open(state);
    const tournament_& tournament = current_tournament(state);
    if (!seats_every_participant_once(tournament, pairs))
        throw Error(pl("Rozstawienie rundy jest niekompletne."));

    // Runs before the pairing is stored, so the state and reports see the balanced seats.
    balance_seats(tournament, pairs, random);
    state.pair_array = std::move(pairs);
    // Every slot starts without a score.
    state.score_array.assign(state.pair_array.size(), kNoScore);
    OpenRoundResult result;
    result.pair_lines = pair_list_lines(tournament, state.pair_array, state.score_array);
    // Set before the reports are written, so a report that fails still leaves the round open.
    state.round_open = true;
    result.failures = write_pairing_reports(data_dir, tournament, state.pair_array);
    // Kept beside the state file, so that a crash does not lose the pairing.
    result.failures.attempt([&] { keep_open_round(state, data_dir); });
    // rounds_played does not yet count this round, so 2 played gives "Runda 3".
    result.round_label = open_round_label(tournament.rounds_played);
    return result;
}

}  // namespace selvano
