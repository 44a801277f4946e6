/*
 * Ends the change of the field. It first validates the field size and the open round, then purges
 * the withdrawn and orders the active and withdrawn participants together to build the standings.
 * take_out_withdrawn then gives the tournament its order without them. With a round open, the pair
 * list, pairing reports and live standings are made again from the repaired arrays. At the end the
 * tournament save and the open round's file are staged in one FileCommit, so they are committed
 * together.
 */
#include "round/field_return.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "pairing/pair_list.h"
#include "pairing/round_table.h"
#include "reports/pairing_reports.h"
#include "round/open_round_repair.h"
#include "round/purge_withdrawn.h"
#include "round/standings.h"
#include "setup/seeding.h"
#include "storage/open_round_file.h"

namespace selvano {

FieldReturn return_to_tournament(AppState& state, const std::filesystem::path& data_dir,
                                 const SaveTournament& save) {
    tournament_& tournament = current_tournament(state);
    if (tournament.count() < 2)
        throw Error(pl("W turnieju musi brać udział przynajmniej dwóch zawodników"));
    check_open_round(state);

    purge_withdrawn(state);
    // The merged list keeps the withdrawn participants in the standings alongside the active ones.
    std::vector<participant_*> merged = merge_withdrawn(tournament);
    if (tournament.rounds_played > 0)
        order_by_points(merged);
    else
        seed_order(merged, state.settings);
    FieldReturn result;
    result.standings_lines = standings_lines(merged);
    state.players_caller = 0;
    take_out_withdrawn(tournament, merged);

    if (state.round_open) {
        result.pair_lines = pair_list_lines(tournament, state.pair_array, state.score_array);
        result.failures = write_pairing_reports(data_dir, tournament, state.pair_array);
        // With a round open, these live standings replace the accepted ones built above.
        result.standings_lines =
            live_standings_lines(tournament, state.pair_array, state.score_array);
    }
    // The repaired round is what a crash must bring back, with the field it
    // is played by.
    if (!save && !state.round_open)
        return result;
    // Any failure here is recorded in failures, and the purge and reordering above stay in place.
    result.failures.attempt([&] {
        FileCommit files(data_dir);
        if (save)
            save(files, state);
        stage_open_round(files, state);
        files.commit();
    });
    return result;
}

}  // namespace selvano
