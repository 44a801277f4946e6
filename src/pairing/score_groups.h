// Score groups of the half systems and the Dubov system. The group values
// belong to the participants to pair (the bye player is never grouped), indexed
// like the list they are cut from; along that list they never decrease, so
// every group is an unbroken run.
#pragma once

#include <optional>
#include <vector>

#include "core/records.h"

namespace selvano {

using GroupValues = std::vector<int>;

// Cuts the list into groups: a participant whose big points lie `range`
// half-points or more below the top of the current group opens the next one.
GroupValues form_score_groups(const std::vector<const participant_*>& players, int range);

// A leader alone in his group joins the second group.
void leader_to_second_group(GroupValues& groups);

// Makes every group even: rule 0 brings the best of the next group up into an
// odd group, rule 1 moves the weakest of an odd group down into the next.
void even_out_groups(GroupValues& groups, int odd_group_rule);

// The end (one past the last member) of the group that starts at `first`.
int group_end(const GroupValues& groups, int first);

// Candidate positions of a seeker in a group of `size`: the lower half from its
// top down, then the upper half from its bottom up (for 5: 2, 3, 4, 1, 0).
std::vector<int> half_candidate_order(int size);

// Takes the two participants after the group that starts at `first` into it;
// a last group gives its first two members to the group before it instead.
// Returns where the pairing starts again (the first member of the enlarged
// group), or nothing when the first group is also the last.
std::optional<int> enlarge_group(GroupValues& groups, int first);

}  // namespace selvano
