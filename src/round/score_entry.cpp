/*
 * Serves the score panel of the open round: it picks the table for a pair-list line, reads the two
 * typed scores, stores them in the score array and builds the view shown afterwards. An entry runs
 * read_table_scores, then the round-open check, then record_table_scores, then open_round_view.
 * The overload with a data folder also keeps the open round on disk.
 */
#include "round/score_entry.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/typed_number.h"
#include "pairing/pair_list.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "round/standings.h"
#include "storage/open_round_file.h"

namespace selvano {
namespace {

int table_count(const AppState& state) {
    // Integer division leaves out the bye slot, so 7 slots give 3 tables.
    return static_cast<int>(state.pair_array.size() / 2);
}

void require_table(const AppState& state, int table) {
    // Refusing a score array of another length keeps the writes to both seats of a table inside
    // it. The message numbers tables from 1.
    if (table < 0 || table >= table_count(state) ||
        state.score_array.size() != state.pair_array.size()) {
        throw Error(pl("Runda nie ma stołu ") + std::to_string(table + 1) + ".");
    }
}

}  // namespace

std::optional<int> table_for_line(const AppState& state, int selected_line) {
    const int line = selected_line < 0 ? 0 : selected_line;
    // A line equal to table_count is the bye line of an odd field, so it gives nullopt, like any
    // line past the list.
    if (!state.round_open || line >= table_count(state))
        return std::nullopt;
    return line;
}

TablePlayers table_players(const AppState& state, int table) {
    require_table(state, table);
    const ParticipantIndex index(current_tournament(state));
    const size_t first = 2 * static_cast<size_t>(table);
    return {full_name(index.at(state.pair_array[first])),
            full_name(index.at(state.pair_array[first + 1]))};
}

void record_table_scores(AppState& state, int table, int first, int second) {
    require_table(state, table);
    const size_t slot = 2 * static_cast<size_t>(table);
    state.score_array[slot] = first;
    state.score_array[slot + 1] = second;
}

std::optional<size_t> first_slot_without_score(const std::vector<int>& scores) {
    for (size_t i = 0; i < scores.size(); ++i) {
        if (scores[i] == kNoScore)
            return i;
    }
    return std::nullopt;
}

bool all_tables_scored(const std::vector<int>& scores) {
    // An empty array counts as fully scored.
    const size_t paired = scores.size() - scores.size() % 2;
    for (size_t i = 0; i < paired; ++i) {
        if (scores[i] == kNoScore)
            return false;
    }
    return true;
}

int proposed_line(const std::vector<int>& scores) {
    const auto slot = first_slot_without_score(scores);
    return slot ? static_cast<int>(*slot / 2) : 0;
}

std::optional<int> read_score(std::string_view text) {
    return typed_integer(text);
}

TableScores read_table_scores(std::string_view first, std::string_view second) {
    const std::string_view texts[] = {first, second};
    const char* const fields[] = {"Wynik pierwszego zawodnika", "Wynik drugiego zawodnika"};
    int scores[2] = {0, 0};
    // Emptiness is checked for both fields before any parsing, so an empty second field is refused
    // even when the first holds letters.
    for (int field = 0; field < 2; ++field) {
        if (texts[field].empty())
            throw ScoreRefusal(pl("Proszę podać wynik"), field);
    }
    for (int field = 0; field < 2; ++field) {
        // Letters are a slip, never a score of 0.
        const std::optional<int> score = read_score(texts[field]);
        if (!score)
            throw ScoreRefusal(not_a_whole_number(pl(fields[field])), field);
        scores[field] = *score;
    }
    for (int field = 0; field < 2; ++field) {
        // Reading saturates, so a run of digits too long for an int lands here too.
        if (scores[field] < kLowestScore || scores[field] > kHighestScore) {
            throw ScoreRefusal(pl("Wynik musi leżeć w przedziale od ") +
                                   std::to_string(kLowestScore) + " do " +
                                   std::to_string(kHighestScore) + ".",
                               field);
        }
    }
    return {scores[0], scores[1]};
}

ScoreEntryResult enter_table_scores(AppState& state, int table, std::string_view first,
                                    std::string_view second) {
    const TableScores scores = read_table_scores(first, second);
    // The texts are read before this check, so a typing slip is reported first; either refusal
    // stores nothing.
    if (!state.round_open)
        throw Error(pl("Nie rozpoczęto nowej rundy"));
    record_table_scores(state, table, scores.first, scores.second);
    return open_round_view(state);
}

ScoreEntryResult open_round_view(const AppState& state) {
    const tournament_& tournament = current_tournament(state);
    ScoreEntryResult result;
    result.pair_lines = pair_list_lines(tournament, state.pair_array, state.score_array);
    result.live_standings = live_standings_lines(tournament, state.pair_array, state.score_array);
    result.proposed_line = proposed_line(state.score_array);
    result.all_scored = all_tables_scored(state.score_array);
    return result;
}

ScoreEntryResult enter_table_scores(AppState& state, const std::filesystem::path& data_dir,
                                    int table, std::string_view first, std::string_view second) {
    ScoreEntryResult result = enter_table_scores(state, table, first, second);
    // A failure to write is only recorded; the score stays in the arrays.
    result.failures.attempt([&] { keep_open_round(state, data_dir); });
    return result;
}

}  // namespace selvano
