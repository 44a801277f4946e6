/*
 * Works on a GroupValues vector whose positions follow the list of participants to pair. Groups
 * are cut by points, then made even, and enlarged in place when a group cannot be paired inside
 * itself.
 */
#include "pairing/score_groups.h"

namespace selvano {
namespace {

// Converts an int position to a size_t index; negative values are not checked.
size_t at(int i) {
    return static_cast<size_t>(i);
}

}  // namespace

GroupValues form_score_groups(const std::vector<const participant_*>& players, int range) {
    GroupValues groups(players.size());
    if (players.empty())
        return groups;
    int top = players.front()->big_points;
    int group = 1;
    for (size_t i = 0; i < players.size(); ++i) {
        // The gap is measured from the top of the current group, not from the previous player.
        // With range 2 and points 10, 9, 8, 7 this gives 1, 1, 2, 2.
        if (top - players[i]->big_points >= range) {
            ++group;
            top = players[i]->big_points;
        }
        groups[i] = group;
    }
    return groups;
}

void leader_to_second_group(GroupValues& groups) {
    // The values never decrease, so a different second value means the leader is alone.
    if (groups.size() >= 2 && groups[1] != groups[0])
        groups[0] = groups[1];
}

void even_out_groups(GroupValues& groups, int odd_group_rule) {
    // run counts the members of the current group seen so far; 0 means the
    // previous participant was brought up, so the next one starts a new count.
    int run = 1;
    for (size_t cur = 1; cur < groups.size(); ++cur) {
        const size_t prev = cur - 1;
        // Groups 1,1,1,2,2,2 become 1,1,1,1,2,2 under rule 0, because the first of group 2 is
        // brought up and its group count restarts. Under rule 1 they become 1,1,2,2,2,2.
        if (groups[cur] == groups[prev] || run == 0) {
            ++run;
        } else if (run % 2 == 0) {
            run = 1;
        } else if (odd_group_rule == 0) {
            groups[cur] = groups[prev];
            run = 0;
        } else {
            groups[prev] = groups[cur];
            run = 2;
        }
    }
}

int group_end(const GroupValues& groups, int first) {
    int end = first;
    while (at(end) < groups.size() && groups[at(end)] == groups[at(first)])
        ++end;
    return end;
}

// For size 4, half is 2, which gives the order 2, 3, 1, 0.
std::vector<int> half_candidate_order(int size) {
    std::vector<int> order;
    order.reserve(at(size));
    const int half = size / 2;
    for (int p = half; p < size; ++p)
        order.push_back(p);
    for (int p = half - 1; p >= 0; --p)
        order.push_back(p);
    return order;
}

std::optional<int> enlarge_group(GroupValues& groups, int first) {
    const int end = group_end(groups, first);
    // Groups 1,1,2,2,3,3 with first 0 have end 2, so positions 2 and 3 join and the result is
    // 1,1,1,1,3,3.
    if (at(end) + 1 < groups.size()) {
        groups[at(end)] = groups[at(first)];
        groups[at(end) + 1] = groups[at(first)];
        return first;
    }
    if (at(end) < groups.size())  // one participant after an even group: cannot happen
        return std::nullopt;
    if (first == 0)
        return std::nullopt;
    // Walks back to the first member of the previous group. Groups 1,1,2,2 with first 2 recurse
    // with 0 and become 1,1,1,1.
    int previous_first = first - 1;
    while (previous_first > 0 && groups[at(previous_first) - 1] == groups[at(first) - 1])
        --previous_first;
    return enlarge_group(groups, previous_first);
}

}  // namespace selvano
