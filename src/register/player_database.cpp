/*
 * Keeps the register players shown by the player database screen in state_.register_list and
 * decides what OK and Cancel write or drop. A visit starts with open_from_menu, which loads and
 * sorts the register, or open_from_tournament, which sorts the register already in memory; both
 * record the caller and clear added_ and changed_. Every change resorts the list and sets
 * changed_. Players added during a tournament visit are also kept in added_ as raw pointers to
 * objects owned by the list's unique_ptrs, so sorting moves only the pointers. confirm then
 * appends those players or rewrites the files, and cancel removes them or discards the register.
 */
#include "register/player_database.h"

#include <algorithm>
#include <memory>

#include "core/cp1250.h"
#include "core/names.h"
#include "core/text_format.h"
#include "core/token_reader.h"
#include "register/kept_register.h"

namespace selvano {
namespace {

// The first empty edit is reported; a name is never stored empty.
void check_typed(const TypedPlayer& typed) {
    if (typed.first_name.empty())
        throw PlayerRefused(pl("Proszę podać imię zawodnika"));
    if (typed.surname.empty())
        throw PlayerRefused(pl("Proszę podać nazwisko zawodnika"));
    if (typed.town.empty())
        throw PlayerRefused(pl("Proszę podać miejscowość"));
}

// Each field goes through entered_name, so the stored form and the namesake comparison in add with
// a question use the same blank-free text.
void enter(player_& player, const TypedPlayer& typed) {
    player.first_name = entered_name(typed.first_name);
    player.surname = entered_name(typed.surname);
    player.town = entered_name(typed.town);
}

// Players whose old names the archive still holds.
std::vector<const player_*> renamed_players(const Register& reg) {
    // Only players with name_changed set go to stage_names_in_archive; confirm clears the flag on
    // every player once the save is through.
    std::vector<const player_*> renamed;
    for (const auto& player : reg.players) {
        if (player->name_changed)
            renamed.push_back(player.get());
    }
    return renamed;
}

}  // namespace

std::string entered_name(std::string_view typed) {
    std::string name = enter_name(typed);
    // Any blank would split the name into two tokens in every file.
    for (char& c : name) {
        // For example "Jan Maria" is stored as "Jan_Maria".
        if (is_blank(c))
            c = '_';
    }
    return name;
}

std::string register_line(const player_& player, const Settings& settings) {
    // A player with fewer games than settings.RANK_START shows 100.00 whatever its rank; with
    // RANK_START 5 and 3 games, a rank of 117.4 still reads 100.00.
    const std::string rating = player.games < settings.RANK_START
                                   ? std::string("100.00")
                                   : strprintf("%.2f", static_cast<double>(player.rank));
    const std::string name = player.surname + " " + player.first_name;
    // The printf-style widths are minimums: the name is padded to 25 columns, the town to 15 and
    // the rating right-aligned in 6, and longer text widens the line.
    return strprintf("%-25s %-15s %6s", name.c_str(), player.town.c_str(), rating.c_str());
}

PlayerDatabase::PlayerDatabase(AppState& state, std::filesystem::path data_dir, const Clock& clock)
    : state_(state), data_dir_(std::move(data_dir)), clock_(clock) {}

RegisterLoad PlayerDatabase::open_from_menu(const DatesReader& read_dates) {
    state_.players_caller = kCallerMainMenu;
    added_.clear();
    changed_ = false;
    RegisterLoad load = load_kept_register_list_first(data_dir_, state_, clock_, read_dates);
    // A register that did not open is left unsorted and returned as the load reported it.
    if (load.opened)
        sort_register(players());
    return load;
}

std::string PlayerDatabase::wait_for_histories() {
    return wait_for_register_histories(data_dir_, state_);
}

void PlayerDatabase::open_from_tournament(int caller) {
    state_.players_caller = caller;
    added_.clear();
    changed_ = false;
    // Nothing is loaded here; the tournament screen's register in memory is the one edited.
    sort_register(players());
}

std::vector<std::string> PlayerDatabase::lines() const {
    std::vector<std::string> out;
    out.reserve(players().size());
    for (const auto& player : players())
        out.push_back(register_line(*player, state_.settings));
    return out;
}

const player_* PlayerDatabase::player_at(int line) const {
    // Any line outside the list, such as -1 for no selection, gives nullptr here, while selected
    // throws the given refusal instead.
    if (line < 0 || line >= count())
        return nullptr;
    return players()[static_cast<size_t>(line)].get();
}

player_& PlayerDatabase::selected(int line, const char* refusal) const {
    if (line < 0 || line >= count())
        throw PlayerRefused(pl(refusal));
    return *players()[static_cast<size_t>(line)];
}

const player_& PlayerDatabase::add(const TypedPlayer& typed) {
    wait_for_histories();
    check_typed(typed);
    auto player = std::make_unique<player_>();
    enter(*player, typed);
    // A new player starts at rank 100 with no games, which is also what register_line shows for
    // it.
    player->rank = 100.0f;
    player->games = 0;
    player->stored_games = 0;
    player->new_games = 0;
    const player_* added = player.get();
    players().push_back(std::move(player));
    // Only tournament visits track additions, because confirm appends just those; from the main
    // menu the whole register is rewritten.
    if (from_tournament())
        added_.push_back(added);
    sort_register(players());
    changed_ = true;
    // The reference stays valid after the sort because the player object itself is owned by its
    // unique_ptr and never moves.
    return *added;
}

void PlayerDatabase::add_imported(const std::vector<ImportedPlayer>& imported) {
    wait_for_histories();
    // An empty import returns before changed_ is set, so it leaves nothing for Cancel to warn
    // about.
    if (imported.empty())
        return;
    std::vector<std::unique_ptr<player_>> made;
    made.reserve(imported.size());
    for (const ImportedPlayer& row : imported) {
        auto player = std::make_unique<player_>();
        player->first_name = row.first_name;
        player->surname = row.surname;
        player->town = row.town;
        player->rank = row.rank;
        player->games = 0;
        player->stored_games = 0;
        player->new_games = 0;
        made.push_back(std::move(player));
    }
    // With the capacity reserved, the pushes below do not reallocate the list partway through the
    // moves.
    players().reserve(players().size() + made.size());
    for (auto& player : made) {
        if (from_tournament())
            added_.push_back(player.get());
        players().push_back(std::move(player));
    }
    sort_register(players());
    changed_ = true;
}

const player_* PlayerDatabase::add(const TypedPlayer& typed, const ConfirmQuestion& confirm) {
    wait_for_histories();
    check_typed(typed);
    player_ entered;
    enter(entered, typed);
    // The typed texts are first converted as add would store them, so the comparison sees the
    // stored forms on all three fields.
    const auto same = std::find_if(players().begin(), players().end(), [&](const auto& player) {
        return compare_names(player->first_name, entered.first_name) == 0 &&
               compare_names(player->surname, entered.surname) == 0 &&
               compare_names(player->town, entered.town) == 0;
    });
    // Only the first namesake found is named in the question; with none, the player is added
    // without asking.
    if (same != players().end() &&
        !confirm(pl("W rejestrze jest już zawodnik ") + (*same)->first_name + " " +
                 (*same)->surname + " (" + (*same)->town +
                 pl("). Dodać drugiego zawodnika o tym samym imieniu, nazwisku i miejscowości?"))) {
        return nullptr;
    }
    return &add(typed);
}

bool PlayerDatabase::modify(int line, const TypedPlayer& typed, const ConfirmQuestion& confirm) {
    wait_for_histories();
    if (from_tournament()) {
        throw PlayerRefused(
            pl("Nie wolno modyfikować danych zawodników w trakcie trwania turnieju."));
    }
    player_& player = selected(line, "Proszę wybrać zawodnika.");
    // The question comes before check_typed, so answering No returns false even when an edit is
    // empty.
    if (!confirm(pl("Na pewno chcesz zmienić dane wybranego zawodnika (") + player.first_name +
                 " " + player.surname + ")?")) {
        return false;
    }
    check_typed(typed);
    // The old name fields keep the name the files know until they are rewritten.
    if (!player.name_changed) {
        player.old_first_name = player.first_name;
        player.old_surname = player.surname;
        player.name_changed = true;
    }
    enter(player, typed);
    sort_register(players());
    changed_ = true;
    return true;
}

bool PlayerDatabase::remove(int line, const ConfirmQuestion& confirm) {
    wait_for_histories();
    if (from_tournament()) {
        throw PlayerRefused(pl("Nie wolno usuwać zawodników w trakcie trwania turnieju."));
    }
    player_& player = selected(line, "Proszę wybrać zawodnika do usunięcia.");
    if (!confirm(pl("Na pewno usunąć wybranego zawodnika (") + player.first_name + " " +
                 player.surname + ")?")) {
        return false;
    }
    // line indexes the sorted list as lines() gave it. Removal is refused from a tournament, so no
    // pointer in added_ can point to an erased player.
    players().erase(players().begin() + line);
    sort_register(players());
    changed_ = true;
    return true;
}

ConfirmOutcome PlayerDatabase::confirm() {
    wait_for_histories();
    Register& reg = state_.register_list;
    if (from_tournament()) {
        // A partial register is not appended to; the screen stays open with the partial-register
        // message.
        if (reg.partial)
            return {false, RegisterPartialError(reg).what()};
        sort_register(players());
        // The added players are written in the register's sorted order, not in the order they were
        // typed.
        std::vector<const player_*> in_order;
        for (const auto& player : players()) {
            if (std::find(added_.begin(), added_.end(), player.get()) != added_.end()) {
                in_order.push_back(player.get());
            }
        }
        // Cleared before writing, so a write failure still closes the screen with the error in
        // outcome.problem.
        added_.clear();
        changed_ = false;
        // The new players stay in the register the tournament uses even when a
        // file cannot be written; the next full write of the register takes them.
        ConfirmOutcome outcome{true, {}};
        forget_kept_register(state_);
        try {
            append_players(data_dir_, reg, in_order);
        } catch (const Error& error) {
            outcome.problem = error.what();
        }
        read_register_again_after_write(data_dir_, state_, clock_);
        return outcome;
    }

    // The register files and the archive's names are replaced together.
    std::string pending;
    forget_kept_register(state_);
    try {
        FileCommit files(data_dir_);
        stage_register(files, reg);
        stage_names_in_archive(files, renamed_players(reg));
        files.commit();
    } catch (const CommitPendingError& error) {
        pending = error.what();  // the save is certain; it is finished later
    } catch (const FileWriteError& error) {
        // The screen stays open with the changes kept, so OK can retry the same save.
        return {false, error.what() + pl("\nZmiany pozostają na ekranie: można ponowić "
                                         "zapis przyciskiem OK albo je porzucić.")};
    } catch (const Error& error) {
        return {false, error.what()};
    }
    // A save left to be finished later is not read before it is finished.
    // Back on the main menu, every next screen takes this read before it
    // reads or writes the register.
    if (pending.empty())
        read_again_after_save();
    // The files hold the new names; the old ones must not be matched again.
    for (const auto& player : reg.players)
        player->name_changed = false;
    changed_ = false;
    ConfirmOutcome outcome{true, pending};
    // The register is dropped after a main-menu save; the next screen gets the one read again from
    // the written files.
    discard_register(reg);
    return outcome;
}

void PlayerDatabase::read_again_after_save() {
    preload_register(data_dir_, state_, state_.settings, clock_.now());
}

void PlayerDatabase::cancel() {
    // The histories still being read complete the register kept for the next
    // screen; what they have to tell waits until a screen needs them.
    wait_for_histories();
    changed_ = false;
    if (from_tournament()) {
        auto& list = players();
        // Players whose pointers are in added_ are erased, which destroys them; players that were
        // there before the visit stay.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const std::unique_ptr<player_>& player) {
                                      return std::find(added_.begin(), added_.end(),
                                                       player.get()) != added_.end();
                                  }),
                   list.end());
        added_.clear();
        return;
    }
    // From the main menu every unsaved addition, change and removal is lost with the discarded
    // register.
    discard_register(state_.register_list);
}

}  // namespace selvano
