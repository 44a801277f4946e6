// The open round kept across a crash: the round's pair and score arrays in a
// small file of their own beside the state file ("<name>.rnd" in the
// tournament folder), rewritten after the pairing, after every confirmed
// score, after a manual change and after a change of the field during the
// round; the acceptance and the cancellation remove it. The state file never
// holds an open round.
//
// Format (code page 1250, tokens separated by blanks and line ends):
//     Runda <n>
//     <number of slots>
//     <start numbers of the pair array, in slot order>
//     <scores in slot order, "-" for a slot without a score>
//     Koniec
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/file_commit.h"
#include "core/user_prompt.h"

namespace selvano {

std::filesystem::path open_round_file_path(const std::filesystem::path& data_dir,
                                           std::string_view name);

std::string open_round_text(int round, const std::vector<int>& pairs,
                            const std::vector<int>& scores);

// Replaces the file by the current tournament's open round (through a work
// file); nothing without an open round. Throws FileWriteError.
void keep_open_round(const AppState& state, const std::filesystem::path& data_dir);

// The same file staged into a save of several files (core/file_commit.h), so
// that it is replaced together with the state file of the same field;
// nothing without an open round. Throws FileWriteError.
void stage_open_round(FileCommit& files, const AppState& state);

// Removes the file; nothing when there is none. Throws FileWriteError.
void forget_open_round(const std::filesystem::path& data_dir, std::string_view name);

struct KeptRound {
    int round = 0;
    std::vector<int> pairs;
    std::vector<int> scores;
    int entered_tables = 0;
};

// The kept round of `tournament`, nullopt when there is none. Throws
// FileFormatError naming the file when it cannot be read, is cut short, or
// does not fit: a round number other than rounds_played + 1, a number that is
// not an active participant or appears twice, a slot count other than the
// field's, a table with one score only, a score on the bye.
std::optional<KeptRound> read_open_round(const std::filesystem::path& data_dir,
                                         const tournament_& tournament);

// The lines the close question adds while a round is open: which round, how
// many tables have their scores, and that the continuation takes it up.
// Empty without an open round.
std::string open_round_close_note(const AppState& state);

// At the continuation of a tournament without a round open: a kept round that
// fits is offered under "Potwierdź"; Yes opens it as it was, No removes the
// file. A file that does not fit is reported through the prompt and left
// alone. True when the round was opened.
bool take_up_open_round(AppState& state, const std::filesystem::path& data_dir, UserPrompt& prompt);

}  // namespace selvano
