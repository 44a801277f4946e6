// Entering the scores of the open round table by table. The scores live only
// in the round's score array until the round is accepted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/errors.h"
#include "reports/write_failures.h"

namespace selvano {

// A score outside this range is a typing slip: no game gives it, and summing
// such scores over a tournament would overflow the points.
inline constexpr int kLowestScore = kMinGameScore;
inline constexpr int kHighestScore = kMaxGameScore;

// A score the panel refuses; `field` is the edit to correct (0 first, 1 second).
class ScoreRefusal : public Error {
  public:
    ScoreRefusal(const std::string& message, int field) : Error(message), field_(field) {}
    int field() const { return field_; }

  private:
    int field_;
};

// The table the score panel opens for the selected pair-list line (-1 when no
// line is selected reads as line 0). nullopt when nothing is to happen: no
// round open, the bye line of an odd field, or a line past the list.
std::optional<int> table_for_line(const AppState& state, int selected_line);

// The full names of the first and second seat of table t (0-based).
struct TablePlayers {
    std::string first;
    std::string second;
};
TablePlayers table_players(const AppState& state, int table);

// Stores both scores of table t, replacing earlier ones; any value is taken.
// Throws Error for a table the round does not have.
void record_table_scores(AppState& state, int table, int first, int second);

// The smallest slot still without a score (the bye slot of an odd field once
// every table is scored), nullopt when there is none.
std::optional<size_t> first_slot_without_score(const std::vector<int>& scores);

// No slot of a table lacks its score; the bye slot is not looked at.
bool all_tables_scored(const std::vector<int>& scores);

// The pair-list line to select after an entry: the table of the first slot
// without a score, or line 0.
int proposed_line(const std::vector<int>& scores);

// A score as typed into an edit (core/typed_number.h): a whole number,
// nullopt for anything else.
std::optional<int> read_score(std::string_view text);

// Both scores of a table as typed, for a new score and a correction alike.
// Throws ScoreRefusal "Proszę podać wynik" for an empty text, the refusal
// naming the field for a text that is no whole number, and the range message
// for a score outside kLowestScore ... kHighestScore.
struct TableScores {
    int first = 0;
    int second = 0;
};
TableScores read_table_scores(std::string_view first, std::string_view second);

// What the screen shows after a confirmed entry.
struct ScoreEntryResult {
    std::vector<std::string> pair_lines;
    std::vector<std::string> live_standings;
    int proposed_line = 0;
    bool all_scored = false;  // the accept button may be enabled
    WriteFailures failures;   // the open round could not be kept on disk
};

// The pair list, live standings and proposed line of the open round as it
// stands (a round taken up at the continuation of a tournament).
ScoreEntryResult open_round_view(const AppState& state);

// The "OK" of the score panel outside a correction. Throws ScoreRefusal
// "Proszę podać wynik" when a text is empty, and the range message when a
// score lies outside kLowestScore ... kHighestScore; nothing is stored then.
ScoreEntryResult enter_table_scores(AppState& state, int table, std::string_view first,
                                    std::string_view second);

// The same, then the open round is kept on disk (storage/open_round_file.h);
// a file that cannot be written is in `failures`, the score stays entered.
ScoreEntryResult enter_table_scores(AppState& state, const std::filesystem::path& data_dir,
                                    int table, std::string_view first, std::string_view second);

}  // namespace selvano
