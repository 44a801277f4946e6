/*
 * Keeps a round that is paired but not yet accepted in a small text file beside the state file, so
 * it survives a crash. keep_open_round and stage_open_round write the text built by
 * open_round_text, and forget_open_round deletes the file. At continuation, take_up_open_round
 * reads it back through read_open_round, which parses the fixed token layout and then checks it
 * against the tournament with check_fits. Every writer numbers the round rounds_played + 1, and
 * the reader demands exactly that.
 */
#include "storage/open_round_file.h"

#include <cerrno>
#include <set>

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/token_reader.h"
#include "pairing/round_table.h"
#include "setup/tournament_name.h"

namespace selvano {
namespace {

constexpr const char* kExtension = ".rnd";

// How messages name the file: the way the director knows the folder.
std::string shown(std::string_view name) {
    // For the name "A" this gives "A/A.rnd", the folder and the file as the director sees them.
    const std::string folder(name);
    return folder + "/" + folder + kExtension;
}

std::string numbers_line(const std::vector<int>& values, bool scores) {
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line.append(1, ' ');
        // Only the score line turns kNoScore into "-". For pairs [3, 7, 5] and scores [1, 0,
        // kNoScore], the lines are "3 7 5" and "1 0 -".
        if (scores && values[i] == kNoScore) {
            line.append(1, '-');
        } else {
            line.append(std::to_string(values[i]));
        }
    }
    return line.append(1, '\n');
}

// Checks what the arrays mean for this tournament; `in` names the file.
void check_fits(const TokenReader& in, const tournament_& tournament, const KeptRound& kept) {
    // Only the round after the last played one fits, since the pair array was built for that
    // round.
    if (kept.round != tournament.rounds_played + 1) {
        in.fail(pl("zapisana runda ") + std::to_string(kept.round) +
                pl(" nie jest następną rundą turnieju (rozegrano ") +
                std::to_string(tournament.rounds_played) + ")");
    }
    std::set<int> active;
    for (const auto& participant : tournament.participants)
        active.insert(participant->number);
    std::set<int> seen;
    // Every slot must hold a participant's number, and no number may fill two slots.
    for (int number : kept.pairs) {
        if (active.count(number) == 0)
            in.fail(pl("numer ") + std::to_string(number) + pl(" nie należy do turnieju"));
        if (!seen.insert(number).second)
            in.fail(pl("numer ") + std::to_string(number) + pl(" występuje dwa razy"));
    }
    const size_t n = kept.pairs.size();
    // Slots pair up as tables (0,1), (2,3) and so on, and both scores of a table are present or
    // both absent. With an odd slot count, the last slot is the bye and must stay without a score.
    for (size_t i = 0; i + 1 < n; i += 2) {
        if ((kept.scores[i] == kNoScore) != (kept.scores[i + 1] == kNoScore))
            in.fail(pl("stół ") + std::to_string(i / 2 + 1) + pl(" ma tylko jeden wynik"));
    }
    if (n % 2 == 1 && kept.scores[n - 1] != kNoScore)
        in.fail(pl("pauzujący zawodnik ma wynik"));
}

// Counts tables by their first slot only. For a read file, check_fits guarantees the second slot
// matches, and the test i + 1 < size never reaches a trailing bye slot.
int entered_tables(const std::vector<int>& scores) {
    int entered = 0;
    for (size_t i = 0; i + 1 < scores.size(); i += 2) {
        if (scores[i] != kNoScore)
            ++entered;
    }
    return entered;
}

}  // namespace

std::filesystem::path open_round_file_path(const std::filesystem::path& data_dir,
                                           std::string_view name) {
    return tournament_folder(data_dir, name) /
           platform::path_from_cp1250(std::string(name) + kExtension);
}

std::string open_round_text(int round, const std::vector<int>& pairs,
                            const std::vector<int>& scores) {
    std::string text = "Runda " + std::to_string(round) + "\n";
    text.append(std::to_string(pairs.size())).append(1, '\n');
    text.append(numbers_line(pairs, false));
    text.append(numbers_line(scores, true));
    return text.append("Koniec\n");
}

void keep_open_round(const AppState& state, const std::filesystem::path& data_dir) {
    if (!state.round_open || !state.current_tournament)
        return;
    const tournament_& tournament = *state.current_tournament;
    const std::filesystem::path file = open_round_file_path(data_dir, tournament.name);
    // Not "<name>.tmp": that is the state file's work file.
    std::filesystem::path work = file;
    work += ".tmp";
    std::error_code ignored;  // an existing folder is fine; a missing one fails the write below
    std::filesystem::create_directory(file.parent_path(), ignored);
    try {
        write_file_atomically(
            file, work,
            open_round_text(tournament.rounds_played + 1, state.pair_array, state.score_array));
    } catch (const FileWriteError& error) {
        // Named with its folder, keeping the system's reason that ends the message.
        const std::string text = error.what();
        // The message is rebuilt to name the file as "<name>/<name>.rnd". Only a trailing "
        // (reason)" from the caught message is kept, and without " (" just the new text remains.
        const size_t reason = text.rfind(" (");
        throw FileWriteError(pl("Nie można zapisać pliku ") + shown(tournament.name) +
                             (reason == std::string::npos ? "" : text.substr(reason)));
    }
}

