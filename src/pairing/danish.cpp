#include "pairing/danish.h"

#include "pairing/round_table.h"

namespace selvano {

OpenRoundResult pair_danish(AppState& state, RandomSource& random,
                            const std::filesystem::path& data_dir) {
    require_no_round_open(state);
    const tournament_& tournament = current_tournament(state);
    new_round_arrays(state);
    const size_t n = state.pair_array.size();
    const bool odd = n % 2 == 1;
    const int bye = odd ? choose_bye(tournament, random) : kEmptySlot;
    size_t slot = 0;
    for (const auto& participant : tournament.participants) {
        if (odd && participant->number == bye)
            continue;
        state.pair_array[slot++] = participant->number;
    }
    if (odd)
        state.pair_array[n - 1] = bye;
    return open_round(state, random, data_dir);
}

}  // namespace selvano
