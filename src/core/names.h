// The Polish alphabetical order of names in code page 1250.
#pragma once

#include <string_view>

#include "core/records.h"

namespace selvano {

// Order value of one code page 1250 byte: letters by their Latin base (case
// folded), each Polish letter right after its base, everything else after z.
float order_value(unsigned char byte);

// -1, 0 or +1: a before, equal to or after b.
int compare_names(std::string_view a, std::string_view b);

// Surname, then first name; players that compare equal keep their order.
void sort_register(PlayerList& players);

}  // namespace selvano
