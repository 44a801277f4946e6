/*
 * Applies and lists equalisations given by the director between rounds. give_equalisation refuses
 * while a round is open, then checks the selection and both edits, and reads the big value as half
 * points and the small one as a whole number through round/equalisation_value.h. Before it touches
 * the participant, it checks every total it will write in 64 bits, so a refusal changes nothing.
 * pending_equalisation derives the amount the next game will carry by taking the deltas already
 * booked in games off the running totals. The returned lines come from equalisation_lines, which
 * covers the active list only.
 */
#include "round/equalisations.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "round/equalisation_value.h"

namespace selvano {
namespace {

// The sums checked here are formed in int64 from an int and a value of at most 15 digits, so they
// cannot wrap before this decides whether they still fit an int field.
bool fits_int(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

void check_equalisations_allowed(const AppState& state) {
    if (state.round_open)
        throw Error(pl("Nie można dodawać wyrównań w trakcie trwania rundy"));
}

// Starts from the running totals and takes off each game's booked delta, reading no more than
// kMaxGames entries of history: eq_big 5 with booked deltas 2 and 1 leaves 2 pending.
PendingEqualisation pending_equalisation(const participant_& participant) {
    PendingEqualisation pending{participant.eq_big, participant.eq_small};
    for (int g = 0; g < participant.games && g < kMaxGames; ++g) {
        const game_& game = participant.history[static_cast<size_t>(g)];
        pending.big -= game.eq_big_delta;
        pending.small -= game.eq_small_delta;
    }
    return pending;
}

std::string equalisation_line(const participant_& participant) {
    // eq_big is kept in half points, so 3 prints as 1.5.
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

    // Letters are a slip, never an equalisation of 0.
    if (!typed_decimal(big_text))
        throw Error(not_a_number(pl("Duże punkty")));
    if (!typed_integer(small_text))
        throw Error(not_a_whole_number(pl("Małe punkty")));

    participant_& p = *tournament.participants[static_cast<size_t>(line)];
    // Even a number that typed_decimal accepts can still give nullopt here when it has more than
    // 15 digits before the point, and that case is refused in the range check below.
    const std::optional<std::int64_t> halves = typed_half_points(big_text);
    const std::optional<std::int64_t> small = typed_small_points(small_text);
    const PendingEqualisation pending = pending_equalisation(p);
    // All six sums are checked before the first assignment, so the participant is never left half
    // updated.
    if (!halves || !small || !fits_int(p.eq_big + *halves) || !fits_int(p.big_points + *halves) ||
        !fits_int(pending.big + *halves) || !fits_int(p.eq_small + *small) ||
        !fits_int(p.small_points + *small) || !fits_int(pending.small + *small)) {
        throw Error(pl("Wyrównanie przekroczyłoby zakres punktów zawodnika ") + full_name(p) + ".");
    }
    // The totals and the points move by the same amount. Because the previous games' deltas are
    // not touched, the amount pending for the next game grows by the same value.
    p.eq_big += static_cast<int>(*halves);
    p.big_points += static_cast<int>(*halves);
    p.eq_small += static_cast<int>(*small);
    p.small_points += static_cast<int>(*small);
    return equalisation_lines(tournament);
}

}  // namespace selvano
