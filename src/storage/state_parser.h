// First half of reading a tournament: the text alone, checked from its first
// byte to its last before anyone is asked anything or any file is touched.
// The participants' register entries are found afterwards (state_reader.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"
#include "storage/state_stream.h"

namespace selvano {

inline constexpr size_t kMaxTournamentNameLength = 255;  // it must fit a folder name

struct ParsedState {
    std::unique_ptr<tournament_> tournament;  // participants not linked to players yet
    // First name and surname of every participant: the active ones in list order,
    // then the withdrawn ones.
    std::vector<std::pair<std::string, std::string>> names;
    bool has_header = false;  // an archive header gave the name (and a date)
    bool needs_date = false;  // older than version 15: the file holds no date
};

// One tournament from where the stream stands; nullopt when only white space
// is left. Throws FileFormatError naming the file, the line and the fault.
// Ranks are held to what the program writes (100 to 10000, a typed rating
// 100.00 to 9999.99 or none); scores too when `archived` (-99999 to 99999,
// the bye's place of a round apart), while a tournament in play keeps a score
// from before score entry had its range.
std::optional<ParsedState> parse_state(StateStream& in, bool archived = false);

// A state file: exactly one tournament and nothing after it.
ParsedState parse_state_file(StateStream& in);

// An archive: entries, each followed by the separator line, until the end.
std::vector<ParsedState> parse_archive(StateStream& in);

}  // namespace selvano