void stage_open_round(FileCommit& files, const AppState& state) {
    if (!state.round_open || !state.current_tournament)
        return;
    const tournament_& tournament = *state.current_tournament;
    files.stage(open_round_file_path(files.data_dir(), tournament.name),
                open_round_text(tournament.rounds_played + 1, state.pair_array, state.score_array));
}

void forget_open_round(const std::filesystem::path& data_dir, std::string_view name) {
    const std::filesystem::path file = open_round_file_path(data_dir, name);
    // A file that is already gone counts as forgotten. errno is saved at once, because building
    // the message calls functions that may change it.
    if (platform::remove_file(file) != 0 && errno != ENOENT) {
        const int error = errno;
        throw FileWriteError(pl("Nie można usunąć pliku ") + shown(name) + " (" +
                             utf8_to_cp1250(platform::error_text(error)).value_or("errno") + ")");
    }
}

std::optional<KeptRound> read_open_round(const std::filesystem::path& data_dir,
                                         const tournament_& tournament) {
    const std::filesystem::path file = open_round_file_path(data_dir, tournament.name);
    std::error_code error;
    // symlink_status does not follow links, so a link or any non-regular entry is reported as
    // unreadable rather than opened. Only a missing entry means there is no kept round.
    const auto status = std::filesystem::symlink_status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    std::optional<TokenReader> in;
    if (status.type() == std::filesystem::file_type::regular)
        in = TokenReader::open(file, shown(tournament.name));
    if (!in)
        throw FileFormatError(pl("Nie można odczytać pliku ") + shown(tournament.name));

    KeptRound kept;
    if (in->word("Runda") != "Runda")
        in->fail(pl("brak słowa \"Runda\""));
    kept.round = in->integer(pl("numer rundy"));
    const int slots = in->integer(pl("liczba miejsc"));
    // The slot count must equal the field's size before any number is read, so a file of the wrong
    // length fails here instead of misaligning pairs and scores.
    if (slots != tournament.count()) {
        in->fail(pl("liczba miejsc ") + std::to_string(slots) + pl(" różni się od liczby ") +
                 pl("zawodników turnieju (") + std::to_string(tournament.count()) + ")");
    }
    for (int i = 0; i < slots; ++i)
        kept.pairs.push_back(in->integer(pl("numer zawodnika")));
    for (int i = 0; i < slots; ++i) {
        const std::string_view token = in->word(pl("wynik"));
        // "-" marks a slot without a score. A written number equal to kNoScore is refused, so that
        // value can only come from "-".
        if (token == "-") {
            kept.scores.push_back(kNoScore);
            continue;
        }
        const auto score = parse_int_token(token);
        if (!score || *score == kNoScore)
            in->fail(pl("niepoprawny wynik: ") + std::string(token));
        kept.scores.push_back(*score);
    }
    if (in->word("Koniec") != "Koniec")
        in->fail(pl("brak słowa \"Koniec\""));
    // Anything after "Koniec" fails, so a file with extra data appended is not taken.
    if (!in->at_end())
        in->fail(pl("dane za słowem \"Koniec\""));
    // The fit is checked only after the whole file has parsed, so a format fault is reported
    // before a mismatch with the tournament.
    check_fits(*in, tournament, kept);
    kept.entered_tables = entered_tables(kept.scores);
    return kept;
}

std::string open_round_close_note(const AppState& state) {
    if (!state.round_open || !state.current_tournament)
        return {};
    const int round = state.current_tournament->rounds_played + 1;
    // Integer division leaves out the bye: 7 slots give 3 tables.
    const int tables = static_cast<int>(state.pair_array.size() / 2);
    return pl("Runda ") + std::to_string(round) + pl(" nie została zaakceptowana (wyniki ") +
           std::to_string(entered_tables(state.score_array)) + pl(" z ") + std::to_string(tables) +
           pl(" stołów). Po ponownym uruchomieniu można ją przywrócić przez \"Kontynuacja "
              "Turnieju\".");
}

bool take_up_open_round(AppState& state, const std::filesystem::path& data_dir,
                        UserPrompt& prompt) {
    // An already open round is never replaced by the file.
    if (state.round_open || !state.current_tournament)
        return false;
    const tournament_& tournament = *state.current_tournament;
    std::optional<KeptRound> kept;
    try {
        kept = read_open_round(data_dir, tournament);
    } catch (const FileFormatError& error) {
        prompt.report(error.what() + pl("\nRunda nie została przywrócona, a plik pozostał "
                                        "bez zmian."));
        return false;
    }
    if (!kept)
        return false;
    const int tables = static_cast<int>(kept->pairs.size() / 2);
    const std::string question = pl("Runda ") + std::to_string(kept->round) +
                                 pl(" nie została zaakceptowana przed "
                                    "zamknięciem programu (wyniki ") +
                                 std::to_string(kept->entered_tables) + pl(" z ") +
                                 std::to_string(tables) + pl(" stołów). Przywrócić tę rundę?");
    // Declining deletes the file, so the question is not asked again at the next continuation. A
    // failed delete throws FileWriteError out of this function.
    if (!prompt.confirm(question)) {
        forget_open_round(data_dir, tournament.name);
        return false;
    }
    // The arrays are restored as kept, including any scores already entered.
    state.pair_array = std::move(kept->pairs);
    state.score_array = std::move(kept->scores);
    state.round_open = true;
    return true;
}

}  // namespace selvano
