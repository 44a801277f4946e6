#include "register/kept_register.h"

#include <memory>

#include "core/unfinished_save.h"

namespace selvano {
namespace {

struct FilesNow {
    std::optional<FileIdentity> players;
    std::optional<FileIdentity> dates;
    friend bool operator==(const FilesNow&, const FilesNow&) = default;
};

// One stat each.
FilesNow files_now(const std::filesystem::path& dir) {
    return {file_identity(dir / kPlayersFile), file_identity(dir / kDatesFile)};
}

bool matches(const KeptRegister& kept, const FilesNow& now, const Settings& settings,
             double today) {
    return kept.players_file == now.players && kept.dates_file == now.dates &&
           kept.rank_days == settings.RANK_DAYS && kept.rank_games == settings.RANK_GAMES &&
           kept.today == today;
}

PlayerList copy_players(const PlayerList& players) {
    PlayerList copy;
    copy.reserve(players.size());
    for (const auto& player : players)
        copy.push_back(std::make_unique<player_>(*player));
    return copy;
}

}  // namespace

RegisterLoad load_kept_register(const std::filesystem::path& dir, AppState& state,
                                const Clock& clock) {
    Register& reg = state.register_list;
    const double today = clock.today();
    // A save left unfinished is finished first: it replaces the files, which
    // then no longer match. One that cannot be finished is reported by the load.
    const bool unfinished = !finish_save_before_use(dir / kPlayersFile).empty() ||
                            !finish_save_before_use(dir / kDatesFile).empty();
    const FilesNow before = files_now(dir);
    const std::shared_ptr<const KeptRegister> kept = state.kept_register;
    if (kept != nullptr && !unfinished && matches(*kept, before, state.settings, today)) {
        discard_register(reg);
        reg.players = copy_players(kept->players);
        reg.load_warning = kept->load_warning;
        reg.dates_image = kept->dates_image;
        return kept->load;
    }
    state.kept_register.reset();
    RegisterLoad load = load_register(dir, state.settings, clock, reg);
    if (unfinished || !load.opened || reg.partial || !load.error.empty() ||
        before != files_now(dir))
        return load;
    auto fresh = std::make_shared<KeptRegister>();
    fresh->players = copy_players(reg.players);
    fresh->load = load;
    fresh->load_warning = reg.load_warning;
    fresh->dates_image = reg.dates_image;
    fresh->players_file = before.players;
    fresh->dates_file = before.dates;
    fresh->rank_days = state.settings.RANK_DAYS;
    fresh->rank_games = state.settings.RANK_GAMES;
    fresh->today = today;
    state.kept_register = std::move(fresh);
    return load;
}

void forget_kept_register(AppState& state) {
    state.kept_register.reset();
}

}  // namespace selvano
