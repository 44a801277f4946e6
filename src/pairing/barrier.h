// Proof that a set of players cannot all be seated, kept from one question to
// the next. An augmenting-path search that fails from a free player leaves a
// tree whose outer players form odd clusters joined only through its inner
// players, one cluster more than there are inner players: whatever the
// matching, some cluster keeps a player without a partner. The proof still
// holds for another set of players as long as every outer player is still in
// it and none of the players that came in since sits next to an outer one;
// enlarging a group by players walled off from it is then answered at once.
#pragma once

#include <vector>

#include "pairing/pair_graph.h"

namespace selvano {

class Barrier {
  public:
    explicit Barrier(int words)
        : outer_(static_cast<std::size_t>(words)), players_(outer_.size()) {}

    // Keeps the outer players of a failed search and the players it ran on.
    // `latest` is the latest place (in whatever order the caller asks about)
    // of an outer player.
    void record(const std::vector<BitWord>& outer, const std::vector<BitWord>& players, int latest);
    void drop() { valid_ = false; }

    // Whether the proof also holds for `players`; if so, it is kept for them.
    bool holds_for(const PairGraph& graph, const std::vector<BitWord>& players);
    int latest() const { return latest_; }

  private:
    bool valid_ = false;
    std::vector<BitWord> outer_;
    std::vector<BitWord> players_;
    int latest_ = 0;
};

}  // namespace selvano
