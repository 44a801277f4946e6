// The two series of a player's rating chart: one point per stored game, and
// the ranking as it stood after each tournament date, computed as the
// register computes it.
#pragma once

#include <span>
#include <vector>

#include "core/app_state.h"
#include "register/player_history.h"

namespace selvano {

// The ranking as of one day: the mean of the scalps that counted then.
struct RankingStep {
    double date = 0.0;  // the whole day
    float rank = 100.0f;
    int counting = 0;     // scalps that counted
    bool ranked = false;  // counting reached RANK_START
};

struct RatingSeries {
    std::vector<DatedScalp> games;     // every stored game, in stored order
    std::vector<RankingStep> ranking;  // one step per tournament date, earliest first
    RankingStep today;                 // as of now
    // The first step at which the player became ranked; -1 when never.
    int first_ranked = -1;
};

// The ranking as of `as_of`: of the games dated on or before that day, in
// stored order, the last RANK_GAMES are candidates, and of these the ones
// still inside the validity window of RANK_DAYS count, as the register's load
// takes them; their mean is the ranking (100 without games).
RankingStep ranking_as_of(std::span<const DatedScalp> games, const Settings& settings,
                          double as_of);

RatingSeries rating_series(std::span<const DatedScalp> games, const Settings& settings, double now);

}  // namespace selvano
