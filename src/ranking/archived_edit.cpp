/*
 * Moves a tournament out of the archive list to be edited as the current tournament and, on
 * confirmation, writes its state file, final reports and web pages in one save before putting it
 * back where it came from. open_archived_for_edit must run first: it records the position and sets
 * editing_archived, which confirm_archived_edit checks before touching anything. While the edit is
 * open the archive list is one shorter, so the stored position stays a valid place to insert.
 */
#include "ranking/archived_edit.h"

#include <iterator>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "ranking/equalisations_out.h"
#include "ranking/tournament_end.h"
#include "reports/final_reports.h"
#include "reports/web_pages.h"
#include "round/standings.h"
#include "storage/tournament_files.h"

namespace selvano {

std::vector<std::string> open_archived_for_edit(AppState& state, int position) {
    if (state.current_tournament)
        throw Error(pl("Najpierw trzeba zakończyć otwarty turniej."));
    if (position < 0 || position >= static_cast<int>(state.archive_list.size()))
        throw Error(pl("Proszę wybrać turniej do edycji."));
    // The tournament's pointer is moved out before its slot is erased, so only the empty slot is
    // removed from the list.
    const auto at = std::next(state.archive_list.begin(), position);
    state.current_tournament = std::move(*at);
    state.archive_list.erase(at);
    // Kept for the reinsertion: editing the third of five tournaments (position 2) leaves four,
    // and inserting at 2 later restores the original order.
    state.edited_archive_position = position;
    state.editing_archived = true;
    // The edit starts between rounds, with no pairings or scores left over from what was current
    // before.
    state.round_open = false;
    state.pair_array.clear();
    state.score_array.clear();
    return show_standings(*state.current_tournament);
}

WriteFailures confirm_archived_edit(AppState& state, const std::filesystem::path& data_dir,
                                    const Clock& clock) {
    // check_can_end is asked first, so an open round is refused before the editing state is even
    // looked at.
    check_can_end(state);
    const int position = state.edited_archive_position;
    // The position may equal the list's size, which happens when the tournament came from the end
    // of the list.
    if (!state.editing_archived || position < 0 ||
        position > static_cast<int>(state.archive_list.size())) {
        throw Error(pl("Nie ma edytowanego turnieju z bazy turniejów."));
    }
    tournament_& tournament = *state.current_tournament;

    WriteFailures failures;
    {
        // Everything staged in this scope is replaced together by the single commit below.
        FileCommit files(data_dir);
        // Staged before EqualisationsOut exists, so the state file keeps the equalisations in the
        // points.
        stage_tournament(files, tournament);
        std::vector<participant_*> standings = merge_withdrawn(tournament);
        {
            // Takes the equalisations out of the points for the reports and puts them back when
            // this inner scope closes, before the standings are reordered again.
            const EqualisationsOut out(standings);
            order_by_points(standings);
            files.stage(final_classification_path(data_dir, tournament.name),
                        final_classification_text(tournament, standings, clock.today()));
            files.stage(player_histories_path(data_dir, tournament.name),
                        player_histories_text(tournament, standings));
            // The web pages of the end follow the edit in the same save.
            std::vector<WebPage> pages = final_pages(tournament, standings);
            for (WebPage& page :
                 tournament_pages(tournament, standings, {.round_open = false, .ended = true}))
                pages.push_back(std::move(page));
            stage_web_pages(files, tournament.name, pages, failures);
        }
        try {
            files.commit();
        } catch (const CommitPendingError& error) {
            failures.add(error.what());  // certain: the next start finishes it
        }
        // The points with the equalisations again, ordered from the order of
        // the reports; the withdrawn apart once more.
        order_by_points(standings);
        // The withdrawn are separated only after the reorder, which is done with the equalisations
        // restored.
        take_out_withdrawn(tournament, standings);
    }

    // Same place as before the edit, given the stored position.
    const auto at = std::next(state.archive_list.begin(), position);
    state.archive_list.insert(at, std::move(state.current_tournament));
    state.editing_archived = false;
    state.edited_archive_position = -1;
    state.pair_array.clear();
    state.score_array.clear();
    return failures;
}

}  // namespace selvano
