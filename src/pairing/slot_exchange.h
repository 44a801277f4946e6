// The manual change of an open round's pairing: any two slots of the pair
// array exchange their participants (across tables, within a table, or with
// the bye slot), and the scores of the tables touched are discarded. Earlier
// meetings are not checked; the director answers for the result.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

// Exchanges the numbers of slots a and b; the scores of both slots and of their
// partner slots become "no score". a = b changes nothing. Throws Error for a
// slot outside the arrays.
void exchange_slots(std::vector<int>& pairs, std::vector<int>& scores, int a, int b);

// The line of slot i in the exchange lists: a table's first seat after the
// table number, right-aligned, its second seat on the next line after an
// indented separator; the bye slot of an odd field ends with "PAUZA".
std::string slot_line(const tournament_& tournament, const std::vector<int>& pairs, int i);
std::vector<std::string> slot_lines(const tournament_& tournament, const std::vector<int>& pairs);

}  // namespace selvano
