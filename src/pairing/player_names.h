// How a participant is named in lists and reports: the full name
// ("first surname") and the short name ("F.surname").
#pragma once

#include <string>

#include "core/records.h"

namespace selvano {

std::string full_name(const participant_& participant);

// The first character of the first name, a full stop and the surname.
std::string short_name(const participant_& participant);

}  // namespace selvano
