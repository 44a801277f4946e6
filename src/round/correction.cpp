/*
 * Reads and corrects the scores of stored rounds. stored_round finds a round in the history, and
 * stored_table gives the score panel one table's players and scores. correct_stored_table writes
 * new scores into the stored round and restores the old ones if check_rebuild_possible refuses.
 * The participants' records are not changed here.
 */
#include "round/correction.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/pair_list.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "round/rebuild.h"
#include "round/score_entry.h"

namespace selvano {

// Rounds are searched in list order. With rounds 1, 2 and 3 stored, k = 2 returns round 2.
round_& stored_round(tournament_& tournament, int k) {
    for (const auto& round : tournament.rounds) {
        if (round->round_number >= k)
            return *round;
    }
    throw Error(pl("Nie ma rundy ") + std::to_string(k) + pl(" w historii turnieju."));
}

void check_correction_allowed(const AppState& state) {
    if (state.round_open)
        throw Error(pl("Nie można wprowadza poprawek w trakcie trwania rundy"));
    if (!state.current_tournament || state.current_tournament->rounds_played == 0)
        throw Error(pl("Nie ma rund do poprawiania"));
}

std::vector<std::string> stored_round_lines(const AppState& state, int k) {
    tournament_& tournament = *state.current_tournament;
    const round_& round = stored_round(tournament, k);
    return pair_list_lines(tournament, round.pairs, round.scores);
}

std::optional<StoredTable> stored_table(const AppState& state, int k, int line) {
    tournament_& tournament = *state.current_tournament;
    const round_& round = stored_round(tournament, k);
    const int table = line < 0 ? 0 : line;
    if (table >= round.length() / 2 || round.scores.size() != round.pairs.size())
        return std::nullopt;  // the bye line
    const ParticipantIndex index(tournament);
    // Table t holds its scores at slots 2t and 2t + 1.
    const size_t slot = static_cast<size_t>(table) * 2;
    StoredTable stored;
    stored.table = table;
    stored.first_player = full_name(index.at(round.pairs[slot]));
    stored.second_player = full_name(index.at(round.pairs[slot + 1]));
    stored.first_score = round.scores[slot];
    stored.second_score = round.scores[slot + 1];
    return stored;
}

void correct_stored_table(AppState& state, int k, int table, std::string_view first,
                          std::string_view second) {
    // The same range as a new score: a typing slip here would block every
    // later round.
    const TableScores typed = read_table_scores(first, second);
    const int a = typed.first;
    const int b = typed.second;
    round_& round = stored_round(current_tournament(state), k);
    const int tables = round.length() / 2;
    if (table < 0 || table >= tables || round.scores.size() != round.pairs.size())
        throw Error(pl("Nie ma stołu ") + std::to_string(table + 1) + pl(" w rundzie ") +
                    std::to_string(round.round_number) + ".");
    const size_t slot = static_cast<size_t>(table) * 2;
    const int old_first = round.scores[slot];
    const int old_second = round.scores[slot + 1];
    round.scores[slot] = a;
    round.scores[slot + 1] = b;
    // The new scores are written first because check_rebuild_possible judges the state with them
    // in place. On any exception the old scores are put back and the exception is rethrown, so a
    // refusal leaves the round as it was.
    try {
        check_rebuild_possible(state);
    } catch (...) {
        round.scores[slot] = old_first;
        round.scores[slot + 1] = old_second;
        throw;
    }
}

}  // namespace selvano
