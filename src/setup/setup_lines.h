// The lines of the setup screen's lists and of the standings at the start,
// laid out in fixed-width columns (code page 1250, one byte per character).
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// A line of the register list: "surname first_name", town, and the rating
// with two decimals ("100.00" in the waiting room).
std::string all_player_line(const player_& player, const Settings& settings);

// A line of the field list: "first_name surname", town, tournament rank.
std::string tour_player_line(const participant_& participant);

// The standings right after the start, one line per participant in list order.
std::vector<std::string> start_classification_lines(const tournament_& tournament);

}  // namespace selvano
