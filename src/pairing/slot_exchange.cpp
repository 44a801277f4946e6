/*
 * Exchanges two slots of an open round's pair array and blanks the scores of every table touched.
 * Each slot is rendered as a text line that carries the participant's full name, found by start
 * number through a ParticipantIndex.
 */
#include "pairing/slot_exchange.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"

namespace selvano {
namespace {

// Both seats of the slot's table; the bye slot of an odd field has no partner.
void clear_table_scores(std::vector<int>& scores, int slot) {
    scores[static_cast<size_t>(slot)] = kNoScore;
    // Slots 4 and 5 are partners. In a 5-slot array slot 4 has no partner in range and is skipped.
    const int partner = slot % 2 == 0 ? slot + 1 : slot - 1;
    if (partner < static_cast<int>(scores.size()))
        scores[static_cast<size_t>(partner)] = kNoScore;
}

std::string line_of(const ParticipantIndex& index, const std::vector<int>& pairs, int i) {
    const int n = static_cast<int>(pairs.size());
    const std::string name = full_name(index.at(pairs[static_cast<size_t>(i)]));
    // Odd slots are second seats. For slot 2 the line opens with "2. ", since the table number is
    // i/2 + 1.
    if (i % 2 == 1)
        return strprintf("%13s", " ") + " - " + strprintf("%-25s", name.c_str());
    std::string line = std::to_string(i / 2 + 1) + ". " + strprintf("%20s", name.c_str()) + " - ";
    if (n % 2 == 1 && i == n - 1)
        line += "PAUZA";
    return line;
}

}  // namespace

void exchange_slots(std::vector<int>& pairs, std::vector<int>& scores, int a, int b) {
    const int n = static_cast<int>(pairs.size());
    // Every check runs before anything is changed, so a throw leaves both arrays as they were.
    if (a < 0 || b < 0 || a >= n || b >= n || scores.size() != pairs.size())
        throw Error(pl("Nie ma takiego miejsca w rozstawieniu rundy."));
    if (a == b)
        return;
    std::swap(pairs[static_cast<size_t>(a)], pairs[static_cast<size_t>(b)]);
    // For a = 0 and b = 1 both calls clear the same table twice, which gives the same result as
    // clearing it once.
    clear_table_scores(scores, a);
    clear_table_scores(scores, b);
}

std::string slot_line(const tournament_& tournament, const std::vector<int>& pairs, int i) {
    // Builds a new index on every call; slot_lines builds one index for the whole list.
    return line_of(ParticipantIndex(tournament), pairs, i);
}

std::vector<std::string> slot_lines(const tournament_& tournament, const std::vector<int>& pairs) {
    const ParticipantIndex index(tournament);
    std::vector<std::string> lines;
    lines.reserve(pairs.size());
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i)
        lines.push_back(line_of(index, pairs, i));
    return lines;
}

}  // namespace selvano
