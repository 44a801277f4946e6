#include "pairing/swiss.h"

#include "pairing/matching.h"
#include "pairing/pairing_field.h"
#include "pairing/round_table.h"

namespace selvano {

std::vector<int> pair_swiss(const AppState& state, RandomSource& random) {
    require_no_round_open(state);
    PairingField field = pairing_field(current_tournament(state), random);
    // Seekers and candidates both go down the list, so the depth-first search
    // stops at the lexicographically first perfect matching of the unmet pairs.
    const std::vector<int> order = list_order(static_cast<int>(field.players.size()));
    const PairGraph graph = unmet_pairs(field.players, order);
    const auto tables = first_complete_pairing(graph, order, order);
    if (!tables)
        throw PairingFailure(no_pairing_without_repeats_message(), std::move(field));
    return pair_array_of(field, *tables);
}

}  // namespace selvano
