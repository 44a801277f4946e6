// Writing the register: Zawodnicy.stt as a whole, Daty.stt as a merge of its
// old records with the register, and the appending of new players.
#include <algorithm>
#include <array>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/file_commit.h"
#include "core/file_read.h"
#include "core/large_buffer.h"
#include "core/text_format.h"
#include "core/token_reader.h"
#include "register/dates_file_text.h"
#include "register/record_text.h"
#include "register/register_files.h"

namespace selvano {
namespace {

bool is_name_token(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(kMaxNameLength))
        return false;
    for (char c : name) {
        if (is_blank(c))
            return false;
    }
    return true;
}

// The readers take each name as one token of at most 29 characters, a rating
// as a finite float and at most 300 scalps: a record they would refuse is never
// written, since it would make the whole file unreadable.
void check_writable(const player_& player) {
    // Made only for a message: this is asked of every player at every write.
    const auto who = [&] { return player.first_name + " " + player.surname; };
    if (!is_name_token(player.first_name) || !is_name_token(player.surname) ||
        !is_name_token(player.town)) {
        throw Error(pl("Zawodnik ") + who() +
                    pl(" ma imię, nazwisko lub miejscowość, których nie można zapisać w pliku "
                       "rejestru (od 1 do 29 znaków, bez odstępów). Nic nie zostało zapisane."));
    }
    if (!fits_float(static_cast<double>(player.rank))) {
        throw Error(pl("Zawodnik ") + who() +
                    pl(" ma ranking, którego nie można zapisać. Nic nie zostało zapisane."));
    }
    if (player.games < 0 || player.games > kMaxScalps) {
        throw Error(pl("Zawodnik ") + who() +
                    pl(" ma błędną liczbę skalpów. Nic nie zostało zapisane."));
    }
}

std::string players_file_content(const Register& reg) {
    size_t expected = 0;
    for (const auto& player : reg.players) {
        check_writable(*player);
        expected += 64 + 5 * static_cast<size_t>(player->games);
    }
    std::string out;
    reserve_large(out, expected);
    for (const auto& player : reg.players) {
        append_record_header(out, *player, player->rank, player->games);
        // "%d " for each scalp, the line made in one buffer: a number takes at
        // most 20 characters.
        std::array<char, kMaxScalps * 21 + 1> line;
        char* end = line.data();
        for (int i = 0; i < player->games; ++i) {
            end = put_int(end, player->scalps[static_cast<size_t>(i)]);
            *end++ = ' ';
        }
        *end++ = '\n';
        out.append(line.data(), end);
    }
    return out;
}

// Both files are replaced together or neither is.
void commit_register(FileCommit& files) {
    try {
        files.commit();
    } catch (const CommitPendingError&) {
        throw;
    } catch (const FileWriteError& error) {
        throw RegisterWriteError(error.what(), false, false);
    }
}

// A register file with `records` added at its end. A file that exists but
// cannot be read throws FileReadError: appending to what could be read would
// replace it by the new records alone.
std::string appended(const std::filesystem::path& dir, const char* file, std::string_view records) {
    std::string whole;
    try {
        if (std::optional<std::string> old = read_file(dir / file, file))
            whole = std::move(*old);  // a missing file is appended to as empty
    } catch (const FileReadError& error) {
        throw FileReadError(error.what() + pl(", więc nowi zawodnicy nie zostali dopisani."));
    }
    // A hand-edited file may lack its last line end; the new record must not
    // stick to the last token.
    if (!whole.empty() && !is_blank(whole.back()))
        whole.append(1, '\n');
    whole.append(records);
    return whole;
}

}  // namespace

RegisterPartialError::RegisterPartialError(const Register& reg)
    : Error(pl("Najpierw należy naprawić pliki rejestru zawodników (") + kPlayersFile + ", " +
            kDatesFile +
            pl("): zostały wczytane tylko częściowo, a ich zapis usunąłby dane zawodników "
               "zapisanych za błędnym miejscem. Nic nie zostało zapisane.") +
            (reg.load_error.empty() ? std::string() : "\n" + reg.load_error)) {}

std::string partial_register_notice(const Register& reg) {
    return reg.load_error + "\n" +
           pl("Wczytano tylko zawodników zapisanych przed błędnym miejscem. Dopóki pliki rejestru "
              "nie zostaną naprawione, zmian nie można zapisać.");
}

std::string register_load_notice(const Register& reg) {
    // What the histories still being read bring is told when they are joined.
    if (reg.pending_histories != nullptr)
        return {};
    if (reg.partial)
        return partial_register_notice(reg);
    return reg.load_warning;
}

// Both contents are prepared before anything is written: a fault in the old
// Daty.stt, or a player the readers would refuse, stops the write with both
// files as they were.
RegisterFileTexts register_file_texts(const std::filesystem::path& dir, const Register& reg) {
    if (reg.partial)
        throw RegisterPartialError(reg);
    std::string players = players_file_content(reg);
    return {std::move(players), dates_file_text(dir, reg)};
}

RegisterFileContents register_file_contents(const std::filesystem::path& dir, const Register& reg) {
    RegisterFileTexts prepared = register_file_texts(dir, reg);
    return {std::move(prepared.players), prepared.dates.flat()};
}

void stage_register(FileCommit& files, const Register& reg) {
    const std::filesystem::path& dir = files.data_dir();
    // The new Daty.stt is staged from its pieces without being put together.
    const RegisterFileTexts prepared = register_file_texts(dir, reg);
    try {
        files.stage(dir / kPlayersFile, prepared.players);
        files.stage(dir / kDatesFile, prepared.dates.views());
    } catch (const FileWriteError& error) {
        throw RegisterWriteError(error.what(), false, false);
    }
}

void write_register(const std::filesystem::path& dir, const Register& reg) {
    FileCommit files(dir);
    stage_register(files, reg);
    commit_register(files);
}

void append_players(const std::filesystem::path& dir, const Register& reg,
                    const std::vector<const player_*>& added) {
    if (reg.partial)
        throw RegisterPartialError(reg);
    if (added.empty())
        return;
    for (const player_* player : added)
        check_writable(*player);
    std::string records;
    for (const player_* player : added) {
        append_record_header(records, *player, player->rank, 0);
        records.append(1, '\n');
    }
    // Both files get the same lines: an empty scalp line, or the closing empty
    // line. Both are read before either is written, so an unreadable one stops
    // the append with both files as they were.
    FileCommit files(dir);
    try {
        files.stage(dir / kPlayersFile, appended(dir, kPlayersFile, records));
        files.stage(dir / kDatesFile, appended(dir, kDatesFile, records));
    } catch (const FileWriteError& error) {
        throw RegisterWriteError(error.what(), false, false);
    }
    commit_register(files);
}

}  // namespace selvano
