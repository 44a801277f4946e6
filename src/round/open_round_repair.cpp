/*
 * Keeps the open round's arrays in step with the field. Slots 2k and 2k+1 form table k, an odd
 * length puts the bye participant in the last slot, and score_array runs parallel to pair_array.
 * check_open_round refuses arrays that do not seat the active field exactly once. The repair
 * functions rewrite both arrays in place to fit one participant more or fewer. They keep the table
 * layout intact and clear the scores of any table whose players change.
 */
#include "round/open_round_repair.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "core/cp1250.h"
#include "core/errors.h"

namespace selvano {
namespace {

[[noreturn]] void inconsistent() {
    throw Error(
        pl("Rozstawienie bieżącej rundy nie zgadza się ze składem turnieju - "
           "skład nie został zmieniony."));
}

// Turns a slot into an iterator offset for erase.
std::ptrdiff_t at(std::size_t slot) {
    return static_cast<std::ptrdiff_t>(slot);
}

}  // namespace

void check_open_round(const AppState& state) {
    if (!state.round_open)
        return;
    if (!state.current_tournament)
        inconsistent();
    const tournament_& tournament = *state.current_tournament;
    const std::vector<int>& pairs = state.pair_array;
    // Matching sizes, no duplicates and every active number seated together mean the array seats
    // exactly the active field.
    if (static_cast<int>(pairs.size()) != tournament.count() ||
        state.score_array.size() != pairs.size()) {
        inconsistent();
    }
    std::unordered_set<int> seated(pairs.begin(), pairs.end());
    if (seated.size() != pairs.size())
        inconsistent();
    for (const auto& participant : tournament.participants) {
        if (seated.count(participant->number) == 0)
            inconsistent();
    }
}

int slot_of(const std::vector<int>& pairs, int number) {
    const auto found = std::find(pairs.begin(), pairs.end(), number);
    // -1 when the number is not seated.
    return found == pairs.end() ? -1 : static_cast<int>(found - pairs.begin());
}

void repair_for_admission(std::vector<int>& pairs, std::vector<int>& scores, int newcomer) {
    // An odd field's bye participant stands in the last slot; with the
    // newcomer after him the two form the new last table.
    if (pairs.size() % 2 == 1)
        scores.back() = kNoScore;
    pairs.push_back(newcomer);
    scores.push_back(kNoScore);
}

void repair_for_withdrawal(std::vector<int>& pairs, std::vector<int>& scores, int leaver) {
    const int found = slot_of(pairs, leaver);
    if (found < 0)
        throw Error(pl("Zawodnika nie ma w rozstawieniu bieżącej rundy."));
    const auto s = static_cast<std::size_t>(found);
    const std::size_t n = pairs.size();
    // The leaver had the bye, so dropping the last slot leaves an even field with every table
    // intact.
    if (n % 2 == 1 && s == n - 1) {
        pairs.pop_back();
        scores.pop_back();
        return;
    }
    const std::size_t table_start = s - s % 2;
    const int opponent = pairs[s % 2 == 0 ? s + 1 : s - 1];
    // Odd field: the opponent and the bye participant take over the leaver's table with empty
    // scores. [1,2,3,4,5] without 2 becomes [1,5,3,4].
    if (n % 2 == 1) {
        pairs[table_start] = opponent;
        pairs[table_start + 1] = pairs[n - 1];
        scores[table_start] = kNoScore;
        scores[table_start + 1] = kNoScore;
        pairs.pop_back();
        scores.pop_back();
        return;
    }
    // Even field: the whole table is removed and the opponent is appended as the bye. [1,2,3,4]
    // without 3 becomes [1,2,4].
    pairs.erase(pairs.begin() + at(table_start), pairs.begin() + at(table_start + 2));
    scores.erase(scores.begin() + at(table_start), scores.begin() + at(table_start + 2));
    pairs.push_back(opponent);
    scores.push_back(kNoScore);
}

}  // namespace selvano
