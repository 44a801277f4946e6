#include "pairing/pairing_hint.h"

#include "core/cp1250.h"
#include "pairing/dubov.h"
#include "pairing/half_systems.h"

namespace selvano {

std::string pairing_hint(const AppState& state, const PairingField& field) {
    std::string line = pl("Tę rundę można rozstawić: system duński");
    // The universal half system gives up only when its one remaining group,
    // the whole field, cannot be paired: the same question as the Swiss system.
    if (whole_field_pairable(field))
        line += pl(", system szwajcarski, system połówkowy uniwersalny");
    if (zso_half_pairs(field, state.half))
        line += pl(", system połówkowy ZSO (przy obecnych ustawieniach)");
    if (dubov_pairs(field))
        line += pl(", system Dubova");
    return line + ".";
}

}  // namespace selvano
