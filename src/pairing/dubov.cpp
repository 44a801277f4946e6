#include "pairing/dubov.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "pairing/matching.h"
#include "pairing/round_table.h"
#include "pairing/score_groups.h"

namespace selvano {
namespace {

size_t at(int i) {
    return static_cast<size_t>(i);
}

// One score group with its two orders. Members are numbered by their place in
// the group (list order).
class DubovGroup {
  public:
    explicit DubovGroup(std::vector<const participant_*> members)
        : members_(std::move(members)), size_(static_cast<int>(members_.size())), graph_(0) {
        std::vector<int> aro(at(size_));
        for (int i = 0; i < size_; ++i)
            aro[at(i)] = average_opponent_rank(*members_[at(i)]);
        const auto rank = [&](int i) { return members_[at(i)]->tour_rank; };
        // Stable sorts keep the list order among equal keys, as the stable
        // selection of the rules does.
        aro_order_ = list_order(size_);
        std::stable_sort(aro_order_.begin(), aro_order_.end(), [&](int a, int b) {
            return aro[at(a)] != aro[at(b)] ? aro[at(a)] < aro[at(b)] : rank(a) < rank(b);
        });
        rank_order_ = list_order(size_);
        std::stable_sort(rank_order_.begin(), rank_order_.end(), [&](int a, int b) {
            return rank(a) != rank(b) ? rank(a) > rank(b) : aro[at(a)] > aro[at(b)];
        });
        // A pair is judged from the history of its seeker, the one earlier in ARO order.
        graph_ = unmet_pairs(members_, aro_order_);
    }

    // The tables in the order formed, or nothing when the search of the rules
    // gives the group up (it is then enlarged).
    std::optional<std::vector<std::pair<int, int>>> pair() {
        PerfectMatcher matcher(graph_);
        if (!matcher.complete())
            return std::nullopt;
        last_ = rank_order_.back();
        std::vector<std::pair<int, int>> tables;
        for (int seeker : aro_order_) {
            if (!matcher.in_play(seeker))
                continue;
            for (int candidate : rank_order_) {
                if (candidate == seeker || !matcher.in_play(candidate) ||
                    !graph_.allowed(seeker, candidate))
                    continue;
                if (matcher.take_pair(seeker, candidate)) {
                    tables.emplace_back(seeker, candidate);
                    break;
                }
                // The search explores this candidate's subtree to its end. It gives
                // the group up there if a table with the rank list's last member in
                // the second seat is ever taken back: that table cannot be revised.
                if (candidate == last_ || last_reachable(matcher, seeker, candidate))
                    return std::nullopt;
            }
        }
        return tables;
    }

  private:
    // Whether, among the participants still free besides the seeker and the
    // rejected candidate, some Y before L in ARO order can come to seek with
    // L as his candidate: Y and L have not met, and everybody free before Y
    // can be seated without Y and L.
    bool last_reachable(const PerfectMatcher& matcher, int seeker, int rejected) const {
        const auto free = [&](int v) { return matcher.in_play(v) && v != seeker && v != rejected; };
        if (!free(last_))
            return false;
        std::vector<int> before;  // free members before Y in ARO order
        for (int y : aro_order_) {
            if (y == last_)
                return false;
            if (!free(y))
                continue;
            if (graph_.allowed(y, last_) && (before.empty() || coverable(before, free, y)))
                return true;
            before.push_back(y);
        }
        return false;
    }

    // Whether the members of `cover` can all be seated at tables of pairs
    // that have not met, inside the free members without Y and L: a perfect
    // matching once every other free member may also sit with a stand-in.
    template <typename Free>
    bool coverable(const std::vector<int>& cover, const Free& free, int y) const {
        std::vector<int> vertices(cover);
        std::vector<std::uint8_t> in_cover(at(size_), 0);
        for (int v : cover)
            in_cover[at(v)] = 1;
        std::vector<int> others;
        for (int v = 0; v < size_; ++v) {
            if (free(v) && v != y && v != last_ && in_cover[at(v)] == 0)
                others.push_back(v);
        }
        vertices.insert(vertices.end(), others.begin(), others.end());
        const int real = static_cast<int>(vertices.size());
        const int stand_ins = static_cast<int>(others.size()) + static_cast<int>(cover.size() % 2);
        PairGraph graph(real + stand_ins);
        for (int a = 0; a < real; ++a) {
            for (int b = a + 1; b < real; ++b) {
                if (graph_.allowed(vertices[at(a)], vertices[at(b)]))
                    graph.allow(a, b);
            }
        }
        const int first_other = static_cast<int>(cover.size());
        for (int d = real; d < real + stand_ins; ++d) {
            for (int o = first_other; o < real; ++o)
                graph.allow(d, o);
            for (int e = d + 1; e < real + stand_ins; ++e)
                graph.allow(d, e);
        }
        PerfectMatcher matcher(graph);
        return matcher.complete();
    }

    std::vector<const participant_*> members_;
    int size_;
    PairGraph graph_;
    std::vector<int> aro_order_;
    std::vector<int> rank_order_;
    int last_ = -1;
};

}  // namespace

int average_opponent_rank(const participant_& participant) {
    const int games = std::min(participant.games, kMaxGames);
    if (games <= 0)
        return 0;
    long long sum = 0;
    for (int g = 0; g < games; ++g)
        sum += participant.history[at(g)].opponent_rank;
    return static_cast<int>(sum * 100 / games);
}

std::optional<std::vector<int>> dubov_pairs(const PairingField& field) {
    GroupValues groups = form_score_groups(field.players, 2);
    even_out_groups(groups, 0);
    const int count = static_cast<int>(field.players.size());
    // Every pairing it finds is a pairing of the whole field: without one, it fails.
    if (!whole_field_pairable(field))
        return std::nullopt;
    std::vector<std::pair<int, int>> tables;
    int first = 0;
    while (first < count) {
        const int end = group_end(groups, first);
        DubovGroup group({field.players.begin() + first, field.players.begin() + end});
        if (auto formed = group.pair()) {
            for (const auto& [seeker, opponent] : *formed)
                tables.emplace_back(seeker + first, opponent + first);
            first = end;
            continue;
        }
        const std::optional<int> restart = enlarge_group(groups, first);
        if (!restart)
            return std::nullopt;
        first = *restart;
        tables.resize(at(first / 2));
    }
    // Tables by the better place of their two players (places are distinct,
    // so the exchange order of the rules is this sorted order).
    std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
        return std::min(a.first, a.second) < std::min(b.first, b.second);
    });
    return pair_array_of(field, tables);
}

std::vector<int> pair_dubov(const AppState& state, RandomSource& random) {
    require_no_round_open(state);
    PairingField field = pairing_field(current_tournament(state), random);
    auto pairs = dubov_pairs(field);
    if (!pairs)
        throw PairingFailure(no_pairing_without_repeats_message(), std::move(field));
    return *pairs;
}

}  // namespace selvano
