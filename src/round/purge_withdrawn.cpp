/*
 * Drops withdrawn participants who left no trace and closes the gap each leaves in the start
 * numbers. purge_withdrawn tests each withdrawn entry with may_be_purged, erases it, then has
 * renumber_everywhere move every larger number down by one in the participant records and their
 * histories, in the stored rounds and, only while a round is open, in the current pair array.
 */
#include "round/purge_withdrawn.h"

#include <algorithm>
#include <cstddef>

namespace selvano {
namespace {

// The purged number itself is left as it is; only larger numbers move, e.g. with 4 purged, 7
// becomes 6 and 3 stays.
void close_gap(int& number, int purged) {
    if (number > purged)
        --number;
}

void renumber(participant_& participant, int purged) {
    close_gap(participant.number, purged);
    // Only the booked entries are renumbered: the first `games` of them, and never more than
    // kMaxGames.
    for (int g = 0; g < participant.games && g < kMaxGames; ++g)
        close_gap(participant.history[static_cast<std::size_t>(g)].opponent, purged);
}

void renumber_everywhere(AppState& state, int purged) {
    tournament_& tournament = *state.current_tournament;
    for (auto& participant : tournament.participants)
        renumber(*participant, purged);
    for (auto& entry : tournament.withdrawn)
        renumber(*entry.participant, purged);
    for (auto& round : tournament.rounds) {
        for (int& number : round->pairs)
            close_gap(number, purged);
    }
    if (state.round_open) {
        for (int& number : state.pair_array)
            close_gap(number, purged);
    }
}

}  // namespace

bool may_be_purged(const tournament_& tournament, const participant_& withdrawn) {
    if (withdrawn.games != 0 || withdrawn.big_points != 0)
        return false;
    return std::none_of(tournament.rounds.begin(), tournament.rounds.end(), [&](const auto& round) {
        return std::find(round->pairs.begin(), round->pairs.end(), withdrawn.number) !=
               round->pairs.end();
    });
}

std::vector<int> purge_withdrawn(AppState& state) {
    std::vector<int> purged;
    if (!state.current_tournament)
        return purged;
    tournament_& tournament = *state.current_tournament;
    auto& withdrawn = tournament.withdrawn;
    // i advances only when an entry stays, because after an erase the next entry has moved into
    // slot i. Dropping withdrawn 5 and then 8 returns {5, 7}, since 8 had already become 7 when 5
    // went.
    for (std::size_t i = 0; i < withdrawn.size();) {
        if (!may_be_purged(tournament, *withdrawn[i].participant)) {
            ++i;
            continue;
        }
        const int number = withdrawn[i].participant->number;
        withdrawn.erase(withdrawn.begin() + static_cast<std::ptrdiff_t>(i));
        renumber_everywhere(state, number);
        purged.push_back(number);
    }
    return purged;
}

}  // namespace selvano
