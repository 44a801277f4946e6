// Pieces of the text of a record in both register files, shared by writing
// the register and by the archive's rebuild, which must give the same bytes.
#pragma once

#include <string>

#include "core/records.h"

namespace selvano {

// The decimal digits of value, without a locale.
void append_int(std::string& out, int value);

// "%s %s %s %.2f %d\n": the first line of a player's record, with the rating
// given apart (a new register entry is written with its starting rating).
void append_record_header(std::string& out, const player_& player, float rank, int count);

}  // namespace selvano
