// After a system without repeats failed: which systems can still pair the
// round, judged by the matching oracle for the same bye, not by trying them.
#pragma once

#include <string>

#include "core/app_state.h"
#include "pairing/pairing_field.h"

namespace selvano {

// One line (code page 1250) naming the systems that can pair `field`; the
// Danish system always can.
std::string pairing_hint(const AppState& state, const PairingField& field);

}  // namespace selvano
