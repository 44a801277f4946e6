#include "ranking/ranking_update.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "ranking/scalps.h"
#include "register/new_entries.h"

namespace selvano {
namespace {

// Appends the participant's games after the player's scalps and keeps the last
// `keep` of the whole sequence, old and new, in order. New games that do not
// stay among them are kept apart for Daty.stt, which gets every game.
void append_and_trim(player_& player, const participant_& participant, double date, int keep) {
    const int old = player.games;
    const int fresh = participant.games;
    const int total = old + fresh;
    const int kept = std::min(total, keep);
    const int skip = total - kept;  // dropped from the front of old + fresh
    player.new_not_counting.clear();
    const int fresh_apart = std::max(0, skip - old);
    player.new_not_counting.reserve(static_cast<size_t>(fresh_apart));
    for (int i = 0; i < fresh_apart; ++i)
        player.new_not_counting.push_back(
            {scalp(participant.history[static_cast<size_t>(i)]), date});
    // Entries of the old scalps that stay move to the front first; the new ones
    // follow, so no entry is written beyond the capacity.
    const auto room = static_cast<size_t>(std::max(old, kept));
    const std::span<int> scalps = player.scalps.first(room);
    const std::span<double> dates = player.dates.first(room);
    if (skip > 0 && skip < old) {
        std::copy(scalps.begin() + skip, scalps.begin() + old, scalps.begin());
        std::copy(dates.begin() + skip, dates.begin() + old, dates.begin());
    }
    auto out = static_cast<size_t>(std::max(0, old - skip));
    for (int i = fresh_apart; i < fresh; ++i, ++out) {
        scalps[out] = scalp(participant.history[static_cast<size_t>(i)]);
        dates[out] = date;
    }
    player.games = kept;
    player.stored_games += fresh;
    player.new_games = fresh;
}

void keep_last(player_& player, int keep) {
    if (player.games <= keep)
        return;
    const int skip = player.games - keep;
    const std::span<int> scalps = player.scalps.first(static_cast<size_t>(player.games));
    const std::span<double> dates = player.dates.first(static_cast<size_t>(player.games));
    // New entries that leave the counting ones still go to Daty.stt.
    const int first_new = player.games - new_counting_entries(player);
    for (int i = first_new; i < skip; ++i) {
        const auto at = static_cast<size_t>(i);
        player.new_not_counting.push_back({scalps[at], dates[at]});
    }
    std::copy(scalps.begin() + skip, scalps.end(), scalps.begin());
    std::copy(dates.begin() + skip, dates.end(), dates.begin());
    player.games = keep;
}

// How many scalps a player keeps: never more than it can hold, whatever the
// settings say.
int scalps_kept(const Settings& settings) {
    return std::clamp(settings.RANK_GAMES, 0, kMaxScalps);
}

}  // namespace

void update_player_ranking(player_& player, const participant_* participant, double date,
                           const Settings& settings) {
    const int keep = scalps_kept(settings);
    if (participant != nullptr) {
        append_and_trim(player, *participant, date, keep);
    } else {
        keep_last(player, keep);
    }
    player.rank = ranking_of(player);
}

void update_ranking(Register& reg, const Settings& settings, const TournamentGames* tournament) {
    std::unordered_map<const player_*, const participant_*> participant_of;
    if (tournament != nullptr) {
        participant_of.reserve(tournament->participants.size());
        for (const participant_* p : tournament->participants)
            participant_of.emplace(p->player, p);  // the first one in list order
    }
    for (const auto& player : reg.players) {
        const auto found = participant_of.find(player.get());
        if (found != participant_of.end()) {
            update_player_ranking(*player, found->second, tournament->date, settings);
        } else {
            update_player_ranking(*player, nullptr, 0.0, settings);
        }
    }
}

bool update_moves_scalps(const player_& player, bool has_participant, const Settings& settings) {
    return has_participant || player.games > scalps_kept(settings);
}

bool ranks_before(const player_& x, const player_& b, const Settings& settings) {
    const bool x_ranked = x.games >= settings.RANK_START;
    const bool b_ranked = b.games >= settings.RANK_START;
    if (x_ranked != b_ranked)
        return x_ranked;
    if (x_ranked)
        return x.rank > b.rank;
    return x.games > b.games || (x.games == b.games && x.rank > b.rank);
}

void order_register_by_ranking(Register& reg, const Settings& settings) {
    // Repeatedly taking the first best player of those left is exactly a stable
    // sort by this order: rankings are finite, so it is a strict weak order.
    std::stable_sort(
        reg.players.begin(), reg.players.end(),
        [&settings](const auto& x, const auto& b) { return ranks_before(*x, *b, settings); });
}

}  // namespace selvano
