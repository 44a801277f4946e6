/*
 * Pairs the field in its list order two by two, ignoring earlier meetings.
 */
#include "pairing/danish.h"

#include "pairing/pairing_field.h"
#include "pairing/round_table.h"

namespace selvano {

std::vector<int> pair_danish(const AppState& state, RandomSource& random) {
    require_no_round_open(state);
    const PairingField field = pairing_field(current_tournament(state), random);
    std::vector<std::pair<int, int>> tables;
    // Neighbours 2k and 2k+1 meet; with five players the tables are (0,1) and (2,3), and place 4
    // is in no table.
    for (int i = 0; i + 1 < static_cast<int>(field.players.size()); i += 2)
        tables.emplace_back(i, i + 1);
    return pair_array_of(field, tables);
}

}  // namespace selvano
