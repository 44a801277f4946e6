/*
 * Rebuilds a player's ranking as of any day by filling a fresh player_ with the dated scalps that
 * would have counted then and taking ranking_of from it. rating_series does this once for each
 * distinct whole day among the games, and once more for `now`. It records the first step that
 * reached RANK_START.
 */
#include "ranking/rating_series.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "ranking/scalps.h"

namespace selvano {
namespace {

// Dates carry the time of day as a fraction, so truncation gives the day and lets games played
// later that same day still count.
double whole_day(double date) {
    return std::trunc(date);
}

}  // namespace

RankingStep ranking_as_of(std::span<const DatedScalp> games, const Settings& settings,
                          double as_of) {
    const double day = whole_day(as_of);
    std::vector<const DatedScalp*> candidates;
    for (const DatedScalp& game : games) {
        if (whole_day(game.date) <= day)
            candidates.push_back(&game);
    }
    // Never more than a player holds, whatever the settings say.
    const auto window = static_cast<size_t>(std::clamp(settings.RANK_GAMES, 0, kMaxScalps));
    // The window is taken before the validity check. For example, with 12 candidates and
    // RANK_GAMES 10 the last ten are kept, and expired ones among them only lower the count.
    const size_t first = candidates.size() > window ? candidates.size() - window : 0;
    player_ player;
    for (size_t i = first; i < candidates.size(); ++i) {
        if (date_is_valid(candidates[i]->date, settings.RANK_DAYS, as_of))
            append_scalp(player, candidates[i]->scalp, candidates[i]->date);
    }
    RankingStep step;
    step.date = day;
    step.rank = ranking_of(player);
    step.counting = player.games;
    step.ranked = player.games >= settings.RANK_START;
    return step;
}

RatingSeries rating_series(std::span<const DatedScalp> games, const Settings& settings,
                           double now) {
    RatingSeries series;
    series.games.assign(games.begin(), games.end());
    std::vector<double> days;
    days.reserve(games.size());
    for (const DatedScalp& game : games)
        days.push_back(whole_day(game.date));
    // Sorting and then removing duplicates gives one step per distinct day, earliest first,
    // whatever order the games are stored in.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    series.ranking.reserve(days.size());
    for (const double day : days) {
        series.ranking.push_back(ranking_as_of(games, settings, day));
        if (series.first_ranked < 0 && series.ranking.back().ranked)
            series.first_ranked = static_cast<int>(series.ranking.size()) - 1;
    }
    series.today = ranking_as_of(games, settings, now);
    return series;
}

}  // namespace selvano
