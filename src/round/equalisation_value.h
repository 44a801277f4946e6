// The two values of the equalisation screen, read exactly as typed: the big
// value is rounded from its decimal digits, not from a binary approximation,
// so that a value on the boundary between two halves (1.2475) rounds the way
// the number itself does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace selvano {

// A number as typed (core/typed_number.h), with a decimal point or comma. The
// result is the largest integer not above 2·v + 0.505 for the typed number v
// (0.25 gives 1, 0.24 gives 0, -0.25 gives 0, -0.26 gives -1). nullopt for a
// number far beyond any points total (more than 15 digits before the point)
// and for a text that is no number.
std::optional<std::int64_t> typed_half_points(std::string_view text);

// A whole number as typed. nullopt for a text that is no whole number and for
// more than 15 digits (leading zeros aside), which no points total can take.
std::optional<std::int64_t> typed_small_points(std::string_view text);

}  // namespace selvano
