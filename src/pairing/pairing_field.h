// What every pairing without repeats starts from: the participants to pair in
// list order with the bye player taken out, and the graph of the pairs that
// have not met yet.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/errors.h"
#include "core/random.h"
#include "core/records.h"
#include "pairing/matching.h"
#include "pairing/pair_graph.h"

namespace selvano {

// The messages of a pairing that cannot be built (code page 1250).
std::string no_pairing_without_repeats_message();
std::string no_half_pairing_message();

struct PairingField {
    std::vector<const participant_*> players;  // the active list without the bye player
    int bye = kEmptySlot;                      // the bye player's number when the field is odd
};

// A pairing system found no pairing. Carries the bye it chose, so that the
// other systems can be judged for the same round.
class PairingFailure : public Error {
  public:
    PairingFailure(const std::string& message, PairingField field)
        : Error(message), field_(std::move(field)) {}
    const PairingField& field() const { return field_; }

  private:
    PairingField field_;
};

// Chooses the bye of an odd field (one draw in the first round) and lists the rest.
PairingField pairing_field(const tournament_& tournament, RandomSource& random);

// The pairs of these players (indices into `players`) that have not met. A pair
// is judged from the history of the one that seeks, the one earlier in `seekers`.
PairGraph unmet_pairs(const std::vector<const participant_*>& players,
                      const std::vector<int>& seekers);

// Whether the whole field can be paired without repeats at all. A system that
// enlarges its groups fails exactly when it cannot: its last resort is one
// group of everybody.
bool whole_field_pairable(const PairingField& field);

// The pair array of N slots: the tables in the order given, the bye last.
std::vector<int> pair_array_of(const PairingField& field,
                               const std::vector<std::pair<int, int>>& tables);

}  // namespace selvano
