#include "setup/seeding.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace selvano {
namespace {

struct RunningBest {
    float rating = -1.0f;
    int games = -1;
    std::size_t index = 0;
    bool found = false;
};

// Whether `candidate` replaces the running best. A later participant never
// replaces an equal one, so ties keep the order of the list.
bool beats(const participant_& candidate, const RunningBest& best, int rank_start) {
    if (candidate.rank_override >= 0.0f)
        return candidate.rank_override > best.rating;
    const float r = candidate.player->rank;
    const int g = candidate.player->games;
    if (r > best.rating && g >= rank_start)
        return true;
    if (g >= rank_start && best.games < rank_start)
        return true;
    return g < rank_start && (g > best.games || (g == best.games && r > best.rating));
}

// The positions of `list` in seeding order: each pass takes the best of the
// participants left.
std::vector<std::size_t> seeding_positions(const std::vector<const participant_*>& list,
                                           const Settings& settings) {
    std::vector<std::size_t> rest(list.size());
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i] = i;
    std::vector<std::size_t> seeded;
    seeded.reserve(list.size());
    while (!rest.empty()) {
        RunningBest best;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const participant_& candidate = *list[rest[i]];
            if (!beats(candidate, best, settings.RANK_START))
                continue;
            best.index = i;
            best.found = true;
            if (candidate.rank_override >= 0.0f) {
                best.rating = candidate.rank_override;
                best.games = settings.RANK_START;
            } else {
                best.rating = candidate.player->rank;
                best.games = candidate.player->games;
            }
        }
        // Every real rating and games count beats -1; a rating that is not a
        // number beats nothing, and such a participant is then taken in list order.
        const std::size_t taken = best.found ? best.index : 0;
        seeded.push_back(rest[taken]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    return seeded;
}

}  // namespace

void seed_field(tournament_& tournament, const Settings& settings) {
    auto& active = tournament.participants;
    std::vector<const participant_*> list;
    list.reserve(active.size());
    for (const auto& participant : active)
        list.push_back(participant.get());
    std::vector<std::unique_ptr<participant_>> seeded;
    seeded.reserve(active.size());
    for (const std::size_t position : seeding_positions(list, settings))
        seeded.push_back(std::move(active[position]));
    active = std::move(seeded);
}

void seed_order(std::vector<participant_*>& list, const Settings& settings) {
    const std::vector<const participant_*> view(list.begin(), list.end());
    std::vector<participant_*> seeded;
    seeded.reserve(list.size());
    for (const std::size_t position : seeding_positions(view, settings))
        seeded.push_back(list[position]);
    list = std::move(seeded);
}

}  // namespace selvano
