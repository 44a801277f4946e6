#include "storage/continue_tournament.h"

#include "register/kept_register.h"
#include "register/register_files.h"
#include "storage/open_round_file.h"
#include "storage/saved_tournaments.h"
#include "storage/state_parser.h"
#include "storage/state_reader.h"

namespace selvano {

LoadStatus continue_tournament(AppState& state, const std::filesystem::path& data_dir,
                               std::string_view typed_name, UserPrompt& prompt,
                               const Clock& clock) {
    if (typed_name.empty())
        return LoadStatus::no_name;
    const std::string name = saved_name_for(data_dir, typed_name.substr(0, kTypedNameLength));
    auto in = open_state_file(data_dir, name);
    if (!in)
        return LoadStatus::not_found;
    ParsedState parsed = parse_state_file(*in);

    // Participants must point into a register of this load.
    discard_tournament(state.current_tournament);
    const RegisterLoad load = load_kept_register(data_dir, state, clock);
    if (load.unreadable) {
        // Every participant would be asked for as missing from an empty register.
        discard_register(state.register_list);
        throw FileReadError(load.error);
    }
    // A player missing from the register may be added to its files: the next
    // screen then finds them read again.
    const bool kept = register_kept(data_dir, state, clock);
    ReadContext context{state.register_list, data_dir, prompt, clock};
    StateRead read;
    try {
        read = finish_reading(std::move(parsed), name, context);
    } catch (...) {
        discard_register(state.register_list);
        if (kept)
            read_register_again_after_write(data_dir, state, clock);
        throw;
    }
    if (kept)
        read_register_again_after_write(data_dir, state, clock);
    if (read.result != ReadResult::read) {
        discard_register(state.register_list);
        return LoadStatus::declined;
    }
    read.tournament->name = std::string(name);
    state.current_tournament = std::move(read.tournament);
    state.round_open = false;
    state.pair_array.clear();
    state.score_array.clear();
    take_up_open_round(state, data_dir, prompt);
    return LoadStatus::loaded;
}

}  // namespace selvano
