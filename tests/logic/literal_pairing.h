// Yardsticks for the pairings without repeats: the searches written step by
// step as the director's rules describe them (slots, backtracking, group
// array by start number), with a budget of candidate trials so that a test
// never hangs on the trees that explode.
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"

namespace selvano::test {

struct LiteralOutcome {
    enum Kind { paired, failed, over_budget };
    Kind kind = failed;
    std::vector<int> pairs;  // the pair array when paired
    std::string message;     // the failure message when failed (code page 1250)
    long steps = 0;          // candidate trials made
};

// Both take the bye the program would choose (given, so that a first-round
// draw is shared with the program under test; kEmptySlot for an even field).
LiteralOutcome literal_swiss(const tournament_& tournament, int bye, long budget);

enum class HalfVariant { universal, zso };
LiteralOutcome literal_half(const tournament_& tournament, int bye, HalfVariant variant,
                            const HalfSettings& settings, long budget);

// The Dubov system, Order tables included.
LiteralOutcome literal_dubov(const tournament_& tournament, int bye, long budget);

}  // namespace selvano::test
