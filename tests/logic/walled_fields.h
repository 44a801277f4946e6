// Fields in which the pairings without repeats have to enlarge their groups
// over and over: at the bottom of the standings a block of "walled" groups
// whose members have met everybody of the other groups of the block, so that
// a group which straddles two of them cannot be paired, while a few pairs
// across the walls are left unplayed so that a pairing may still exist.
// Above the block stand ordinary participants who have met a few neighbours.
#pragma once

#include <utility>
#include <vector>

#include "core/app_state.h"

namespace selvano::test {

struct WalledField {
    int head = 0;                    // ordinary participants above the block
    std::vector<int> walled_groups;  // sizes of the walled groups, top down
    // Pairs of the block (0-based places inside the block, in different
    // walled groups) that have not met.
    std::vector<std::pair<int, int>> unplayed_across;
    int players_per_score = 1;  // participants sharing one score (1: every score its own group)
    int head_games = 4;         // how many neighbours each head participant has met
};

// The tournament of such a field, standings order, histories symmetric. A
// participant may keep at most 250 games, so a block's members must have at
// most that many opponents outside their own walled group.
AppState walled_field_state(const WalledField& field);

// The block of the benchmarks: two walled groups of odd size (at most 249
// each) with the first and the last of the block unplayed, beneath
// `players - block` ordinary participants.
WalledField two_walled_groups(int players);
// Three walled groups (odd, odd, even) with one unplayed pair between the first two.
WalledField three_walled_groups(int players);
// Two walled groups of odd size with three unplayed pairs across.
WalledField few_unplayed_across(int players);

}  // namespace selvano::test
