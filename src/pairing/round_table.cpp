/*
 * Lookups by start number, past meetings, the bye, round guards, fresh round arrays and seat
 * order, shared by the pairing systems. find_participant scans both lists on every call.
 * ParticipantIndex builds a hash map once and answers the same way, because both put active
 * participants before withdrawn ones and keep the first match. balance_seats and the slot and tip
 * lists go through the index.
 */
#include "pairing/round_table.h"

#include <string>

#include "core/cp1250.h"
#include "core/errors.h"

namespace selvano {

participant_* find_participant(const tournament_& tournament, int number) {
    for (const auto& participant : tournament.participants) {
        if (participant->number == number)
            return participant.get();
    }
    // Withdrawn entries are reached only when no active participant matched, so a number held by
    // both resolves to the active one.
    for (const auto& entry : tournament.withdrawn) {
        if (entry.participant->number == number)
            return entry.participant.get();
    }
    return nullptr;
}

ParticipantIndex::ParticipantIndex(const tournament_& tournament) {
    // Reserving room for both lists at once means the map never rehashes while it is filled.
    by_number_.reserve(tournament.participants.size() + tournament.withdrawn.size());
    // emplace keeps the first entry of a number: active before withdrawn.
    for (const auto& participant : tournament.participants) {
        by_number_.emplace(participant->number, participant.get());
    }
    for (const auto& entry : tournament.withdrawn) {
        by_number_.emplace(entry.participant->number, entry.participant.get());
    }
}

participant_* ParticipantIndex::find(int number) const {
    const auto found = by_number_.find(number);
    return found == by_number_.end() ? nullptr : found->second;
}

participant_& ParticipantIndex::at(int number) const {
    participant_* participant = find(number);
    if (participant == nullptr) {
        throw Error(pl("W rozstawieniu jest numer ") + std::to_string(number) +
                    pl(", którego nie ma żaden uczestnik turnieju."));
    }
    return *participant;
}

bool have_met(const participant_& participant, int opponent) {
    // The bound kMaxGames keeps the loop inside the history array even when games is larger; only
    // that many booked games are searched.
    for (int g = 0; g < participant.games && g < kMaxGames; ++g) {
        if (participant.history[static_cast<size_t>(g)].opponent == opponent)
            return true;
    }
    return false;
}

int choose_bye(const tournament_& tournament, RandomSource& random) {
    if (tournament.rounds_played == 0) {
        std::vector<const participant_*> unrated;
        for (const auto& participant : tournament.participants) {
            if (participant->tour_rank == 100 && participant->big_points == 0) {
                unrated.push_back(participant.get());
            }
        }
        if (!unrated.empty()) {
            // k is used directly as an index into unrated, so below must give a value from 0 to
            // size minus 1.
            const int k = random.below(static_cast<int>(unrated.size()));
            return unrated[static_cast<size_t>(k)]->number;
        }
    }
    // For game counts 3, 4, 4 in list order, chosen moves to the second and then to the third
    // participant, who sits out.
    const participant_* chosen = nullptr;
    for (const auto& participant : tournament.participants) {
        // ">=": among equal game counts the last one in list order sits out.
        if (chosen == nullptr || participant->games >= chosen->games)
            chosen = participant.get();
    }
    // Reached only when the active list is empty, since any participant sets chosen.
    if (chosen == nullptr)
        throw Error(pl("Turniej nie ma uczestników."));
    return chosen->number;
}

void require_no_round_open(const AppState& state) {
    if (state.round_open)
        throw Error(pl("Poprzednia runda jeszcze trwa"));
}

tournament_& current_tournament(AppState& state) {
    if (!state.current_tournament)
        throw Error(pl("Nie rozpoczęto turnieju."));
    return *state.current_tournament;
}

const tournament_& current_tournament(const AppState& state) {
    if (!state.current_tournament)
        throw Error(pl("Nie rozpoczęto turnieju."));
    return *state.current_tournament;
}

void new_round_arrays(AppState& state) {
    const size_t n = static_cast<size_t>(current_tournament(state).count());
    state.pair_array.assign(n, kEmptySlot);
    state.score_array.assign(n, kNoScore);
}

void balance_seats(const tournament_& tournament, std::vector<int>& pairs, RandomSource& random) {
    const ParticipantIndex index(tournament);
    // Balance is first seats minus second seats: 3 first seats in 5 games gives 2*3-5 = 1.
    const auto balance = [](const participant_& p) { return 2 * p.first_seats - p.games; };
    // first + 1 < size stops before a lone last slot, so the bye of an odd array is never moved.
    for (size_t first = 0; first + 1 < pairs.size(); first += 2) {
        const int a = balance(index.at(pairs[first]));
        const int b = balance(index.at(pairs[first + 1]));
        // With balances 1 and -1 the pair swaps, and the player at -1 takes the first seat. The
        // coin is tossed only on a tie, so the random source is consumed once per tied table.
        const bool swap = b < a || (b == a && random.below(2) == 1);
        if (swap)
            std::swap(pairs[first], pairs[first + 1]);
    }
}

}  // namespace selvano
