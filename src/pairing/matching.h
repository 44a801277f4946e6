// The matching oracle of the pairings without repeats: "can these players
// still all be paired with opponents they have not met?" answered by Edmonds'
// blossom algorithm, and the first complete pairing in a search order found by
// asking it once per tentative table instead of searching the tree.
//
// One matcher serves a whole pairing: its graph and its arrays are sized once,
// it works on a window of consecutive vertices (a score group), and a group
// that is enlarged keeps its matching and only searches from the players who
// joined it. Refusals leave behind a barrier (see barrier.h) that answers the
// next similar question without a search.
#pragma once

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "pairing/barrier.h"
#include "pairing/pair_graph.h"

namespace selvano {

class PerfectMatcher {
  public:
    // Every vertex of the graph in play, nobody matched.
    explicit PerfectMatcher(const PairGraph& graph);
    // The matcher refers to its graph: a temporary would not outlive it.
    explicit PerfectMatcher(PairGraph&&) = delete;

    // Only the vertices [first, end) in play, nobody matched.
    void set_window(int first, int end);
    // The vertices [end of the window, end) join it unmatched.
    void extend_window(int end);
    int window_first() const { return first_; }
    int window_end() const { return end_; }
    // Matches two vertices in play (a table known to be allowed).
    void seed(int a, int b);

    // Matches every vertex in play; false when that is impossible.
    bool complete();
    // With a perfect matching in place: fixes the table (a, b) and keeps the
    // rest perfectly matched when that is possible, else changes nothing and
    // returns false.
    bool take_pair(int a, int b);

    // With a perfect matching in place: whether the vertices in play other
    // than `out` can be matched among themselves so that every one whose
    // place in `places` is below `limit` has a partner. Changes nothing.
    bool covers(std::initializer_list<int> out, const std::vector<int>& places, int limit);

    int mate(int v) const { return mate_[static_cast<size_t>(v)]; }
    bool in_play(int v) const {
        return (in_play_[static_cast<size_t>(word_of(v))] & bit_of(v)) != 0;
    }
    const PairGraph& graph() const { return *graph_; }

    // The partners of the window's vertices, to be put back after a pairing
    // of the group that was given up.
    std::vector<int> window_mates() const;
    void restore_window(const std::vector<int>& mates);

  private:
    void put_in_play(int v) { in_play_[static_cast<size_t>(word_of(v))] |= bit_of(v); }
    void take_out_of_play(int v) { in_play_[static_cast<size_t>(word_of(v))] &= ~bit_of(v); }
    bool match_greedily(int v);
    bool join_directly(int a, int b);
    bool augment_from(int root);
    bool search_from(int root);
    int common_base(int a, int b);
    void mark_blossom_path(int v, int base, int child);
    void flip_path(int end);
    void record_barrier(Barrier& barrier, int latest);

    const PairGraph* graph_;
    int first_ = 0;
    int end_ = 0;
    std::vector<int> mate_;
    std::vector<BitWord> in_play_;
    // Every unmatched vertex in play is here (with some matched ones): the
    // next complete() starts from them.
    std::vector<int> pending_;
    // Proofs left by refusals: of a group, of a tentative table, of a cover.
    Barrier group_barrier_;
    Barrier pair_barrier_;
    Barrier cover_barrier_;
    // While covers() searches: the places, and the limit from which an outer
    // vertex may give up its partner (it needs none).
    const std::vector<int>* cover_places_ = nullptr;
    int cover_limit_ = 0;
    // Search state of one augmenting-path search, valid inside the window.
    std::vector<int> parent_;
    std::vector<int> base_;
    std::vector<std::uint8_t> in_tree_;
    std::vector<std::uint8_t> in_blossom_;
    std::vector<std::uint8_t> seen_;
    std::vector<int> queue_;
    std::vector<BitWord> scratch_bits_;
    std::vector<int> saved_mates_;
};

// The first complete pairing in the order of a depth-first search: the seeker
// is the first unpaired vertex of `seekers`, and tries the unpaired vertices of
// `candidates` in that order; an allowed pair is kept as soon as the rest can
// still be paired. Returns the tables (seeker, opponent) in the order formed,
// or nothing when the vertices in play have no perfect matching. Both orders
// list every vertex in play.
std::optional<std::vector<std::pair<int, int>>> first_complete_pairing(
    PerfectMatcher& matcher, const std::vector<int>& seekers, const std::vector<int>& candidates);
// The same over the whole graph.
std::optional<std::vector<std::pair<int, int>>> first_complete_pairing(
    const PairGraph& graph, const std::vector<int>& seekers, const std::vector<int>& candidates);

// The identity order 0 … n−1.
std::vector<int> list_order(int size);

}  // namespace selvano
