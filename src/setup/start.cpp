#include "setup/start.h"

#include <system_error>

#include "app/settings_file.h"
#include "core/cp1250.h"
#include "core/names.h"
#include "register/kept_register.h"
#include "setup/seeding.h"
#include "setup/setup_refusal.h"
#include "setup/tournament_name.h"

namespace selvano {
namespace {

// A saved tournament of the same name would have its state file and reports
// replaced by the first round of the new one; an existing folder without a
// state file (a tournament never saved) is reused.
void prepare_folder(const std::filesystem::path& data_dir, const std::string& name) {
    std::error_code error;
    const bool saved = std::filesystem::exists(tournament_state_file(data_dir, name), error);
    if (error) {
        // Not knowing is not "no saved tournament": the start would replace it.
        throw SetupRefusal(pl("Nie można sprawdzić folderu turnieju ") + name + " (" +
                           utf8_to_cp1250(error.message()).value_or(std::to_string(error.value())) +
                           ")");
    }
    if (saved) {
        throw SetupRefusal(pl("Turniej o nazwie ") + name +
                           pl(" już istnieje w katalogu roboczym - proszę podać inną nazwę."));
    }
    const std::filesystem::path folder = tournament_folder(data_dir, name);
    std::filesystem::create_directory(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        // The system's reason is UTF-8 in the user's language.
        const std::string reason =
            error ? utf8_to_cp1250(error.message()).value_or(std::to_string(error.value()))
                  : pl("to nie jest folder");
        throw SetupRefusal(pl("Nie można utworzyć folderu turnieju ") + name + " (" + reason + ")");
    }
}

}  // namespace

RegisterLoad open_setup(AppState& state, const std::filesystem::path& data_dir,
                        const Clock& clock) {
    load_settings(data_dir, state);
    // The old tournament goes before the register it points into.
    discard_tournament(state.current_tournament);
    state.current_tournament = std::make_unique<tournament_>();
    state.current_tournament->date = clock.today();
    state.players_caller = 0;
    state.round_open = false;
    RegisterLoad load = load_kept_register(data_dir, state, clock);
    if (load.opened)
        sort_register(state.register_list.players);
    return load;
}

void start_tournament(AppState& state, const std::filesystem::path& data_dir, const Clock& clock,
                      std::string& name) {
    if (name.empty())
        throw SetupRefusal(pl("Proszę podać nazwę turnieju"));
    name = tidy_tournament_name(name);
    tournament_& tournament = *state.current_tournament;
    if (tournament.count() < 2) {
        throw SetupRefusal(pl("W turnieju musi brać udział przynajmniej dwóch zawodników"));
    }
    check_tournament_name(name);
    prepare_folder(data_dir, name);

    tournament.name = name;
    tournament.rounds_played = 0;
    tournament.date = clock.today();
    seed_field(tournament, state.settings);
    int number = 1;
    for (auto& participant : tournament.participants) {
        participant->number = number++;
        participant->games = 0;
        participant->first_seats = 0;
        participant->big_points = 0;
        participant->small_points = 0;
        participant->eq_big = 0;
        participant->eq_small = 0;
    }
    state.round_open = false;
    state.pair_array.clear();
    state.score_array.clear();
}

void cancel_setup(AppState& state) {
    discard_tournament(state.current_tournament);
    discard_register(state.register_list);
}

}  // namespace selvano
