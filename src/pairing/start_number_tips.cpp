/*
 * Builds the texts shown behind pick-list lines: start number, full name and town. Numbers go
 * through a ParticipantIndex, so withdrawn participants are found too. A number that nobody holds
 * falls back to the number alone.
 */
#include "pairing/start_number_tips.h"

#include "core/cp1250.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"

namespace selvano {
namespace {

// A number no participant holds any more shows the number alone.
std::string tip_of(const ParticipantIndex& index, int number) {
    const participant_* participant = index.find(number);
    // find is used rather than at, so a stale number never throws.
    if (participant == nullptr)
        return pl("Nr startowy ") + std::to_string(number);
    return start_number_tip(*participant);
}

}  // namespace

std::string start_number_tip(const participant_& participant) {
    return pl("Nr startowy ") + std::to_string(participant.number) + ": " + full_name(participant) +
           " (" + participant.player->town + ")";
}

std::vector<std::string> field_tips(const tournament_& tournament) {
    std::vector<std::string> tips;
    tips.reserve(tournament.participants.size());
    // Only active participants get a text; withdrawn ones are not listed.
    for (const auto& participant : tournament.participants)
        tips.push_back(start_number_tip(*participant));
    return tips;
}

std::vector<std::string> slot_tips(const tournament_& tournament, const std::vector<int>& pairs) {
    const ParticipantIndex index(tournament);
    std::vector<std::string> tips;
    tips.reserve(pairs.size());
    for (const int number : pairs)
        tips.push_back(tip_of(index, number));
    return tips;
}

std::vector<std::string> table_tips(const tournament_& tournament, const std::vector<int>& pairs) {
    const ParticipantIndex index(tournament);
    std::vector<std::string> tips;
    const size_t n = pairs.size();
    // n/2 tables plus at most one bye line.
    tips.reserve(n / 2 + 1);
    // For 5 slots this gives the tables (0,1) and (2,3) as two rows each, joined by a newline, and
    // slot 4 follows as a single row.
    for (size_t first = 0; first + 1 < n; first += 2)
        tips.push_back(tip_of(index, pairs[first]) + "\n" + tip_of(index, pairs[first + 1]));
    if (n % 2 == 1)
        tips.push_back(tip_of(index, pairs[n - 1]));
    return tips;
}

}  // namespace selvano
