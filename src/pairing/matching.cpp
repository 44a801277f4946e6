/*
 * Keeps a perfect matching of the players in play inside a window of places and answers whether it
 * survives a change: widening the window, fixing one table, or setting a few players aside. Each
 * question runs Edmonds augmenting-path searches over the PairGraph's bit rows, masked by
 * in_play_. A failed search leaves its outer vertices, which record_barrier stores in one of three
 * Barriers so that a later question the proof still covers is refused without searching. take_pair
 * relies on a and b having partners, as they do after complete returns true.
 */
#include "pairing/matching.h"

#include <algorithm>
#include <numeric>

#include "pairing/candidate_list.h"

namespace selvano {
namespace {

size_t at(int v) {
    return static_cast<size_t>(v);
}

}  // namespace

// Every vertex starts unmatched and as its own blossom base; the queue is reserved once for the
// largest tree, and the window opens on the whole graph.
PerfectMatcher::PerfectMatcher(const PairGraph& graph)
    : graph_(&graph),
      mate_(at(graph.size()), -1),
      in_play_(at(graph.words()), 0),
      group_barrier_(graph.words()),
      pair_barrier_(graph.words()),
      cover_barrier_(graph.words()),
      parent_(at(graph.size()), -1),
      base_(at(graph.size())),
      in_tree_(at(graph.size())),
      in_blossom_(at(graph.size())),
      seen_(at(graph.size())),
      scratch_bits_(at(graph.words())) {
    std::iota(base_.begin(), base_.end(), 0);
    queue_.reserve(at(graph.size()));
    set_window(0, graph.size());
}

// Clears the in-play mask and the mates of the old window, then opens the new one empty so that
// extend_window adds each of its vertices in play, unmatched and pending.
void PerfectMatcher::set_window(int first, int end) {
    std::fill(in_play_.begin(), in_play_.end(), 0);
    std::fill(mate_.begin() + first_, mate_.begin() + end_, -1);
    first_ = first;
    end_ = first;
    pending_.clear();
    extend_window(end);
}

// Only places at or after the current end are added; a smaller end leaves the window unchanged.
// Newcomers go to pending, so complete searches from them and not from the group already matched.
void PerfectMatcher::extend_window(int end) {
    for (int v = end_; v < end; ++v) {
        put_in_play(v);
        mate_[at(v)] = -1;
        pending_.push_back(v);
    }
    end_ = std::max(end_, end);
}

// Writes both sides of the pair without looking at the graph or at former partners, whose mates
// the caller must already have rewritten.
void PerfectMatcher::seed(int a, int b) {
    mate_[at(a)] = b;
    mate_[at(b)] = a;
}

bool PerfectMatcher::complete() {
    if (pending_.empty())
        return true;  // every vertex in play is matched
    // Players walled off from the group's unpaired cluster change nothing.
    if (group_barrier_.holds_for(*graph_, in_play_))
        return false;
    // A greedy start leaves few vertices for the augmenting searches.
    std::fill(scratch_bits_.begin(), scratch_bits_.end(), 0);
    // Only pending vertices still in play and unmatched are marked, so the greedy step pairs
    // newcomers among themselves and never breaks a table the matching already holds.
    for (int v : pending_) {
        if (in_play(v) && mate_[at(v)] == -1)
            scratch_bits_[at(word_of(v))] |= bit_of(v);
    }
    // A vertex whose bit was cleared was already taken as an earlier vertex's greedy partner and
    // is skipped.
    for (int v : pending_) {
        if ((scratch_bits_[at(word_of(v))] & bit_of(v)) != 0)
            match_greedily(v);
    }
    // A vertex without an augmenting path now has none after later
    // augmentations either, so it stays unmatched in every maximum matching.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const int v = pending_[i];
        if (!in_play(v) || mate_[at(v)] != -1)
            continue;
        if (!augment_from(v)) {
            // The outer vertices of the failed tree become the group barrier tested at the top of
            // the next call.
            record_barrier(group_barrier_, 0);
            // The failed vertex and those after it stay pending, so the next call, after
            // extend_window, resumes its searches there.
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(i));
            return false;
        }
    }
    pending_.clear();
    return true;
}

