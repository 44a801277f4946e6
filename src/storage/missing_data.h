// Completing what a tournament file lacks while it is read: a participant with
// no register entry, and the date of a file older than version 15. The
// questions go to the director through UserPrompt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "core/user_prompt.h"

namespace selvano {

// "Turniej <name> - brak zawodnika w bazie danych: <first name> <surname>".
std::string missing_player_message(std::string_view tournament_name, std::string_view first_name,
                                   std::string_view surname);

// Puts the register into name order and asks which entry the missing player
// is. Returns the chosen entry; a newly added one (appended, register sorted
// again and both register files rewritten in `data_dir`); or nullptr when the
// director gives up the tournament (also for a line that is not in the list).
// An added player needs a town: an empty one throws Error. A failed rewrite
// throws (FileWriteError, RegisterPartialError) with the new player taken out again.
player_* resolve_missing_player(Register& reg, const std::filesystem::path& data_dir,
                                UserPrompt& prompt, std::string_view tournament_name,
                                std::string_view first_name, std::string_view surname);

// The date the director confirms, starting from `initial`. Throws Error when
// the answer is not a calendar day the files can hold.
double ask_date(UserPrompt& prompt, double initial, const std::string& tournament_name);

}  // namespace selvano
