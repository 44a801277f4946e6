// The two values of the equalisation screen, read exactly as typed: the big
// value is rounded from its decimal digits, not from a binary approximation,
// so that a value on the boundary between two halves (1.2475) rounds the way
// the number itself does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace selvano {

// Leading blanks, an optional sign, digits, an optional full stop and digits;
// reading stops at the first other character, and no digits read as 0. The
// result is the largest integer not above 2·v + 0.505 for the typed number v
// (0.25 gives 1, 0.24 gives 0, -0.25 gives 0, -0.26 gives -1). nullopt for a
// number far beyond any points total (more than 15 digits before the point).
std::optional<std::int64_t> typed_half_points(std::string_view text);

// Leading blanks, an optional sign and the digits at the start; 0 without
// digits. nullopt for more than 15 digits (leading zeros aside), which no
// points total can take.
std::optional<std::int64_t> typed_small_points(std::string_view text);

}  // namespace selvano
