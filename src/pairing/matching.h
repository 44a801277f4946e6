// The matching oracle of the pairings without repeats: "can these players
// still all be paired with opponents they have not met?" answered by Edmonds'
// blossom algorithm, and the first complete pairing in a search order found by
// asking it once per tentative table instead of searching the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace selvano {

// An undirected graph on vertices 0 … n−1 kept as an adjacency matrix: the
// pairing graphs are dense (late in a tournament most pairs are still allowed).
class PairGraph {
  public:
    explicit PairGraph(int size);
    int size() const { return size_; }
    void allow(int a, int b);
    bool allowed(int a, int b) const {
        return matrix_[static_cast<size_t>(a) * static_cast<size_t>(size_) +
                       static_cast<size_t>(b)] != 0;
    }
    const std::vector<int>& neighbours(int v) const { return neighbours_[static_cast<size_t>(v)]; }

  private:
    int size_;
    std::vector<std::uint8_t> matrix_;
    std::vector<std::vector<int>> neighbours_;
};

// A perfect matching of the vertices still in play, kept up to date while
// tables are fixed one by one.
class PerfectMatcher {
  public:
    explicit PerfectMatcher(const PairGraph& graph);
    // The matcher refers to its graph: a temporary would not outlive it.
    explicit PerfectMatcher(PairGraph&&) = delete;

    // Matches every vertex in play; false when the graph has no perfect matching.
    bool complete();
    // With a perfect matching in place: fixes the table (a, b) and keeps the
    // rest perfectly matched when that is possible, else changes nothing and
    // returns false.
    bool take_pair(int a, int b);

    int mate(int v) const { return mate_[static_cast<size_t>(v)]; }
    bool in_play(int v) const { return in_play_[static_cast<size_t>(v)] != 0; }

  private:
    bool join_directly(int a, int b);
    bool augment_from(int root);
    int common_base(int a, int b);
    void mark_blossom_path(int v, int base, int child);

    const PairGraph& graph_;
    std::vector<int> mate_;
    std::vector<std::uint8_t> in_play_;
    // Search state of one augmenting-path search.
    std::vector<int> parent_;
    std::vector<int> base_;
    std::vector<std::uint8_t> in_tree_;
    std::vector<std::uint8_t> in_blossom_;
    std::vector<std::uint8_t> seen_;
    std::vector<int> queue_;
};

// The first complete pairing in the order of a depth-first search: the seeker
// is the first unpaired vertex of `seekers`, and tries the unpaired vertices of
// `candidates` in that order; an allowed pair is kept as soon as the rest can
// still be paired. Returns the tables (seeker, opponent) in the order formed,
// or nothing when the graph has no perfect matching. Both orders list every
// vertex of the graph.
std::optional<std::vector<std::pair<int, int>>> first_complete_pairing(
    const PairGraph& graph, const std::vector<int>& seekers, const std::vector<int>& candidates);

// The identity order 0 … n−1.
std::vector<int> list_order(int size);

}  // namespace selvano
