// The half systems: score groups paired upper half against lower half without
// repeats. The universal variant enlarges a group that cannot be paired; the
// ZSO variant follows the director's settings and gives up instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/random.h"
#include "pairing/pairing_field.h"

namespace selvano {

// The pair array of the next round (the bye last), changing nothing in the
// state. Throws Error "Poprzednia runda jeszcze trwa" while a round is open and
// PairingFailure with the variant's message when no pairing can be built.
std::vector<int> pair_universal_half(const AppState& state, RandomSource& random);
std::vector<int> pair_zso_half(const AppState& state, RandomSource& random);

// The ZSO pairing of an already chosen field with these settings, or nothing.
std::optional<std::vector<int>> zso_half_pairs(const PairingField& field,
                                               const HalfSettings& settings);

// The group range typed in points, in half-point units: the typed number
// (core/typed_number.h, "1,5" reads as 1.5), plus 0.05, doubled and cut toward
// zero; 0 for a text that is no number.
int group_range_from_text(std::string_view text);

// The range as the settings screen shows it: "1.0" for two half-points.
std::string group_range_text(int half_points);

// Stores the ZSO settings. Throws Error "Nieprawidłowy zasięg grupy" (nothing
// stored) when the range is outside 0.5 … 50 points, and the refusal naming
// the field when the text is no number.
void set_half_settings(AppState& state, std::string_view range_text, int odd_group_rule,
                       int leader_rule);

}  // namespace selvano
