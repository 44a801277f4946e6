/*
 * Holds the proof left by a failed augmenting search and tests cheaply whether it still applies to
 * a changed set of players. holds_for refuses once any outer player is gone, then checks only
 * players added since the last accepted set against the outer bits of their graph rows.
 */
#include "pairing/barrier.h"

namespace selvano {

void Barrier::record(const std::vector<BitWord>& outer, const std::vector<BitWord>& players,
                     int latest) {
    outer_ = outer;
    players_ = players;
    latest_ = latest;
    valid_ = true;
}

bool Barrier::holds_for(const PairGraph& graph, const std::vector<BitWord>& players) {
    if (!valid_)
        return false;
    const int words = static_cast<int>(players.size());
    for (int w = 0; w < words; ++w) {
        if ((outer_[static_cast<std::size_t>(w)] & ~players[static_cast<std::size_t>(w)]) != 0)
            return false;  // an outer player left: its cluster may now pair off
    }
    for (int w = 0; w < words; ++w) {
        BitWord added =
            players[static_cast<std::size_t>(w)] & ~players_[static_cast<std::size_t>(w)];
        while (added != 0) {
            const int v = w * kBitsPerWord + __builtin_ctzll(added);
            added &= added - 1;
            const BitWord* row = graph.row(v);
            for (int o = 0; o < words; ++o) {
                if ((row[o] & outer_[static_cast<std::size_t>(o)]) != 0)
                    return false;  // a newcomer next to a cluster may join it
            }
        }
    }
    // Adopting the set means the next call checks only players added after this one.
    players_ = players;
    return true;
}

}  // namespace selvano
