// The start number and town behind a line of a pick list, so that two
// namesakes in the field can be told apart where the director picks one
// (hand change, withdrawal, equalisation, correction). One text per line of
// the list, in code page 1250, one row per participant the line shows.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

// "Nr startowy 5: Jan Kowalski (Kraków)".
std::string start_number_tip(const participant_& participant);

// One per participant in field order (the equalisation and field lists).
std::vector<std::string> field_tips(const tournament_& tournament);

// One per slot of a pair array (the hand change lists, a slot a line).
std::vector<std::string> slot_tips(const tournament_& tournament, const std::vector<int>& pairs);

// One per line of a pair list (a table a line, the bye line last): both
// participants of a table, one row each.
std::vector<std::string> table_tips(const tournament_& tournament, const std::vector<int>& pairs);

}  // namespace selvano
