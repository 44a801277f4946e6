/*
 * Builds the standings. merge_withdrawn places the withdrawn participants among the active ones by
 * big then small points, and order_by_points sorts that list stably. take_out_withdrawn then moves
 * the active list into that order and leaves the withdrawn records where they are. show_standings
 * runs these in that order and formats the lines, so it also reorders the active list.
 */
#include "round/standings.h"

#include <algorithm>
#include <unordered_map>

#include "core/text_format.h"
#include "pairing/player_names.h"

namespace selvano {
namespace {

// A tie on both big and small points is not worse either way, which gives the strict weak order
// that stable_sort needs.
bool strictly_worse(const participant_& x, const participant_& w) {
    return x.big_points < w.big_points ||
           (x.big_points == w.big_points && x.small_points < w.small_points);
}

bool better_key(const participant_* a, const participant_* b) {
    return strictly_worse(*b, *a);
}

}  // namespace

std::vector<participant_*> merge_withdrawn(const tournament_& tournament) {
    std::vector<participant_*> list;
    list.reserve(tournament.participants.size() + tournament.withdrawn.size());
    for (const auto& participant : tournament.participants)
        list.push_back(participant.get());
    for (const auto& entry : tournament.withdrawn) {
        participant_* w = entry.participant.get();
        // Each withdrawn participant goes before the first entry strictly worse than him, so after
        // all equal ones. Among active big points 6, 4, 4, one with 5 lands second and one with 4
        // lands last.
        const auto before = std::find_if(list.begin(), list.end(), [w](const participant_* x) {
            return strictly_worse(*x, *w);
        });
        list.insert(before, w);
    }
    return list;
}

void order_by_points(std::vector<participant_*>& list) {
    // A stable sort gives exactly the order of repeated selection of the
    // first greatest key.
    std::stable_sort(list.begin(), list.end(), better_key);
}

void take_out_withdrawn(tournament_& tournament, const std::vector<participant_*>& merged) {
    auto& active = tournament.participants;
    std::unordered_map<const participant_*, size_t> position;
    position.reserve(active.size());
    for (size_t i = 0; i < active.size(); ++i)
        position.emplace(active[i].get(), i);
    std::vector<std::unique_ptr<participant_>> reordered;
    reordered.reserve(active.size());
    for (const participant_* p : merged) {
        const auto found = position.find(p);
        if (found == position.end())
            continue;  // a withdrawn participant
        auto& slot = active[found->second];
        // A pointer listed twice in merged finds its slot already moved and is skipped.
        if (slot)
            reordered.push_back(std::move(slot));
    }
    // An active participant missing from `merged` is never lost: it keeps its
    // place after the others.
    for (auto& slot : active) {
        if (slot)
            reordered.push_back(std::move(slot));
    }
    active = std::move(reordered);
}

std::string standings_line(int place, const participant_& participant) {
    // Big points are counted in halves, so 7 shows as 3.5.
    return strprintf("%2d.%-25s %5d %4.1f", place, full_name(participant).c_str(),
                     participant.small_points, participant.big_points / 2.0);
}

std::vector<std::string> standings_lines(const std::vector<participant_*>& ordered) {
    std::vector<std::string> lines;
    lines.reserve(ordered.size());
    int place = 0;
    for (const participant_* p : ordered)
        lines.push_back(standings_line(++place, *p));
    return lines;
}

std::vector<std::string> show_standings(tournament_& tournament) {
    std::vector<participant_*> merged = merge_withdrawn(tournament);
    order_by_points(merged);
    std::vector<std::string> lines = standings_lines(merged);
    take_out_withdrawn(tournament, merged);
    return lines;
}

}  // namespace selvano
