/*
 * Rebuilds the register's rankings by replaying the archive list through the real files, one
 * tournament at a time. Each tournament is appended to the archive, folded into the ratings, and
 * followed by a register write. The register is then reloaded from the dates file, updated once
 * more and written together with the ranking list.
 */
#include "literal_rebuild.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "core/names.h"
#include "ranking/ranking_list.h"
#include "ranking/ranking_update.h"
#include "register/register_files.h"
#include "round/standings.h"
#include "storage/archive_list.h"
#include "storage/tournament_files.h"

namespace selvano::test {

namespace fs = std::filesystem;

void literal_rebuild(AppState& state, const fs::path& dir, const Clock& clock) {
    Register& reg = state.register_list;
    // Both files are removed first so that the replay builds them from empty rather than adding to
    // old contents.
    fs::remove(dir / kDatesFile);
    fs::remove(dir / kArchiveFile);
    for (auto& player : reg.players) {
        player->rank = 0.0f;
        player->games = player->stored_games = player->new_games = 0;
        player->new_not_counting.clear();
    }
    // Taken before the list is discarded; with no tournament the reload is skipped.
    const bool any = !state.archive_list.empty();
    for (const auto& tournament : state.archive_list) {
        append_to_archive(dir, *tournament);
        const std::vector<participant_*> merged = merge_withdrawn(*tournament);
        const TournamentGames games{merged, tournament->date};
        update_ranking(reg, state.settings, &games);
        order_register_by_ranking(reg, state.settings);
        write_register(dir, reg);
    }
    discard_archive(state.archive_list);
    if (any) {
        load_register_from_dates(dir, state.settings, clock, reg);
        // A partial read is turned into a thrown error instead of a silently shortened register.
        if (reg.partial)
            throw std::runtime_error("the replayed Daty.stt did not read back whole");
    }
    update_ranking(reg, state.settings);
    sort_register(reg.players);
    order_register_by_ranking(reg, state.settings);
    write_register(dir, reg);
    std::ofstream(dir / kRankingListFile, std::ios::binary)
        << ranking_list_text(reg, state.settings, clock.today());
}

}  // namespace selvano::test
