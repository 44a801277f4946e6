// The player database: adding, correcting and deleting register players, and
// what OK and Cancel do for each of the three screens that open it. The screen
// only passes the typed texts and the selected line, asks the questions it is
// given and redraws.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/errors.h"
#include "register/player_import.h"
#include "register/register_files.h"
#include "register/register_histories.h"

namespace selvano {

// Who opened the player database (players_caller).
inline constexpr int kCallerMainMenu = 0;
inline constexpr int kCallerChangeOfField = 1;
inline constexpr int kCallerNewTournament = 2;

// A refused operation; the message (code page 1250) is shown under "Błąd" and nothing changed.
class PlayerRefused : public Error {
  public:
    using Error::Error;
};

// The three edits as typed, in code page 1250.
struct TypedPlayer {
    std::string first_name;
    std::string surname;
    std::string town;
};

// Asks a Yes/No question (code page 1250 text) under "Potwierdź"; true for Yes.
using ConfirmQuestion = std::function<bool(const std::string& question)>;

// What OK did: whether the screen closes, and a message (code page 1250) for
// the director when something could not be written.
struct ConfirmOutcome {
    bool closed = false;
    std::string problem;
};

// A typed name as stored: its first 29 characters, every blank turned into "_".
std::string entered_name(std::string_view typed);

// "surname first_name" padded with the town and the rating text (the rating,
// or "100.00" for a player still in the waiting room).
std::string register_line(const player_& player, const Settings& settings);

class PlayerDatabase {
  public:
    PlayerDatabase(AppState& state, std::filesystem::path data_dir, const Clock& clock);

    // From the main menu: loads the register with the settings in memory and
    // sorts it. A partial load is kept (see partial_register_notice). The
    // list is there at once; the histories of Daty.stt may still be being
    // read (register/register_histories.h), by `read_dates`.
    RegisterLoad open_from_menu(const DatesReader& read_dates = read_dates_file);
    // Waits for the histories still being read, if any, and joins them; gives
    // what the director must be told of them the first time, else nothing.
    // Every operation below that changes the register or saves it waits for
    // them itself; the screen calls this before what reads them (the rating
    // chart, the export).
    std::string wait_for_histories();
    // From the new-tournament (2) or change-of-field (1) screen: works on the
    // register the tournament uses.
    void open_from_tournament(int caller);

    int caller() const { return state_.players_caller; }
    bool from_tournament() const { return caller() != kCallerMainMenu; }
    int count() const { return static_cast<int>(players().size()); }
    std::vector<std::string> lines() const;
    // The player at a line of the list, nullptr for no line.
    const player_* player_at(int line) const;
    // Players added since the screen was opened from a tournament screen.
    const std::vector<const player_*>& added_during_visit() const { return added_; }

    // Each throws PlayerRefused with the message to show; a refused operation changes nothing.
    const player_& add(const TypedPlayer& typed);
    // The same, asking first when the register already has a player of that
    // name and town (letter case aside), so that a namesake is added only on
    // purpose; nullptr when the director answered No.
    const player_* add(const TypedPlayer& typed, const ConfirmQuestion& confirm);
    // False when the director answered No.
    bool modify(int line, const TypedPlayer& typed, const ConfirmQuestion& confirm);
    bool remove(int line, const ConfirmQuestion& confirm);
    // The rows a spreadsheet import accepted, all at once, each added as `add`
    // adds a typed player but with its starting ranking. Written by OK like
    // every other change of the visit.
    void add_imported(const std::vector<ImportedPlayer>& imported);

    ConfirmOutcome confirm();
    void cancel();
    // An addition, change or removal since the screen opened that "Anuluj" would drop.
    bool has_unsaved_changes() const { return changed_; }

  private:
    PlayerList& players() const { return state_.register_list.players; }
    player_& selected(int line, const char* refusal) const;
    // The files the save from the main menu replaced are read again on a
    // thread of their own, so that the next screen finds the register kept
    // as it was written.
    void read_again_after_save();

    AppState& state_;
    std::filesystem::path data_dir_;
    const Clock& clock_;
    std::vector<const player_*> added_;
    bool changed_ = false;
};

}  // namespace selvano
