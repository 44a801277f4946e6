// The register as the last whole load read it, kept in the application state
// so that the next screen need not read and parse the register files again.
// It stands for the files only while both are the ones it was read from (the
// same device and inode, size, modification and change time); a file changed,
// replaced or removed since is read again.
//
// The kept register belongs to no screen: a screen gets its own copy in
// AppState::register_list, which the tournament links to and the player
// database edits. Nothing a screen does to its copy reaches the kept one;
// every save replaces the files by new ones, so the kept register no longer
// matches them and the next screen reads what was written.
#pragma once

#include <filesystem>
#include <optional>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/file_read.h"
#include "register/register_files.h"
#include "register/register_histories.h"

namespace selvano {

struct KeptRegister {
    PlayerList players;  // in file order, as the load left them
    RegisterLoad load;   // what the load reported (a warning is shown again)
    std::string load_warning;
    std::shared_ptr<const DatesImage> dates_image;
    // The files as they were before and after the load read them.
    std::optional<FileIdentity> players_file;
    std::optional<FileIdentity> dates_file;
    // What the load depended on besides the files.
    int rank_days = 0;
    int rank_games = 0;
    double today = 0;
};

// Loads state.register_list as load_register would: from the kept register
// when it still matches the files, the settings and the day, else from the
// files, keeping the result when the whole of both files was read and neither
// changed meanwhile. A partial or unreadable load is never kept.
RegisterLoad load_kept_register(const std::filesystem::path& dir, AppState& state,
                                const Clock& clock);

// The same for a screen that shows the list before it needs the histories:
// with RANK_DAYS 0, a register not kept is loaded with its histories still
// being read (register/register_histories.h); it is partial until
// wait_for_register_histories joins them.
RegisterLoad load_kept_register_list_first(const std::filesystem::path& dir, AppState& state,
                                           const Clock& clock,
                                           const DatesReader& read_dates = read_dates_file);

// Waits for the histories of state.register_list, if any are still being
// read, and joins them; the register is then kept when the whole of both
// files was read and neither changed since the list was read. Gives what the
// director must be told of the histories (a Daty.stt that could not be read
// or is faulty, or a warning), empty when nothing.
std::string wait_for_register_histories(const std::filesystem::path& dir, AppState& state);

// Whether the next load would take the kept register: the read started at the
// start or after a save is waited for, and what is kept must still stand for
// the files, the settings and the day.
bool register_kept(const std::filesystem::path& dir, AppState& state, const Clock& clock);

// After something that writes the register files has run, whether it wrote
// them or failed: unless the kept register still stands for the files, they
// are read again on a thread of its own (preload_register), so that the next
// screen finds what was written kept instead of reading it itself.
void read_register_again_after_write(const std::filesystem::path& dir, AppState& state,
                                     const Clock& clock);

// Forgets the kept register, so that the next screen reads the files.
void forget_kept_register(AppState& state);

// Starts reading the register on a thread of its own, with the settings given
// and the date and time `now`, so that the first screen finds it read. The
// thread reads the files and nothing else; the first load_kept_register takes
// what it read, which then counts only if it still matches the files, the
// settings and the day, as any kept register. A load that fails is dropped
// quietly: the screen then reads the files and reports what it finds.
void preload_register(const std::filesystem::path& dir, AppState& state, const Settings& settings,
                      double now);

}  // namespace selvano
