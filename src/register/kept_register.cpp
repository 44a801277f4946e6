#include "register/kept_register.h"

#include <memory>
#include <system_error>
#include <utility>

#include "core/unfinished_save.h"
#include "register/register_histories.h"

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

std::shared_ptr<const KeptRegister> kept_from(PlayerList players, const RegisterLoad& load,
                                              const Register& reg, const FilesNow& files,
                                              const Settings& settings, double today) {
    auto kept = std::make_shared<KeptRegister>();
    kept->players = std::move(players);
    kept->load = load;
    kept->load_warning = reg.load_warning;
    kept->dates_image = reg.dates_image;
    kept->players_file = files.players;
    kept->dates_file = files.dates;
    kept->rank_days = settings.RANK_DAYS;
    kept->rank_games = settings.RANK_GAMES;
    kept->today = today;
    return kept;
}

// The register as a fresh load reads it, when the whole of both files was
// read and neither changed meanwhile; nullptr otherwise.
std::shared_ptr<const KeptRegister> read_whole_register(const std::filesystem::path& dir,
                                                        const Settings& settings, double now) {
    const FixedClock clock(now);
    const FilesNow before = files_now(dir);
    Register reg;
    const RegisterLoad load = load_register(dir, settings, clock, reg);
    if (!load.opened || reg.partial || !load.error.empty() || before != files_now(dir))
        return nullptr;
    return kept_from(std::move(reg.players), load, reg, before, settings, clock.today());
}

// What the thread started at the start read, taken once. It stands beside a
// register kept since only when there is none.
void take_preload(AppState& state) {
    if (!state.register_preload.valid())
        return;
    std::shared_ptr<const KeptRegister> read;
    try {
        read = state.register_preload.get();
    } catch (...) {
        // The screen reads the files itself and reports what it finds.
    }
    if (read != nullptr && state.kept_register == nullptr)
        state.kept_register = std::move(read);
}

RegisterLoad load_kept(const std::filesystem::path& dir, AppState& state, const Clock& clock,
                       const DatesReader* list_first) {
    Register& reg = state.register_list;
    const double today = clock.today();
    take_preload(state);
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
    RegisterLoad load = list_first != nullptr
                            ? load_register_list_first(dir, state.settings, clock, reg, *list_first)
                            : load_register(dir, state.settings, clock, reg);
    if (histories_pending(reg)) {
        // Kept once the histories are joined (wait_for_register_histories).
        PendingHistories& pending = *reg.pending_histories;
        pending.players_file = before.players;
        pending.dates_file = before.dates;
        pending.may_keep = !unfinished;
        pending.settings = state.settings;
        pending.today = today;
        return load;
    }
    if (unfinished || !load.opened || reg.partial || !load.error.empty() ||
        before != files_now(dir))
        return load;
    state.kept_register =
        kept_from(copy_players(reg.players), load, reg, before, state.settings, today);
    return load;
}

}  // namespace

RegisterLoad load_kept_register(const std::filesystem::path& dir, AppState& state,
                                const Clock& clock) {
    return load_kept(dir, state, clock, nullptr);
}

RegisterLoad load_kept_register_list_first(const std::filesystem::path& dir, AppState& state,
                                           const Clock& clock, const DatesReader& read_dates) {
    return load_kept(dir, state, clock, &read_dates);
}

std::string wait_for_register_histories(const std::filesystem::path& dir, AppState& state) {
    Register& reg = state.register_list;
    if (!histories_pending(reg))
        return {};
    const PendingHistories& pending = *reg.pending_histories;
    const FilesNow before{pending.players_file, pending.dates_file};
    const bool may_keep = pending.may_keep;
    const Settings settings = pending.settings;
    const double today = pending.today;
    std::optional<HistoriesRead> read = join_histories(reg);
    // Kept only when the worker read the very Daty.stt that was there before
    // the list, and neither file has changed since.
    if (read && may_keep && !reg.partial && read->load.error.empty() &&
        read->dates_file == before.dates && files_now(dir) == before) {
        state.kept_register =
            kept_from(std::move(read->reg.players), read->load, read->reg, before, settings, today);
    }
    return register_load_notice(reg);
}

bool register_kept(const std::filesystem::path& dir, AppState& state, const Clock& clock) {
    take_preload(state);
    return state.kept_register != nullptr &&
           matches(*state.kept_register, files_now(dir), state.settings, clock.today());
}

void read_register_again_after_write(const std::filesystem::path& dir, AppState& state,
                                     const Clock& clock) {
    if (!register_kept(dir, state, clock))
        preload_register(dir, state, state.settings, clock.now());
}

void forget_kept_register(AppState& state) {
    // A read still under way would bring back what is forgotten: it is waited
    // for and dropped.
    if (state.register_preload.valid()) {
        try {
            state.register_preload.get();
        } catch (...) {
        }
    }
    state.kept_register.reset();
}

void preload_register(const std::filesystem::path& dir, AppState& state, const Settings& settings,
                      double now) {
    forget_kept_register(state);
    try {
        state.register_preload = std::async(std::launch::async, [dir, settings, now] {
            return read_whole_register(dir, settings, now);
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first screen reads the register itself.
    }
}

}  // namespace selvano
