// The candidates of a search order that are still free, walked in that order
// without stepping over the seated ones one by one: a pairing of a group of f
// costs about f²/64 word reads for its candidate walks instead of f².
#pragma once

#include <algorithm>
#include <vector>

#include "pairing/matching.h"
#include "pairing/pair_graph.h"

namespace selvano {

class CandidateList {
  public:
    // The candidates of `order` that are in play are open.
    CandidateList(const std::vector<int>& order, const PerfectMatcher& matcher) : order_(order) {
        if (order.empty())
            return;
        const auto [low, high] = std::minmax_element(order.begin(), order.end());
        low_ = *low;
        own_places_.assign(static_cast<size_t>(*high - low_ + 1), -1);
        for (size_t i = 0; i < order.size(); ++i)
            own_places_[static_cast<size_t>(order[i] - low_)] = static_cast<int>(i);
        places_ = &own_places_;
        open_.assign(static_cast<size_t>(word_of(static_cast<int>(order.size()) - 1) + 1), 0);
        for (int v : order)
            open_if_in_play(v, matcher);
    }

    // The vertices [first, end) that are in play, in the order of the whole
    // graph `order` (`places` gives each vertex's position in it).
    CandidateList(const std::vector<int>& order, const std::vector<int>& places, int first, int end,
                  const PerfectMatcher& matcher)
        : order_(order), places_(&places) {
        open_.assign(static_cast<size_t>(word_of(static_cast<int>(order.size()) - 1) + 1), 0);
        for (int v = first; v < end; ++v)
            open_if_in_play(v, matcher);
    }

    // v is seated: no longer a candidate.
    void seat(int v) {
        const int i = place(v);
        open_[static_cast<size_t>(word_of(i))] &= ~bit_of(i);
    }

    // Offers the open candidates in order until `take` accepts one; returns it,
    // or -1 when it accepted none.
    template <typename Take>
    int first_taken(Take&& take) const {
        for (size_t w = 0; w < open_.size(); ++w) {
            BitWord bits = open_[w];
            while (bits != 0) {
                const int i = static_cast<int>(w) * kBitsPerWord + __builtin_ctzll(bits);
                bits &= bits - 1;
                const int candidate = order_[static_cast<size_t>(i)];
                if (take(candidate))
                    return candidate;
            }
        }
        return -1;
    }

  private:
    int place(int v) const { return (*places_)[static_cast<size_t>(v - low_)]; }
    void open_if_in_play(int v, const PerfectMatcher& matcher) {
        if (matcher.in_play(v))
            open_[static_cast<size_t>(word_of(place(v)))] |= bit_of(place(v));
    }

    const std::vector<int>& order_;
    const std::vector<int>* places_ = nullptr;
    int low_ = 0;
    std::vector<int> own_places_;
    std::vector<BitWord> open_;
};

}  // namespace selvano
