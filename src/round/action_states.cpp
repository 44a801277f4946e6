#include "round/action_states.h"

#include <cstddef>

#include "core/records.h"

namespace selvano {

bool all_tables_scored(const std::vector<int>& score_array, int count) {
    const int scored_slots = count - count % 2;
    for (int slot = 0; slot < scored_slots; ++slot) {
        if (static_cast<std::size_t>(slot) >= score_array.size())
            return false;
        if (score_array[static_cast<std::size_t>(slot)] == kNoScore)
            return false;
    }
    return true;
}

ActionButtonStates no_round_state(const tournament_& tournament) {
    ActionButtonStates states;
    states.new_round = true;
    states.round_repair = tournament.rounds_played >= 1;
    states.equal = true;
    states.change_field = true;
    states.end_no_ranking = true;
    states.end_ranking = true;
    return states;
}

ActionButtonStates round_state(const tournament_& tournament, const std::vector<int>& score_array) {
    ActionButtonStates states;
    states.score = true;
    states.round_ok = all_tables_scored(score_array, tournament.count());
    states.round_cancel = true;
    states.hand_change = true;
    states.change_field = true;
    return states;
}

}  // namespace selvano
