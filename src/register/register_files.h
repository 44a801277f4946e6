// The register files: Zawodnicy.stt (every player with the scalps that count
// now) and Daty.stt (every player with every dated scalp ever booked), and the
// player names inside the archive baza.stt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "register/dates_file_text.h"

namespace selvano {

inline constexpr const char* kPlayersFile = "Zawodnicy.stt";
inline constexpr const char* kDatesFile = "Daty.stt";
inline constexpr const char* kArchiveFile = "baza.stt";

struct RegisterLoad {
    bool opened = false;      // a register file exists (read whole or not)
    std::string error;        // code page 1250 text, empty when the whole file was taken
    bool unreadable = false;  // a register file exists but could not be read at all
    std::string warning;      // a fault passed over without losing anything
};

// A register that was read only up to a faulty record must not be written:
// rewriting Daty.stt from it would drop the histories of every player after
// that record.
class RegisterPartialError : public Error {
  public:
    explicit RegisterPartialError(const Register& reg);
};

// One or both register files could not be written; each file that failed is
// untouched and named in the message. Tells which of the two were replaced.
class RegisterWriteError : public FileWriteError {
  public:
    RegisterWriteError(const std::string& message, bool players_written, bool dates_written)
        : FileWriteError(message),
          players_written_(players_written),
          dates_written_(dates_written) {}
    bool players_written() const { return players_written_; }
    bool dates_written() const { return dates_written_; }

  private:
    bool players_written_;
    bool dates_written_;
};

// Discards `reg`, then loads it from Daty.stt (RANK_DAYS >= 1) or Zawodnicy.stt in `dir`. A faulty
// record stops the load: the players read before it stay, reg.partial = true, reg.load_error =
// result.error (names file and record). A register file that exists but cannot be read is the
// same (result.unreadable, the error names the file and the system's reason), never an empty
// register. With RANK_DAYS 0 a bad date in Daty.stt, read only for the counts, is a warning
// (result.warning, reg.load_warning) naming the first such place. Never throws for bad files.
RegisterLoad load_register(const std::filesystem::path& dir, const Settings& settings,
                           const Clock& clock, Register& reg);
RegisterLoad load_register_from_dates(const std::filesystem::path& dir, const Settings& settings,
                                      const Clock& clock, Register& reg);

// Zawodnicy.stt and the merge rewrite of Daty.stt, replaced together (core/file_commit.h). Throws
// RegisterPartialError when reg.partial, writing nothing; a Daty.stt whose contents are faulty
// throws FileFormatError, one that exists but cannot be read FileReadError, both before anything
// is written. When either file cannot be written both stay intact and RegisterWriteError names
// the failure.
void write_register(const std::filesystem::path& dir, const Register& reg);

// The bytes write_register would put into Zawodnicy.stt and Daty.stt.
// Refuses and throws as write_register does before its first write; writes nothing.
struct RegisterFileContents {
    std::string players;
    std::string dates;
};
RegisterFileContents register_file_contents(const std::filesystem::path& dir, const Register& reg);

// The same, with Daty.stt left in its pieces: the unchanged histories stay where the register's
// image of the old file holds them (the pieces keep that image alive), so a save that writes them
// from the pieces copies none of them.
struct RegisterFileTexts {
    std::string players;
    DatesText dates;
};
RegisterFileTexts register_file_texts(const std::filesystem::path& dir, const Register& reg);

// The same two files staged into a save of several files (the ending, the rebuild, the player
// database's OK) that commits them with its others.
void stage_register(FileCommit& files, const Register& reg);

// Appends the given players (in register order) to both register files, replaced together.
// Refused like write_register while the register is partial; a file that exists but cannot be
// read throws FileReadError before either file is written.
void append_players(const std::filesystem::path& dir, const Register& reg,
                    const std::vector<const player_*>& added);

// Replaces the player's old name line by the current one in baza.stt through baza.tmp; nothing
// when baza.stt is missing, FileReadError when it exists but cannot be read.
void update_name_in_archive(const std::filesystem::path& dir, const player_& player);

// The same for several renamed players in one pass, so that a name given up by one player and
// taken by another is not renamed twice. The first player with a matching old name wins.
void update_names_in_archive(const std::filesystem::path& dir,
                             const std::vector<const player_*>& renamed);
// Stages that new baza.stt instead; nothing when no line changes.
void stage_names_in_archive(FileCommit& files, const std::vector<const player_*>& renamed);

// First register player with exactly these names (byte for byte), or nullptr.
player_* find_player(const Register& reg, std::string_view first_name, std::string_view surname);

// The message shown when a register was loaded only in part: the load error and why nothing
// can be saved until the files are repaired.
std::string partial_register_notice(const Register& reg);

// What to show after a load: the partial notice, else the warning, else nothing.
std::string register_load_notice(const Register& reg);

}  // namespace selvano
