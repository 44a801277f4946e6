/*
 * Formats the pair array as numbered table lines. Slots 2t and 2t+1 are table t+1, with the short
 * names right- and left-aligned in 16 columns. An odd last slot becomes the bye line.
 */
#include "pairing/pair_list.h"

#include "core/text_format.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"

namespace selvano {

std::vector<std::string> pair_list_lines(const tournament_& tournament,
                                         const std::vector<int>& pairs,
                                         const std::vector<int>& scores) {
    const ParticipantIndex index(tournament);
    const size_t n = pairs.size();
    std::vector<std::string> lines;
    lines.reserve(n / 2 + 1);
    for (size_t t = 0; t < n / 2; ++t) {
        const size_t first = 2 * t;
        std::string line = strprintf("%zu. ", t + 1);
        line += strprintf("%16s", short_name(index.at(pairs[first])).c_str());
        line += " - ";
        line += strprintf("%-16s", short_name(index.at(pairs[first + 1])).c_str());
        // Scores show only once the second seat's score is present and not kNoScore. Scores 21 and
        // 15 add " 21 : 15 ".
        if (first + 1 < scores.size() && scores[first + 1] != kNoScore) {
            line += strprintf(" %3d : %-3d", scores[first], scores[first + 1]);
        }
        lines.push_back(std::move(line));
    }
    if (n % 2 == 1) {
        // The bye line takes the next number after the tables, so with n = 7 it is numbered
        // (7−1)/2+1 = 4, after tables 1 to 3.
        std::string line = strprintf("%zu. ", (n - 1) / 2 + 1);
        line += strprintf("%16s", short_name(index.at(pairs[n - 1])).c_str());
        line += " - PAUZA";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace selvano
