/*
 * Builds and edits the bit rows of PairGraph. allow and forbid both change a's bit in b's row and
 * b's bit in a's row together, so allowed(a, b) always agrees with allowed(b, a).
 */
#include "pairing/pair_graph.h"

namespace selvano {

PairGraph::PairGraph(int size)
    : size_(size),
      words_((size + kBitsPerWord - 1) / kBitsPerWord),
      bits_(static_cast<size_t>(size) * static_cast<size_t>(words_), 0) {}

void PairGraph::allow(int a, int b) {
    // A vertex is never allowed to meet itself.
    if (a == b)
        return;
    row(a)[word_of(b)] |= bit_of(b);
    row(b)[word_of(a)] |= bit_of(a);
}

void PairGraph::forbid(int a, int b) {
    row(a)[word_of(b)] &= ~bit_of(b);
    row(b)[word_of(a)] &= ~bit_of(a);
}

void PairGraph::allow_within(int first, int end) {
    if (first >= end)
        return;
    const int first_word = word_of(first);
    const int last_word = word_of(end - 1);
    for (int v = first; v < end; ++v) {
        BitWord* bits = row(v);
        for (int w = first_word; w <= last_word; ++w) {
            // Only the bits of [first, end) are set in each word. With first 70 and end 130, word
            // 1 keeps bits 6 and up, and word 2 keeps bits 0 and 1.
            BitWord mask = ~BitWord{0};
            if (w == first_word)
                mask &= ~BitWord{0} << (first % kBitsPerWord);
            if (w == last_word && end % kBitsPerWord != 0)
                mask &= (BitWord{1} << (end % kBitsPerWord)) - 1;
            bits[w] |= mask;
        }
        // The vertex's own bit, set by the mask, is cleared again.
        bits[word_of(v)] &= ~bit_of(v);
    }
}

}  // namespace selvano