// On success a and b stay out of play and the rest keep a perfect matching; on refusal the
// matching and the mask are as before.
bool PerfectMatcher::take_pair(int a, int b) {
    if (!graph_->allowed(a, b))
        return false;
    const int mate_a = mate_[at(a)];
    const int mate_b = mate_[at(b)];
    take_out_of_play(a);
    take_out_of_play(b);
    if (mate_a == b)
        return true;  // the current partner always completes
    // A pair barrier that still holds proves the same search would fail, so the pair is refused
    // without one.
    if (!pair_barrier_.holds_for(*graph_, in_play_)) {
        // The two former partners are left alone; the rest is perfectly
        // matchable exactly when an augmenting path joins them.
        mate_[at(mate_a)] = -1;
        mate_[at(mate_b)] = -1;
        // Example: with tables a-x and b-y, asking a-b frees x and y; if x and y have not met,
        // join_directly seeds x-y. Otherwise the full search from mate_a runs, and it can only end
        // at mate_b, the one other free vertex in play.
        if (join_directly(mate_a, mate_b) || augment_from(mate_a)) {
            mate_[at(a)] = b;
            mate_[at(b)] = a;
            return true;
        }
        record_barrier(pair_barrier_, 0);
        // A failed search leaves mates untouched, so writing back the two former tables restores
        // the matching exactly.
        mate_[at(mate_a)] = a;
        mate_[at(mate_b)] = b;
    }
    put_in_play(a);
    put_in_play(b);
    return false;
}

// Whether, with `out` set aside, every player in play placed before `limit` by `places` can still
// be matched, players at `limit` or later being allowed to stay without a partner; the matching
// and mask are unchanged afterwards.
bool PerfectMatcher::covers(std::initializer_list<int> out, const std::vector<int>& places,
                            int limit) {
    int taken[4];
    int taken_count = 0;
    for (int v : out) {
        // At most four are set aside, and ones already out of play are skipped, so only players
        // actually removed are put back below.
        if (in_play(v) && taken_count < 4) {
            take_out_of_play(v);
            taken[taken_count++] = v;
        }
    }
    // What an earlier refusal proved settles most covers before the matching
    // is even touched.
    bool covered =
        !(cover_barrier_.latest() < limit && cover_barrier_.holds_for(*graph_, in_play_));
    if (covered) {
        // The trial augmentations below rewrite the matching, so it is saved and copied back; only
        // the answer is kept.
        saved_mates_.assign(mate_.begin() + first_, mate_.begin() + end_);
        int freed[4];
        int freed_count = 0;
        // Each removed player's partner, if still in play, must find a new partner; a partner that
        // is itself removed needs none.
        for (int i = 0; i < taken_count; ++i) {
            const int partner = mate_[at(taken[i])];
            mate_[at(taken[i])] = -1;
            if (partner != -1 && in_play(partner)) {
                mate_[at(partner)] = -1;
                freed[freed_count++] = partner;
            }
        }
        // A vertex that needs no partner may give its partner away: the search
        // ends at any outer vertex placed at the limit or later.
        cover_places_ = &places;
        cover_limit_ = limit;
        for (int i = 0; i < freed_count && covered; ++i) {
            const int v = freed[i];
            // Example: if s was matched to p and r to q, the search from p may end at q, which is
            // then skipped as already matched.
            if (mate_[at(v)] == -1 && places[at(v)] < limit && !augment_from(v)) {
                // The latest outer place is stored so the test above reuses this barrier only for
                // limits past all of them.
                int latest = 0;
                for (int u = first_; u < end_; ++u) {
                    if (in_tree_[at(u)] != 0)
                        latest = std::max(latest, places[at(u)]);
                }
                record_barrier(cover_barrier_, latest);
                covered = false;
            }
        }
        cover_places_ = nullptr;
        std::copy(saved_mates_.begin(), saved_mates_.end(), mate_.begin() + first_);
    }
    for (int i = 0; i < taken_count; ++i)
        put_in_play(taken[i]);
    return covered;
}

std::vector<int> PerfectMatcher::window_mates() const {
    return {mate_.begin() + first_, mate_.begin() + end_};
}

// Every window vertex goes back in play whatever was seated since, and those unmatched in `mates`
// become pending for the next complete.
void PerfectMatcher::restore_window(const std::vector<int>& mates) {
    std::fill(in_play_.begin(), in_play_.end(), 0);
    for (int v = first_; v < end_; ++v)
        put_in_play(v);
    std::copy(mates.begin(), mates.end(), mate_.begin() + first_);
    pending_.clear();
    for (int v = first_; v < end_; ++v) {
        if (mate_[at(v)] == -1)
            pending_.push_back(v);
    }
}

