// The integer tournament rank of a participant: the rating rounded half up
// (with a small bias), never below 100, and 100 for the waiting room.
#pragma once

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

inline constexpr int kMinTourRank = 100;
// Highest rating the director may type; keeps every rank and scalp far from
// the limits of an int.
inline constexpr double kMaxRating = 9999.99;
// The highest tournament rank: kMaxRating rounded as a rank.
inline constexpr int kMaxTourRank = 10000;

// Rank of a player entering the field: 100 in the waiting room (fewer than
// RANK_START games) or when the rating rounds below 100.
int tournament_rank(const player_& player, const Settings& settings);

// Rank from a typed rating (already at least 100).
int rank_from_override(float rating);

// Ranked: an override is set, or the player has left the waiting room.
bool is_ranked(const participant_& participant, const Settings& settings);

}  // namespace selvano
