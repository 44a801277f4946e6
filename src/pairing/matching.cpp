#include "pairing/matching.h"

#include <numeric>

namespace selvano {
namespace {

size_t at(int v) {
    return static_cast<size_t>(v);
}

}  // namespace

PairGraph::PairGraph(int size)
    : size_(size), matrix_(at(size) * at(size), 0), neighbours_(at(size)) {}

void PairGraph::allow(int a, int b) {
    if (a == b || allowed(a, b))
        return;
    matrix_[at(a) * at(size_) + at(b)] = 1;
    matrix_[at(b) * at(size_) + at(a)] = 1;
    neighbours_[at(a)].push_back(b);
    neighbours_[at(b)].push_back(a);
}

PerfectMatcher::PerfectMatcher(const PairGraph& graph)
    : graph_(graph),
      mate_(at(graph.size()), -1),
      in_play_(at(graph.size()), 1),
      parent_(at(graph.size())),
      base_(at(graph.size())),
      in_tree_(at(graph.size())),
      in_blossom_(at(graph.size())),
      seen_(at(graph.size())) {
    queue_.reserve(at(graph.size()));
}

bool PerfectMatcher::complete() {
    // A greedy start leaves few vertices for the augmenting searches.
    for (int v = 0; v < graph_.size(); ++v) {
        if (!in_play(v) || mate_[at(v)] != -1)
            continue;
        for (int w : graph_.neighbours(v)) {
            if (in_play(w) && mate_[at(w)] == -1) {
                mate_[at(v)] = w;
                mate_[at(w)] = v;
                break;
            }
        }
    }
    // A vertex without an augmenting path now has none after later
    // augmentations either, so it stays unmatched in every maximum matching.
    for (int v = 0; v < graph_.size(); ++v) {
        if (in_play(v) && mate_[at(v)] == -1 && !augment_from(v))
            return false;
    }
    return true;
}

bool PerfectMatcher::take_pair(int a, int b) {
    if (!graph_.allowed(a, b))
        return false;
    const int mate_a = mate_[at(a)];
    const int mate_b = mate_[at(b)];
    in_play_[at(a)] = 0;
    in_play_[at(b)] = 0;
    if (mate_a == b)
        return true;  // the current partner always completes
    // The two former partners are left alone; the rest is perfectly matchable
    // exactly when an augmenting path joins them.
    mate_[at(mate_a)] = -1;
    mate_[at(mate_b)] = -1;
    if (join_directly(mate_a, mate_b) || augment_from(mate_a)) {
        mate_[at(a)] = b;
        mate_[at(b)] = a;
        return true;
    }
    in_play_[at(a)] = 1;
    in_play_[at(b)] = 1;
    mate_[at(mate_a)] = a;
    mate_[at(mate_b)] = b;
    return false;
}

// The short augmenting paths between the two free vertices, a-b and
// a-u=w-b, which settle most tentative tables of a dense graph without a
// search over the whole graph.
bool PerfectMatcher::join_directly(int a, int b) {
    if (graph_.allowed(a, b)) {
        mate_[at(a)] = b;
        mate_[at(b)] = a;
        return true;
    }
    for (int u : graph_.neighbours(a)) {
        if (!in_play(u) || mate_[at(u)] == -1)
            continue;
        const int w = mate_[at(u)];
        if (graph_.allowed(w, b)) {
            mate_[at(a)] = u;
            mate_[at(u)] = a;
            mate_[at(w)] = b;
            mate_[at(b)] = w;
            return true;
        }
    }
    return false;
}

int PerfectMatcher::common_base(int a, int b) {
    std::fill(seen_.begin(), seen_.end(), 0);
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

void PerfectMatcher::mark_blossom_path(int v, int base, int child) {
    while (base_[at(v)] != base) {
        in_blossom_[at(base_[at(v)])] = 1;
        in_blossom_[at(base_[at(mate_[at(v)])])] = 1;
        parent_[at(v)] = child;
        child = mate_[at(v)];
        v = parent_[at(mate_[at(v)])];
    }
}

// Edmonds' search for an augmenting path from one unmatched root, shrinking
// odd cycles (blossoms) into their base; augments the matching when it finds one.
bool PerfectMatcher::augment_from(int root) {
    const int n = graph_.size();
    std::fill(parent_.begin(), parent_.end(), -1);
    std::fill(in_tree_.begin(), in_tree_.end(), 0);
    std::iota(base_.begin(), base_.end(), 0);
    queue_.clear();
    in_tree_[at(root)] = 1;
    queue_.push_back(root);
    for (size_t head = 0; head < queue_.size(); ++head) {
        const int v = queue_[head];
        for (int to : graph_.neighbours(v)) {
            if (!in_play(to) || base_[at(v)] == base_[at(to)] || mate_[at(v)] == to)
                continue;
            if (to == root || (mate_[at(to)] != -1 && parent_[at(mate_[at(to)])] != -1)) {
                const int base = common_base(v, to);
                std::fill(in_blossom_.begin(), in_blossom_.end(), 0);
                mark_blossom_path(v, base, to);
                mark_blossom_path(to, base, v);
                for (int i = 0; i < n; ++i) {
                    if (in_blossom_[at(base_[at(i)])] == 0)
                        continue;
                    base_[at(i)] = base;
                    if (in_tree_[at(i)] == 0) {
                        in_tree_[at(i)] = 1;
                        queue_.push_back(i);
                    }
                }
            } else if (parent_[at(to)] == -1) {
                parent_[at(to)] = v;
                if (mate_[at(to)] == -1) {
                    for (int u = to; u != -1;) {
                        const int previous = parent_[at(u)];
                        const int next = mate_[at(previous)];
                        mate_[at(u)] = previous;
                        mate_[at(previous)] = u;
                        u = next;
                    }
                    return true;
                }
                in_tree_[at(mate_[at(to)])] = 1;
                queue_.push_back(mate_[at(to)]);
            }
        }
    }
    return false;
}

std::optional<std::vector<std::pair<int, int>>> first_complete_pairing(
    const PairGraph& graph, const std::vector<int>& seekers, const std::vector<int>& candidates) {
    PerfectMatcher matcher(graph);
    if (!matcher.complete())
        return std::nullopt;
    std::vector<std::pair<int, int>> tables;
    tables.reserve(at(graph.size()) / 2);
    for (int seeker : seekers) {
        if (!matcher.in_play(seeker))
            continue;
        for (int candidate : candidates) {
            if (candidate == seeker || !matcher.in_play(candidate))
                continue;
            if (matcher.take_pair(seeker, candidate)) {
                tables.emplace_back(seeker, candidate);
                break;
            }
        }
    }
    return tables;
}

std::vector<int> list_order(int size) {
    std::vector<int> order(at(size));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace selvano
