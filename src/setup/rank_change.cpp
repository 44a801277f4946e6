/*
 * Builds the rating text offered when a participant's tournament rating is edited, and checks a
 * typed rating before storing it as the participant's override and rank.
 */
#include "setup/rank_change.h"

#include <optional>

#include "core/cp1250.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "setup/setup_refusal.h"
#include "setup/tournament_rank.h"

namespace selvano {

std::string rank_change_text(const participant_& participant, const Settings& settings) {
    // An unset override (-1) and an override of 0 both fall through to the register rating.
    if (participant.rank_override > 0.0f) {
        return strprintf("%3.2f", static_cast<double>(participant.rank_override));
    }
    if (participant.player->games >= settings.RANK_START) {
        return strprintf("%3.2f", static_cast<double>(participant.player->rank));
    }
    return "100.00";
}

void confirm_rank_change(participant_& participant, std::string_view typed) {
    if (typed.empty())
        throw SetupRefusal(pl("Proszę podać ranking"));
    // Letters are a slip, never a rank of 0.
    const std::optional<double> typed_rating = typed_real(typed);
    if (!typed_rating)
        throw SetupRefusal(not_a_number(pl("Ranking")));
    const double rating = *typed_rating;
    // The negated test also refuses NaN, which fails every comparison.
    if (!(rating >= kMinTourRank)) {
        throw SetupRefusal(pl("Ranking w turnieju musi wynosić co najmniej 100.00"));
    }
    if (rating > kMaxRating) {
        throw SetupRefusal(pl("Ranking w turnieju może wynosić najwyżej 9999.99"));
    }
    participant.rank_override = static_cast<float>(rating);
    // For a typed 1234.567, the rank is floor(1234.567 + 0.505) = 1235.
    participant.tour_rank = rank_from_override(participant.rank_override);
}

}  // namespace selvano