// Matches v with an unmatched neighbour, if any; scratch_bits_ marks the
// unmatched vertices in play.
bool PerfectMatcher::match_greedily(int v) {
    // v leaves the marks first so it is not offered as a partner to itself or to vertices matched
    // after it.
    scratch_bits_[at(word_of(v))] &= ~bit_of(v);
    const BitWord* row = graph_->row(v);
    const int end_word = word_of(end_ - 1) + 1;
    // Only words overlapping the window are read; the marks cover window vertices only, so places
    // outside it that share a word add nothing, and the lowest-placed neighbour wins.
    for (int w = word_of(first_); w < end_word; ++w) {
        const BitWord bits = row[w] & scratch_bits_[at(w)];
        if (bits != 0) {
            const int u = w * kBitsPerWord + __builtin_ctzll(bits);
            scratch_bits_[at(w)] &= ~bit_of(u);
            seed(u, v);
            return true;
        }
    }
    return false;
}

// The short augmenting paths between the two free vertices, a-b and
// a-u=w-b, which settle most tentative tables of a dense graph without a
// search over the whole group.
bool PerfectMatcher::join_directly(int a, int b) {
    if (graph_->allowed(a, b)) {
        seed(a, b);
        return true;
    }
    const BitWord* row = graph_->row(a);
    const int end_word = word_of(end_ - 1) + 1;
    for (int w = word_of(first_); w < end_word; ++w) {
        BitWord bits = row[w] & in_play_[at(w)];
        while (bits != 0) {
            const int u = w * kBitsPerWord + __builtin_ctzll(bits);
            bits &= bits - 1;
            const int partner = mate_[at(u)];
            // b itself is free and has no partner, so it is passed over; the first u in place
            // order wins.
            if (partner != -1 && graph_->allowed(partner, b)) {
                seed(a, u);
                seed(partner, b);
                return true;
            }
        }
    }
    return false;
}

// The first loop marks every base from a up to the root, found as the unmatched base; the second
// climbs from b to the first marked one. Each step moves through mate then parent, two tree
// levels.
int PerfectMatcher::common_base(int a, int b) {
    std::fill(seen_.begin() + first_, seen_.begin() + end_, 0);
    for (;;) {
        a = base_[at(a)];
        seen_[at(a)] = 1;
        if (mate_[at(a)] == -1)
            break;
        a = parent_[at(mate_[at(a)])];
    }
    for (;;) {
        b = base_[at(b)];
        if (seen_[at(b)] != 0)
            return b;
        b = parent_[at(mate_[at(b)])];
    }
}

// Marks the bases of v and its mate as part of the blossom and points each parent across the
// closing edge, so flip_path can leave the blossom by either side.
void PerfectMatcher::mark_blossom_path(int v, int base, int child) {
    while (base_[at(v)] != base) {
        in_blossom_[at(base_[at(v)])] = 1;
        in_blossom_[at(base_[at(mate_[at(v)])])] = 1;
        parent_[at(v)] = child;
        child = mate_[at(v)];
        v = parent_[at(mate_[at(v)])];
    }
}

// Turns the alternating path that ends at the free vertex `end` (its parent
// set) into matched pairs back to the root.
void PerfectMatcher::flip_path(int end) {
    // next is read before seed rewrites previous's mate. Example: root r, x=y, free end e with
    // parent y: pairs e-y, then x-r, and stops at r's old mate -1.
    for (int u = end; u != -1;) {
        const int previous = parent_[at(u)];
        const int next = mate_[at(previous)];
        seed(u, previous);
        u = next;
    }
}

bool PerfectMatcher::augment_from(int root) {
    return search_from(root);
}

