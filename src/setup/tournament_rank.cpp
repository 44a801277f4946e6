#include "setup/tournament_rank.h"

#include <cmath>

namespace selvano {
namespace {

// The rating in single precision, widened, plus 0.505, rounded down. A value
// read from a hand-edited register may be absurd; it is kept inside the
// range of ratings the director could type instead of overflowing an int.
int rounded_rank(float rating) {
    const double value = std::floor(static_cast<double>(rating) + 0.505);
    if (!(value >= kMinTourRank))
        return kMinTourRank;  // also NaN
    const double highest = std::floor(kMaxRating + 0.505);
    if (value > highest)
        return static_cast<int>(highest);
    return static_cast<int>(value);
}

}  // namespace

int tournament_rank(const player_& player, const Settings& settings) {
    if (player.games < settings.RANK_START)
        return kMinTourRank;
    return rounded_rank(player.rank);
}

int rank_from_override(float rating) {
    return rounded_rank(rating);
}

bool is_ranked(const participant_& participant, const Settings& settings) {
    return participant.rank_override >= 0.0f || participant.player->games >= settings.RANK_START;
}

}  // namespace selvano
