#include "pairing/dubov.h"

#include <algorithm>
#include <set>
#include <utility>

#include "pairing/candidate_list.h"
#include "pairing/group_window.h"
#include "pairing/matching.h"
#include "pairing/round_table.h"
#include "pairing/score_groups.h"

namespace selvano {
namespace {

size_t at(int i) {
    return static_cast<size_t>(i);
}

// The two orders of the whole field, by place in the list. Both keys belong
// to the player alone and equal keys keep the list order, so the order of a
// group is the field's order with the others left out.
struct DubovOrders {
    std::vector<int> aro;         // seekers first to last
    std::vector<int> rank;        // candidates first to last
    std::vector<int> aro_place;   // each place's position in `aro`
    std::vector<int> rank_place;  // each place's position in `rank`
};

DubovOrders dubov_orders(const PairingField& field) {
    const int count = static_cast<int>(field.players.size());
    std::vector<int> aro(at(count));
    for (int i = 0; i < count; ++i)
        aro[at(i)] = average_opponent_rank(*field.players[at(i)]);
    const auto rank = [&](int i) { return field.players[at(i)]->tour_rank; };
    DubovOrders orders;
    // Stable sorts keep the list order among equal keys, as the stable
    // selection of the rules does.
    orders.aro = list_order(count);
    std::stable_sort(orders.aro.begin(), orders.aro.end(), [&](int a, int b) {
        return aro[at(a)] != aro[at(b)] ? aro[at(a)] < aro[at(b)] : rank(a) < rank(b);
    });
    orders.rank = list_order(count);
    std::stable_sort(orders.rank.begin(), orders.rank.end(), [&](int a, int b) {
        return rank(a) != rank(b) ? rank(a) > rank(b) : aro[at(a)] > aro[at(b)];
    });
    orders.aro_place.resize(at(count));
    orders.rank_place.resize(at(count));
    for (int i = 0; i < count; ++i) {
        orders.aro_place[at(orders.aro[at(i)])] = i;
        orders.rank_place[at(orders.rank[at(i)])] = i;
    }
    return orders;
}

// The search of the rules inside one score group, on a matcher that holds a
// perfect matching of the group. Members are numbered by their place in the list.
class DubovGroup {
  public:
    DubovGroup(PerfectMatcher& matcher, const DubovOrders& orders, int first, int end)
        : matcher_(matcher), orders_(orders), first_(first), end_(end) {
        last_ = first;
        for (int v = first; v < end; ++v) {
            if (orders.rank_place[at(v)] > orders.rank_place[at(last_)])
                last_ = v;
        }
    }

    // The tables in the order formed, or nothing when the search of the rules
    // gives the group up (it is then enlarged).
    std::optional<std::vector<std::pair<int, int>>> pair() {
        const PairGraph& graph = matcher_.graph();
        std::vector<std::pair<int, int>> tables;
        CandidateList open(orders_.rank, orders_.rank_place, first_, end_, matcher_);
        // Seekers in ARO order: the members' seats are taken along the way.
        const CandidateList seekers(orders_.aro, orders_.aro_place, first_, end_, matcher_);
        bool given_up = false;
        seekers.first_taken([&](int seeker) {
            if (!matcher_.in_play(seeker))
                return false;
            const int opponent = open.first_taken([&](int candidate) {
                if (candidate == seeker || !graph.allowed(seeker, candidate))
                    return false;
                if (matcher_.take_pair(seeker, candidate))
                    return true;
                // The search explores this candidate's subtree to its end. It gives
                // the group up there if a table with the rank list's last member in
                // the second seat is ever taken back: that table cannot be revised.
                given_up = candidate == last_ || last_reachable(seeker, candidate);
                return given_up;
            });
            if (opponent != -1) {
                open.seat(seeker);
                open.seat(opponent);
                tables.emplace_back(seeker, opponent);
            }
            return given_up;
        });
        if (given_up)
            return std::nullopt;
        return tables;
    }

  private:
    // Whether, among the participants still free besides the seeker and the
    // rejected candidate, some Y before L in ARO order can come to seek with
    // L as his candidate: Y and L have not met, and everybody free before Y
    // can be seated without Y and L.
    bool last_reachable(int seeker, int rejected) {
        const auto free = [&](int v) {
            return matcher_.in_play(v) && v != seeker && v != rejected;
        };
        if (!free(last_))
            return false;
        const PairGraph& graph = matcher_.graph();
        const CandidateList members(orders_.aro, orders_.aro_place, first_, end_, matcher_);
        bool anybody_before = false;
        bool reachable = false;
        members.first_taken([&](int y) {
            if (y == last_)
                return true;
            if (!free(y))
                return false;
            if (graph.allowed(y, last_) &&
                (!anybody_before || matcher_.covers({seeker, rejected, y, last_}, orders_.aro_place,
                                                    orders_.aro_place[at(y)]))) {
                reachable = true;
                return true;
            }
            anybody_before = true;
            return false;
        });
        return reachable;
    }

    PerfectMatcher& matcher_;
    const DubovOrders& orders_;
    int first_;
    int end_;
    int last_;  // the last member of the rank list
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
    const DubovOrders orders = dubov_orders(field);
    // A pair is judged from the history of its seeker, the one earlier in ARO order.
    const PairGraph graph = unmet_pairs(field.players, orders.aro);
    PerfectMatcher matcher(graph);
    GroupWindow window(matcher);
    std::vector<std::pair<int, int>> tables;
    // The search gives a group up the same way each time the walk of the
    // enlargements comes back to it.
    std::set<std::pair<int, int>> given_up;
    int first = 0;
    while (first < count) {
        const int end = group_end(groups, first);
        if (window.pairable(first, end, tables) && given_up.count({first, end}) == 0) {
            const std::vector<int> group_matching = matcher.window_mates();
            if (auto formed = DubovGroup(matcher, orders, first, end).pair()) {
                window.used();
                tables.resize(at(first / 2));
                tables.insert(tables.end(), formed->begin(), formed->end());
                first = end;
                continue;
            }
            // Given up: the enlarged group starts from the group's matching.
            matcher.restore_window(group_matching);
            given_up.emplace(first, end);
        }
        const std::optional<int> restart = enlarge_group(groups, first);
        if (!restart)
            return std::nullopt;
        first = *restart;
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
