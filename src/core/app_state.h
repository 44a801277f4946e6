// The application state: one object owned by the application and handed to the
// operations that need it. Holds the register, the current tournament, the
// archive list, the open round's arrays and the settings.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

struct Settings {
    int RANK_GAMES = 60;  // most recent games that count in a rating
    int RANK_START = 10;  // games below which a player stays in the waiting room
    int BYE_SMALL = 200;  // small points for a bye
    int RANK_DAYS = 0;    // validity of games in days; 0 or less: unlimited
    int WWW_PORT = 8080;  // port of "Wyniki w sieci", the page server of the hall
};

struct HalfSettings {
    int group_range = 2;  // half-point units
    int odd_group_rule = 0;
    int leader_rule = 1;
};

// The register of players. A load that stopped at a faulty record keeps the
// players read before it but must never be written back over the files.
// Daty.stt as the last load read it (register/dates_image.h).
struct DatesImage;
// The histories of Daty.stt still being read beside a list taken from
// Zawodnicy.stt (register/register_histories.h).
struct PendingHistories;

struct Register {
    PlayerList players;
    bool partial = false;
    std::string load_error;  // why the load stopped (code page 1250), empty when whole
    // A fault the load could pass over without losing anything (code page 1250).
    std::string load_warning;
    // Kept by the load for the next write; stands for the file only while it
    // is unchanged on disk.
    std::shared_ptr<const DatesImage> dates_image;
    // Set while the histories are still being read: the register is then
    // partial, so that nothing writes it before they are joined.
    std::shared_ptr<PendingHistories> pending_histories;
};

// The register as the last whole load read it (register/kept_register.h).
struct KeptRegister;

struct AppState {
    Register register_list;  // the copy the open screen and the tournament work on
    std::shared_ptr<const KeptRegister> kept_register;
    // The register being read on a thread of its own since the start, taken
    // by the first screen that loads the register (register/kept_register.h).
    std::future<std::shared_ptr<const KeptRegister>> register_preload;
    std::unique_ptr<tournament_> current_tournament;
    std::vector<std::unique_ptr<tournament_>> archive_list;
    // Why archive_list is not the whole of baza.stt (code page 1250), empty
    // when it is: nothing may then be written from the list.
    std::string archive_not_whole;
    std::vector<int> pair_array;
    std::vector<int> score_array;
    bool round_open = false;
    int players_caller = 0;  // 0 main menu, 1 change of field, 2 new tournament
    bool locked = false;
    std::string lock_password;  // stored (hashed) form, empty when none
    Settings settings;
    HalfSettings half;
    bool load_into_archive = false;
    bool editing_archived = false;
    // Where the tournament being edited goes back into archive_list.
    int edited_archive_position = -1;
};

// Discard operations. Each releases what it names and leaves the lists empty;
// given no tournament they do nothing.
void discard_register(Register& reg);
void discard_participants(tournament_* tournament);
void discard_withdrawn(tournament_* tournament);
void discard_rounds(tournament_* tournament);
void discard_tournament(std::unique_ptr<tournament_>& tournament);

// Capacity-checked appends: throw CapacityError instead of writing past the
// fixed capacities (300 scalps per player, 250 games per participant).
void append_scalp(player_& player, int scalp, double date);
void append_game(participant_& participant, const game_& game);

}  // namespace selvano
