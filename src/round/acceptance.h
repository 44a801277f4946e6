// Accepting the open round: every game is booked into both players' points
// and histories, the bye is credited, the round joins the tournament's
// history, the standings are rebuilt and the round's reports written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/file_commit.h"
#include "reports/write_failures.h"

namespace selvano {

// Stages the tournament's state file (storage's stage_tournament) beside the
// round's reports, so that the state file and the reports are replaced
// together. May throw Error; the failure is reported, not undone.
using SaveTournament = std::function<void(FileCommit& files, const AppState& state)>;

// Throws the message that refuses the acceptance, before anything is booked:
// "Nie rozpoczęto nowej rundy", "Nie podano wszystkich wynikow", or a
// CapacityError when a game would go beyond a participant's 250 games (or a
// points total beyond the 32-bit range).
void check_round_acceptable(const AppState& state);

// Books the round into the records: the games of every table from both sides
// (first seat first), the bye, rounds_played + 1, round_open off, and the
// round with its arrays appended to the history. Refuses (throws, nothing
// changed) as check_round_acceptable does.
void book_round(AppState& state);

// "Po k rundzie" with the number of accepted rounds.
std::string accepted_round_label(int rounds_played);

struct AcceptanceResult {
    std::string round_label;                   // "Po k rundzie"
    std::vector<std::string> standings_lines;  // the standings list after the round
    WriteFailures failures;                    // reports or the save that failed
};

// The acceptance after the director's confirmation: Book the round, rebuild
// the standings (the active list is left in standings order), then replace
// together the standings report and the results report of the round, the
// state file (through `save`, when given) and the removal of the open round's
// file: after a crash either all of them are on disk or none. A save that
// fails does not undo the acceptance: its message is in `failures`, and the
// open round's file stays, so the round can still be taken up again.
AcceptanceResult accept_round(AppState& state, const std::filesystem::path& data_dir,
                              const SaveTournament& save = {}, const CommitHook& hook = {});

}  // namespace selvano
