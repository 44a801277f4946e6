// The standings: every participant of the tournament, the withdrawn ones
// included, ordered by big points and then small points. The accepted
// standings reorder the active list for the next pairing; the live standings
// add the scores entered in the open round and change nothing.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

// The active list with every withdrawn participant inserted, in withdrawal
// order, before the first participant with a strictly smaller key (big points,
// then small points); after all others when there is none.
std::vector<participant_*> merge_withdrawn(const tournament_& tournament);

// Larger key first; equal keys keep their order (the list order before the
// sort is the tie-break).
void order_by_points(std::vector<participant_*>& list);

// Makes the active list follow `merged` with the withdrawn participants left
// out; the withdrawn list is not changed.
void take_out_withdrawn(tournament_& tournament, const std::vector<participant_*>& merged);

// "%2d.%-25s %5d %4.1f" with the place, the full name, small points and big points.
std::string standings_line(int place, const participant_& participant);
std::vector<std::string> standings_lines(const std::vector<participant_*>& ordered);

// Merge, order, the lines of the standings list, take out: the active list is
// left in standings order.
std::vector<std::string> show_standings(tournament_& tournament);

// The standings with the scores of the open round entered so far; a
// participant whose game is scored is marked with " +". The withdrawn come
// first among equal keys.
std::vector<std::string> live_standings_lines(const tournament_& tournament,
                                              const std::vector<int>& pairs,
                                              const std::vector<int>& scores);

}  // namespace selvano
