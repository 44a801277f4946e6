#include "pairing/pair_graph.h"

namespace selvano {

PairGraph::PairGraph(int size)
    : size_(size),
      words_((size + kBitsPerWord - 1) / kBitsPerWord),
      bits_(static_cast<size_t>(size) * static_cast<size_t>(words_), 0) {}

void PairGraph::allow(int a, int b) {
    if (a == b)
        return;
    row(a)[word_of(b)] |= bit_of(b);
    row(b)[word_of(a)] |= bit_of(a);
}

void PairGraph::forbid(int a, int b) {
    row(a)[word_of(b)] &= ~bit_of(b);
    row(b)[word_of(a)] &= ~bit_of(a);
}

void PairGraph::allow_all() {
    for (int v = 0; v < size_; ++v) {
        BitWord* bits = row(v);
        for (int w = 0; w < words_; ++w)
            bits[w] = ~BitWord{0};
        if (size_ % kBitsPerWord != 0)
            bits[words_ - 1] = (BitWord{1} << (size_ % kBitsPerWord)) - 1;
        bits[word_of(v)] &= ~bit_of(v);
    }
}

}  // namespace selvano
