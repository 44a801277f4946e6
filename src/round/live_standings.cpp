/*
 * Builds the provisional standings of an open round. Each active participant gets his accepted
 * points plus the result of any score already entered at his table. Withdrawn participants appear
 * with their accepted points only. The entries are then ranked by big points and then small
 * points, and printed one line each.
 */
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/text_format.h"
#include "pairing/player_names.h"
#include "round/standings.h"

namespace selvano {
namespace {

struct LiveEntry {
    const participant_* participant;
    // 64 bits: the scores entered are taken as typed and must not overflow the sum.
    std::int64_t big;
    std::int64_t small;
    bool marked;
};

}  // namespace

std::vector<std::string> live_standings_lines(const tournament_& tournament,
                                              const std::vector<int>& pairs,
                                              const std::vector<int>& scores) {
    // Maps each seated number to its slot, so each participant's table is found without a search.
    std::unordered_map<int, size_t> slot_of;
    slot_of.reserve(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i)
        slot_of.emplace(pairs[i], i);

    std::vector<LiveEntry> entries;
    entries.reserve(tournament.withdrawn.size() + tournament.participants.size());
    for (const auto& entry : tournament.withdrawn) {
        const participant_& w = *entry.participant;
        entries.push_back({&w, w.big_points, w.small_points, false});
    }
    for (const auto& participant : tournament.participants) {
        const participant_& p = *participant;
        LiveEntry live{&p, p.big_points, p.small_points, false};
        const auto found = slot_of.find(p.number);
        if (found != slot_of.end()) {
            const size_t i = found->second;
            // The table partner's slot: slot 4 gives 5, and slot 5 gives 4.
            const size_t j = i % 2 == 0 ? i + 1 : i - 1;
            // The bye participant of an odd field sits in the last slot, so j runs past the end of
            // scores and he gets nothing added.
            if (i < scores.size() && scores[i] != kNoScore && j < scores.size()) {
                // Adds 2 half points for a win, 1 for a draw and 0 for a loss: scores 150 against
                // 120 add 2, which prints as 1.0.
                live.big += scores[i] > scores[j] ? 2 : scores[i] == scores[j] ? 1 : 0;
                live.small += scores[i];
                live.marked = true;
            }
        }
        entries.push_back(live);
    }

    // Stable: among equal keys the earlier candidate (withdrawn first) wins.
    std::stable_sort(entries.begin(), entries.end(), [](const LiveEntry& a, const LiveEntry& b) {
        // Descending by big points, and by small points when big points are equal.
        return a.big > b.big || (a.big == b.big && a.small > b.small);
    });

    std::vector<std::string> lines;
    lines.reserve(entries.size());
    int place = 0;
    for (const LiveEntry& e : entries) {
        // A trailing " +" marks a participant whose entered score is counted in this line.
        lines.push_back(strprintf("%2d.%-25s %5lld %4.1f%s", ++place,
                                  full_name(*e.participant).c_str(),
                                  static_cast<long long>(e.small), static_cast<double>(e.big) / 2.0,
                                  e.marked ? " +" : ""));
    }
    return lines;
}

}  // namespace selvano
