/*
 * Prepares a pairing without repeats. pairing_field takes the bye out of an odd field and keeps
 * the rest in list order. unmet_pairs turns their histories into a PairGraph of allowed tables,
 * and PlacesByNumber maps each opponent's start number back to list places. whole_field_pairable
 * asks a PerfectMatcher for a perfect matching over that graph, and pair_array_of turns found
 * tables into start numbers with the bye last.
 */
#include "pairing/pairing_field.h"

#include <algorithm>

#include "core/cp1250.h"
#include "pairing/round_table.h"

namespace selvano {

std::string no_pairing_without_repeats_message() {
    return pl("Nie da się utworzyć rozstawienia bez powtórzeń");
}

std::string no_half_pairing_message() {
    return pl("Nie da się utworzyć rozstawienia połówkowego");
}

PairingField pairing_field(const tournament_& tournament, RandomSource& random) {
    PairingField field;
    const bool odd = tournament.count() % 2 == 1;
    if (odd)
        field.bye = choose_bye(tournament, random);
    for (const auto& participant : tournament.participants) {
        // In an even field field.bye stays kEmptySlot and every participant is kept.
        if (!(odd && participant->number == field.bye))
            field.players.push_back(participant.get());
    }
    return field;
}

namespace {

// Where each start number stands in the list; numbers outside the list, or
// shared, go the slow way through a sorted copy.
class PlacesByNumber {
  public:
    explicit PlacesByNumber(const std::vector<const participant_*>& players) {
        int largest = -1;
        bool usable = true;
        for (const participant_* p : players) {
            usable = usable && p->number >= 0;
            largest = std::max(largest, p->number);
        }
        // The direct table is used only when every number is non-negative, none repeats, and the
        // largest is at most 8n+64. For 100 players that limit is 864.
        usable = usable && largest <= 8 * static_cast<int>(players.size()) + 64;
        if (usable) {
            direct_.assign(static_cast<size_t>(largest) + 1, -1);
            for (size_t i = 0; i < players.size() && usable; ++i) {
                int& slot = direct_[static_cast<size_t>(players[i]->number)];
                // A repeated number abandons the table for the sorted copy, whose lookup visits
                // every place holding that number.
                usable = slot == -1;
                slot = static_cast<int>(i);
            }
        }
        if (!usable) {
            direct_.clear();
            for (size_t i = 0; i < players.size(); ++i)
                sorted_.emplace_back(players[i]->number, static_cast<int>(i));
            std::sort(sorted_.begin(), sorted_.end());
        }
    }

    template <typename Visit>
    void for_each_with(int number, Visit&& visit) const {
        // An empty sorted_ means the direct table is in use; a number outside it, or an unused
        // slot, visits nothing.
        if (sorted_.empty()) {
            if (number >= 0 && static_cast<size_t>(number) < direct_.size() &&
                direct_[static_cast<size_t>(number)] != -1)
                visit(direct_[static_cast<size_t>(number)]);
            return;
        }
        // Places are never negative, so the pair (number, −1) sorts just before the first entry of
        // that number.
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair{number, -1});
        for (; it != sorted_.end() && it->first == number; ++it)
            visit(it->second);
    }

  private:
    std::vector<int> direct_;
    std::vector<std::pair<int, int>> sorted_;
};

}  // namespace

PairGraph unmet_pairs(const std::vector<const participant_*>& players,
                      const std::vector<int>& seekers) {
    const int n = static_cast<int>(players.size());
    PairGraph graph(n);
    graph.allow_all();
    // A vertex absent from seekers keeps seeking place 0.
    std::vector<int> seeking_place(static_cast<size_t>(n));
    for (size_t i = 0; i < seekers.size(); ++i)
        seeking_place[static_cast<size_t>(seekers[i])] = static_cast<int>(i);
    const PlacesByNumber places(players);
    // Only the seeker's history counts: a past opponent who seeks later is
    // struck from the seeker's row and the seeker from his.
    for (int v = 0; v < n; ++v) {
        const participant_& seeker = *players[static_cast<size_t>(v)];
        // At most kMaxGames history entries are read, even when games is larger.
        const int games = std::min(seeker.games, kMaxGames);
        for (int g = 0; g < games; ++g) {
            places.for_each_with(seeker.history[static_cast<size_t>(g)].opponent, [&](int u) {
                // With seekers [2, 0, 1], vertex 2 has place 0 and vertex 0 has place 1. If 0's
                // history names 2, then 1 < 0 fails and nothing is forbidden from that side: only
                // 2's history can strike the pair.
                if (seeking_place[static_cast<size_t>(v)] < seeking_place[static_cast<size_t>(u)])
                    graph.forbid(v, u);
            });
        }
    }
    return graph;
}

bool whole_field_pairable(const PairingField& field) {
    // With the identity order, the earlier player in the list is the one whose history decides
    // each pair.
    const std::vector<int> order = list_order(static_cast<int>(field.players.size()));
    const PairGraph graph = unmet_pairs(field.players, order);
    PerfectMatcher matcher(graph);
    // A fresh matcher has the whole graph in play, so complete() answers for all players at once.
    return matcher.complete();
}

std::vector<int> pair_array_of(const PairingField& field,
                               const std::vector<std::pair<int, int>>& tables) {
    std::vector<int> pairs;
    pairs.reserve(field.players.size() + 1);
    for (const auto& [seeker, opponent] : tables) {
        pairs.push_back(field.players[static_cast<size_t>(seeker)]->number);
        pairs.push_back(field.players[static_cast<size_t>(opponent)]->number);
    }
    // Only an odd field appends the bye, so an even field yields exactly two slots per table.
    if (field.bye != kEmptySlot)
        pairs.push_back(field.bye);
    return pairs;
}

}  // namespace selvano
