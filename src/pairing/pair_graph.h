// The graph of the pairs that may still meet, held as one row of bits per
// vertex: sized once per pairing (a field of 2,000 takes half a megabyte) and
// read a machine word at a time by the matching searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace selvano {

using BitWord = std::uint64_t;
inline constexpr int kBitsPerWord = 64;

inline int word_of(int v) {
    return v / kBitsPerWord;
}
inline BitWord bit_of(int v) {
    return BitWord{1} << (v % kBitsPerWord);
}

// Calls visit(v) for every vertex whose bit is set in a[w] & b[w] for the
// words w in [first_word, end_word).
template <typename Visit>
void for_each_common(const BitWord* a, const BitWord* b, int first_word, int end_word,
                     Visit&& visit) {
    for (int w = first_word; w < end_word; ++w) {
        BitWord bits = a[w] & b[w];
        while (bits != 0) {
            const int v = w * kBitsPerWord + __builtin_ctzll(bits);
            bits &= bits - 1;
            visit(v);
        }
    }
}

class PairGraph {
  public:
    explicit PairGraph(int size);
    int size() const { return size_; }
    // Words per row; vertex sets over this graph use as many.
    int words() const { return words_; }
    void allow(int a, int b);
    void forbid(int a, int b);
    // Every pair of two different vertices allowed.
    void allow_all() { allow_within(0, size_); }
    // Every pair of two different vertices of [first, end) allowed.
    void allow_within(int first, int end);
    bool allowed(int a, int b) const { return (row(a)[word_of(b)] & bit_of(b)) != 0; }
    const BitWord* row(int v) const {
        return bits_.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(words_);
    }

  private:
    BitWord* row(int v) {
        return bits_.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(words_);
    }

    int size_;
    int words_;
    std::vector<BitWord> bits_;
};

}  // namespace selvano
