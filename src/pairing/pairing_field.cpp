#include "pairing/pairing_field.h"

#include <algorithm>
#include <cstdint>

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
        if (!(odd && participant->number == field.bye))
            field.players.push_back(participant.get());
    }
    return field;
}

PairGraph unmet_pairs(const std::vector<const participant_*>& players,
                      const std::vector<int>& seekers) {
    const int n = static_cast<int>(players.size());
    PairGraph graph(n);
    int largest = 0;
    for (const participant_* p : players)
        largest = std::max(largest, p->number);
    // The seeker's past opponents marked by number: the same answer as
    // have_met, without walking the history once per pair.
    std::vector<std::uint8_t> met(static_cast<size_t>(largest) + 1, 0);
    for (size_t i = 0; i < seekers.size(); ++i) {
        const participant_& seeker = *players[static_cast<size_t>(seekers[i])];
        const int games = std::min(seeker.games, kMaxGames);
        for (int g = 0; g < games; ++g) {
            const int opponent = seeker.history[static_cast<size_t>(g)].opponent;
            if (opponent >= 0 && opponent <= largest)
                met[static_cast<size_t>(opponent)] = 1;
        }
        for (size_t j = i + 1; j < seekers.size(); ++j) {
            const int other = seekers[j];
            const int number = players[static_cast<size_t>(other)]->number;
            const bool seen =
                number >= 0 ? met[static_cast<size_t>(number)] != 0 : have_met(seeker, number);
            if (!seen)
                graph.allow(seekers[i], other);
        }
        for (int g = 0; g < games; ++g) {
            const int opponent = seeker.history[static_cast<size_t>(g)].opponent;
            if (opponent >= 0 && opponent <= largest)
                met[static_cast<size_t>(opponent)] = 0;
        }
    }
    return graph;
}

bool whole_field_pairable(const PairingField& field) {
    const std::vector<int> order = list_order(static_cast<int>(field.players.size()));
    const PairGraph graph = unmet_pairs(field.players, order);
    PerfectMatcher matcher(graph);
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
    if (field.bye != kEmptySlot)
        pairs.push_back(field.bye);
    return pairs;
}

}  // namespace selvano
