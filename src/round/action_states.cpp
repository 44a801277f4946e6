/*
 * Sets which action buttons are on: one set between rounds and another during a round. Every field
 * not set here stays off through the struct's defaults.
 */
#include "round/action_states.h"

#include "core/records.h"
#include "round/score_entry.h"

namespace selvano {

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
    // Acceptance needs exactly one score per participant and every table scored.
    states.round_ok = static_cast<int>(score_array.size()) == tournament.count() &&
                      all_tables_scored(score_array);
    states.round_cancel = true;
    states.hand_change = true;
    states.change_field = true;
    return states;
}

}  // namespace selvano
