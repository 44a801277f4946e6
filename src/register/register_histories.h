// The register list first, its histories beside it. With RANK_DAYS 0 the
// list a screen shows (names, towns, ratings, the scalps that count) is the
// whole of Zawodnicy.stt; what Daty.stt adds, how many dated entries each
// player has and the image the next write copies from, is needed only by what
// writes the register or reads the histories. So the list is parsed at once
// and Daty.stt is read and counted on a worker thread meanwhile.
//
// Until the histories are joined the register is partial: every writer
// refuses it, so a register without its histories is never written back. A
// Daty.stt that cannot be read, or is faulty, leaves the register partial
// with the error naming the file, exactly as the whole load would.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/file_read.h"
#include "register/register_files.h"

namespace selvano {

// How the worker reads Daty.stt: the whole text and the identity it had, as
// read_file gives them (nullopt for no file, FileReadError naming the file).
using DatesReader = std::function<std::optional<std::string>(const std::filesystem::path& file,
                                                             FileIdentity& identity)>;
std::optional<std::string> read_dates_file(const std::filesystem::path& file,
                                           FileIdentity& identity);

// What the worker made of Daty.stt: the register as a whole load reads it, in
// the order of Zawodnicy.stt, with the counts, the image and any fault.
struct HistoriesRead {
    Register reg;
    RegisterLoad load;
    std::optional<FileIdentity> dates_file;  // the identity read, nullopt for no file
};

struct PendingHistories {
    std::future<HistoriesRead> read;
    // The screen's players in the order of Zawodnicy.stt: the worker's
    // register lines up with them one for one. Whatever adds, changes or
    // removes a player joins the histories first.
    std::vector<player_*> file_order;
    // What the register kept between screens needs to know of the load (see
    // register/kept_register.h): the files as they were before the list was
    // read, whether the register may be kept at all, the settings and the day.
    std::optional<FileIdentity> players_file;
    std::optional<FileIdentity> dates_file;
    bool may_keep = false;
    Settings settings;
    double today = 0;
};

// Loads reg as load_register does, but with RANK_DAYS 0 and a whole
// Zawodnicy.stt returns once the list is read, the histories still pending.
RegisterLoad load_register_list_first(const std::filesystem::path& dir, const Settings& settings,
                                      const Clock& clock, Register& reg,
                                      const DatesReader& read_dates = read_dates_file);

inline bool histories_pending(const Register& reg) {
    return reg.pending_histories != nullptr;
}

// Waits for the histories and joins them into reg: every player's count of
// dated entries, the image, and the warning or the error of Daty.stt. Gives
// what the worker read (its register moved out), or nullopt when nothing was
// pending. The register is whole afterwards unless Daty.stt was faulty or
// could not be read.
std::optional<HistoriesRead> join_histories(Register& reg);

}  // namespace selvano
