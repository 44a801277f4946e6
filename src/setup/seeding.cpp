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

}  // namespace

void seed_field(tournament_& tournament, const Settings& settings) {
    auto& rest = tournament.participants;
    std::vector<std::unique_ptr<participant_>> seeded;
    seeded.reserve(rest.size());
    while (!rest.empty()) {
        RunningBest best;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const participant_& candidate = *rest[i];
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
        seeded.push_back(std::move(rest[taken]));
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    rest = std::move(seeded);
}

}  // namespace selvano
