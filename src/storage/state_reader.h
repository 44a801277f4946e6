// Reading tournaments: the text is checked whole first (state_parser.h), then
// the date is asked for when the file has none and every participant is linked
// to the first register entry of the same first name and surname, asking the
// director about the ones the register lacks.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/user_prompt.h"
#include "storage/state_parser.h"
#include "storage/state_stream.h"

namespace selvano {

// What reading needs besides the text. A player added through the prompt goes
// into `register_list` and the register files in `data_dir`.
struct ReadContext {
    Register& register_list;
    std::filesystem::path data_dir;
    UserPrompt& prompt;
    const Clock& clock;  // today's date is what the date question proposes
};

enum class ReadResult {
    read,      // a tournament was read
    at_end,    // only white space was left; nothing was built
    declined,  // the director gave up a missing player; nothing was built
};

struct StateRead {
    ReadResult result = ReadResult::at_end;
    std::unique_ptr<tournament_> tournament;  // set only with ReadResult::read
};

// One tournament from where the stream stands. The tournament's name is set
// only when the entry has an archive header; `fallback_name` names it in the
// questions otherwise. A fault in the text throws FileFormatError before any
// question is asked or any file is changed. Adding a missing player may throw
// what rewriting the register throws (FileWriteError, RegisterPartialError).
StateRead read_state(StateStream& in, std::string_view fallback_name, ReadContext& context);

// The second half of reading, for a tournament already parsed (state_parser.h):
// the date question, then the participants linked in file order.
StateRead finish_reading(ParsedState parsed, std::string_view fallback_name, ReadContext& context);

// A tournament's state file: exactly one tournament. An empty file, or data
// after the last block (counts that do not match), is a FileFormatError.
// Never ReadResult::at_end.
StateRead read_state_file(StateStream& in, std::string_view fallback_name, ReadContext& context);

// A whole archive (baza.stt). nullopt when a missing player was given up in
// any entry: then nothing of it is kept.
std::optional<std::vector<std::unique_ptr<tournament_>>> read_archive(StateStream& in,
                                                                      ReadContext& context);

}  // namespace selvano
