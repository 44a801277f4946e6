// The score group being paired, as the matcher's window. A group enlarged by
// the players after it keeps its matching (and what its refusals proved) and
// searches only from the newcomers; a group started again at an earlier place
// takes the tables already formed there as its matching. Nothing is rebuilt,
// and a group refused once is not searched again.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pairing/matching.h"

namespace selvano {

class GroupWindow {
  public:
    explicit GroupWindow(PerfectMatcher& matcher) : matcher_(matcher) {}

    // Whether the players at places [first, end) can all be paired. `tables`
    // holds every table formed so far, by place, two places each from place 0.
    bool pairable(int first, int end, const std::vector<std::pair<int, int>>& tables);
    // The group's matching was used up by its pairing.
    void used() { kept_ = false; }

  private:
    PerfectMatcher& matcher_;
    bool kept_ = false;
    // Groups asked afresh and refused: the walk of the enlargements comes back
    // to the same last group after every restart before it.
    std::unordered_set<std::uint64_t> refused_;
};

}  // namespace selvano
