#include "setup/rank_change.h"

#include <charconv>
#include <limits>

#include "core/cp1250.h"
#include "core/text_format.h"
#include "setup/setup_refusal.h"
#include "setup/tournament_rank.h"

namespace selvano {
namespace {

// The ASCII digits alone, whatever the locale's character classes say.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string rank_change_text(const participant_& participant, const Settings& settings) {
    if (participant.rank_override > 0.0f) {
        return strprintf("%3.2f", static_cast<double>(participant.rank_override));
    }
    if (participant.player->games >= settings.RANK_START) {
        return strprintf("%3.2f", static_cast<double>(participant.player->rank));
    }
    return "100.00";
}

double read_leading_real(std::string_view text) {
    // Only the numeric start is looked at: sign, digits, "." and digits.
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t begin = at;
    while (at < text.size() && is_digit(text[at]))
        ++at;
    const std::size_t integer_end = at;
    std::size_t end = at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && is_digit(text[at]))
            ++at;
        if (at > end + 1)
            end = at;  // a point without digits after it is not part of the number
    }
    double value = 0.0;
    const auto [ptr, error] =
        std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::fixed);
    if (ptr == text.data() + begin)
        return 0.0;
    if (error == std::errc::result_out_of_range) {
        // Too large, or so small that it is 0 for every purpose here.
        const std::string_view integer = text.substr(begin, integer_end - begin);
        const bool large = integer.find_first_not_of('0') != std::string_view::npos;
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

void confirm_rank_change(participant_& participant, std::string_view typed) {
    if (typed.empty())
        throw SetupRefusal(pl("Proszę podać ranking"));
    const double rating = read_leading_real(typed);
    if (!(rating >= kMinTourRank)) {
        throw SetupRefusal(pl("Ranking w turnieju musi wynosić co najmniej 100.00"));
    }
    if (rating > kMaxRating) {
        throw SetupRefusal(pl("Ranking w turnieju może wynosić najwyżej 9999.99"));
    }
    participant.rank_override = static_cast<float>(rating);
    participant.tour_rank = rank_from_override(participant.rank_override);
}

}  // namespace selvano
