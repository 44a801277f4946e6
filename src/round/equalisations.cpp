#include "round/equalisations.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "core/token_reader.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "round/score_entry.h"

namespace selvano {
namespace {

constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();

bool fits_int(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

double read_big_value(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && is_blank(text[start]))
        ++start;
    return leading_real(text.substr(start));
}

}  // namespace

void check_equalisations_allowed(const AppState& state) {
    if (state.round_open)
        throw Error(pl("Nie można dodawać wyrównań w trakcie trwania rundy"));
}

long long equalisation_half_points(double big_points) {
    const double halves = std::floor(2.0 * big_points + 0.505);
    // Far beyond any points total: kept at the edge so that the range check refuses it.
    if (!(halves >= 2 * kIntMin))
        return static_cast<long long>(2 * kIntMin);
    if (!(halves <= 2 * kIntMax))
        return static_cast<long long>(2 * kIntMax);
    return static_cast<long long>(halves);
}

std::string equalisation_line(const participant_& participant) {
    return strprintf("%-25s %4.1f %d", full_name(participant).c_str(), participant.eq_big / 2.0,
                     participant.eq_small);
}

std::vector<std::string> equalisation_lines(const tournament_& tournament) {
    std::vector<std::string> lines;
    lines.reserve(tournament.participants.size());
    for (const auto& participant : tournament.participants)
        lines.push_back(equalisation_line(*participant));
    return lines;
}

std::vector<std::string> give_equalisation(AppState& state, int line, std::string_view big_text,
                                           std::string_view small_text) {
    check_equalisations_allowed(state);
    tournament_& tournament = current_tournament(state);
    if (line < 0 || line >= tournament.count())
        throw Error(pl("Proszę wybrać zawodnika"));
    if (big_text.empty() || small_text.empty())
        throw Error(pl("Proszę podać wartość wyrównania (duże i małe punkty)"));

    participant_& p = *tournament.participants[static_cast<size_t>(line)];
    const long long halves = equalisation_half_points(read_big_value(big_text));
    const std::int64_t small = read_score(small_text);
    if (!fits_int(p.eq_big + halves) || !fits_int(p.big_points + halves) ||
        !fits_int(p.eq_small + small) || !fits_int(p.small_points + small)) {
        throw Error(pl("Wyrównanie przekroczyłoby zakres punktów zawodnika ") + full_name(p) + ".");
    }
    p.eq_big += static_cast<int>(halves);
    p.big_points += static_cast<int>(halves);
    p.eq_small += static_cast<int>(small);
    p.small_points += static_cast<int>(small);
    return equalisation_lines(tournament);
}

}  // namespace selvano