// Edmonds' search for an augmenting path from one unmatched root, shrinking
// odd cycles (blossoms) into their base; augments the matching when it finds
// one. When it fails, in_tree_ marks the outer vertices of its tree.
bool PerfectMatcher::search_from(int root) {
    // State is reset only inside the window, which is all the in-play mask lets the search reach.
    std::fill(parent_.begin() + first_, parent_.begin() + end_, -1);
    std::fill(in_tree_.begin() + first_, in_tree_.begin() + end_, 0);
    std::iota(base_.begin() + first_, base_.begin() + end_, first_);
    queue_.clear();
    in_tree_[at(root)] = 1;
    queue_.push_back(root);
    const int first_word = word_of(first_);
    const int end_word = word_of(end_ - 1) + 1;
    for (size_t head = 0; head < queue_.size(); ++head) {
        const int v = queue_[head];
        // Only while covers runs; the root is never given up this way, since covers starts only
        // from roots placed before the limit.
        if (cover_places_ != nullptr && v != root && (*cover_places_)[at(v)] >= cover_limit_) {
            // v needs no partner: it gives its partner to the path instead.
            const int next = mate_[at(v)];
            mate_[at(v)] = -1;
            if (next != -1)
                flip_path(next);
            return true;
        }
        const BitWord* row = graph_->row(v);
        for (int w = first_word; w < end_word; ++w) {
            BitWord bits = row[w] & in_play_[at(w)];
            while (bits != 0) {
                const int to = w * kBitsPerWord + __builtin_ctzll(bits);
                bits &= bits - 1;
                // An edge inside one blossom or v's own matched edge leads nowhere new.
                if (base_[at(v)] == base_[at(to)] || mate_[at(v)] == to)
                    continue;
                // to is outer when it is the root or its mate has a parent; an edge between two
                // outer vertices closes an odd cycle, shrunk into its common base.
                if (to == root || (mate_[at(to)] != -1 && parent_[at(mate_[at(to)])] != -1)) {
                    const int base = common_base(v, to);
                    std::fill(in_blossom_.begin() + first_, in_blossom_.begin() + end_, 0);
                    mark_blossom_path(v, base, to);
                    mark_blossom_path(to, base, v);
                    // Every vertex whose base lies in the blossom takes the new base, and those
                    // not yet outer become outer and are searched from.
                    for (int i = first_; i < end_; ++i) {
                        if (in_blossom_[at(base_[at(i)])] == 0)
                            continue;
                        base_[at(i)] = base;
                        if (in_tree_[at(i)] == 0) {
                            in_tree_[at(i)] = 1;
                            queue_.push_back(i);
                        }
                    }
                } else if (parent_[at(to)] == -1) {
                    // An unvisited vertex becomes inner with v as parent; if free, the path to it
                    // augments the matching, otherwise its mate becomes outer.
                    parent_[at(to)] = v;
                    if (mate_[at(to)] == -1) {
                        flip_path(to);
                        return true;
                    }
                    in_tree_[at(mate_[at(to)])] = 1;
                    queue_.push_back(mate_[at(to)]);
                }
            }
        }
    }
    // Failure leaves mates untouched and in_tree_ marking the outer vertices that record_barrier
    // reads.
    return false;
}

// Must follow the failed search before the mask changes: the outer set comes from its in_tree_,
// the players from the current in_play_.
void PerfectMatcher::record_barrier(Barrier& barrier, int latest) {
    std::fill(scratch_bits_.begin(), scratch_bits_.end(), 0);
    for (int v = first_; v < end_; ++v) {
        if (in_tree_[at(v)] != 0)
            scratch_bits_[at(word_of(v))] |= bit_of(v);
    }
    barrier.record(scratch_bits_, in_play_, latest);
}

// Seekers take, in turn, the first candidate whose table leaves the rest perfectly matchable.
// Since take_pair accepts a seeker's current partner, every seeker still in play gets a table when
// candidates lists all players; seekers already seated as opponents are skipped.
std::optional<std::vector<std::pair<int, int>>> first_complete_pairing(
    PerfectMatcher& matcher, const std::vector<int>& seekers, const std::vector<int>& candidates) {
    if (!matcher.complete())
        return std::nullopt;
    std::vector<std::pair<int, int>> tables;
    tables.reserve(seekers.size() / 2);
    CandidateList open(candidates, matcher);
    for (int seeker : seekers) {
        if (!matcher.in_play(seeker))
            continue;
        const int opponent = open.first_taken([&](int candidate) {
            return candidate != seeker && matcher.take_pair(seeker, candidate);
        });
        if (opponent != -1) {
            open.seat(seeker);
            open.seat(opponent);
            tables.emplace_back(seeker, opponent);
        }
    }
    return tables;
}

std::optional<std::vector<std::pair<int, int>>> first_complete_pairing(
    const PairGraph& graph, const std::vector<int>& seekers, const std::vector<int>& candidates) {
    // A fresh matcher's window is the whole graph.
    PerfectMatcher matcher(graph);
    return first_complete_pairing(matcher, seekers, candidates);
}

// Size 3 gives {0, 1, 2}, the search order by place.
std::vector<int> list_order(int size) {
    std::vector<int> order(at(size));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace selvano
