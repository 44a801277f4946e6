// The lines of the pair list on the action panel: one per table, then the bye.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

// Line t is table t (0-based); with an odd field the last line is the bye line.
// A table's line ends with its two scores once the second seat's score is in.
std::vector<std::string> pair_list_lines(const tournament_& tournament,
                                         const std::vector<int>& pairs,
                                         const std::vector<int>& scores);

}  // namespace selvano
