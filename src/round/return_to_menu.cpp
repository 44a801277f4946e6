/*
 * Puts the current tournament away. return_to_menu writes its state file and, during a round, the
 * open round's file in one commit, and only then releases the tournament and the round arrays.
 * return_to_menu_note builds the warning shown when a round is open.
 */
#include "round/return_to_menu.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "storage/open_round_file.h"
#include "storage/tournament_files.h"

namespace selvano {
namespace {

int tables_with_scores(const std::vector<int>& scores) {
    int entered = 0;
    // A table is counted by its first seat. first + 1 < size skips the bye slot; e.g. with 5 slots
    // only slots 0 and 2 are looked at.
    for (size_t first = 0; first + 1 < scores.size(); first += 2) {
        if (scores[first] != kNoScore)
            ++entered;
    }
    return entered;
}

}  // namespace

std::string return_to_menu_note(const AppState& state) {
    if (!state.round_open || !state.current_tournament)
        return {};
    // The open round is the one after the rounds already played.
    const int round = state.current_tournament->rounds_played + 1;
    const int tables = static_cast<int>(state.pair_array.size() / 2);
    return pl("Runda ") + std::to_string(round) + pl(" nie została zaakceptowana (wyniki ") +
           std::to_string(tables_with_scores(state.score_array)) + pl(" z ") +
           std::to_string(tables) +
           pl(" stołów). Runda pozostaje zapisana i \"Kontynuacja Turnieju\" ją przywróci.");
}

void return_to_menu(AppState& state, const std::filesystem::path& data_dir) {
    if (!state.current_tournament)
        return;
    if (state.editing_archived) {
        throw Error(pl("Edycję turnieju z bazy kończy przycisk \"Zatwierdź zmiany\"."));
    }
    FileCommit files(data_dir);
    stage_tournament(files, *state.current_tournament);
    stage_open_round(files, state);  // nothing between rounds
    // If the commit throws, the release below does not run and the tournament stays loaded.
    files.commit();

    discard_register(state.register_list);
    discard_tournament(state.current_tournament);
    state.pair_array.clear();
    state.score_array.clear();
    state.round_open = false;
}

}  // namespace selvano
