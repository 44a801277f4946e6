// Cancelling the open round: its pairing and every score entered for it are
// thrown away. Nothing of an open round is in the participants' records yet,
// so they are left alone, and the next round gets the same number.
#pragma once

#include <filesystem>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "reports/write_failures.h"

namespace selvano {

// Throws Error "Nie rozpoczęto nowej rundy" when no round is open (nothing changed).
void check_round_cancellable(const AppState& state);

// What the action panel shows between rounds after a cancellation.
struct CancelResult {
    std::vector<std::string> standings_lines;  // the accepted standings, no live marks
    std::string round_label;                   // "Po k rundzie", empty before round 1
    WriteFailures failures;                    // the kept round could not be removed
};

// Closes the round and releases its arrays; the standings are rebuilt from the
// accepted points (the active list is left in standings order). Nothing is
// saved: the state file never holds an open round.
CancelResult cancel_round(AppState& state);

// The same, then the round kept on disk for a crash is removed, so that a
// later continuation does not offer the cancelled round again.
CancelResult cancel_round(AppState& state, const std::filesystem::path& data_dir);

// "Po k rundzie" once a round is accepted, empty before the first.
std::string between_rounds_label(int rounds_played);

}  // namespace selvano
