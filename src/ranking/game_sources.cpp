/*
 * Explains a player's stored dated scalps by looking for the games that produced them among the
 * archive list and the current tournament. The player's games are grouped by the whole day of
 * their tournament's date, and each day's history entries take those games in turn. An entry gets
 * a note only when the game at its turn has the same scalp; otherwise it stays empty but still
 * uses up that turn.
 */
#include "ranking/game_sources.h"

#include <cmath>
#include <map>

#include "core/cp1250.h"
#include "ranking/scalps.h"

namespace selvano {
namespace {

// A game of the player in a tournament of some day.
struct KnownGame {
    const tournament_* tournament;
    const game_* game;
};

// Identity first; otherwise a's current name must equal b's current name or, when b was renamed,
// b's old name, so a player still under the name b had before renaming matches b.
bool same_player(const player_& a, const player_& b) {
    if (&a == &b)
        return true;
    // Tournaments read for the archive screen link into a register of their own.
    const auto& first = b.name_changed ? b.old_first_name : b.first_name;
    const auto& surname = b.name_changed ? b.old_surname : b.surname;
    return (a.first_name == b.first_name && a.surname == b.surname) ||
           (a.first_name == first && a.surname == surname);
}

// Active participants come before the withdrawn, and withdrawn entries without a participant are
// skipped.
template <typename Visit>
void each_participant(const tournament_& tournament, Visit&& visit) {
    for (const auto& participant : tournament.participants)
        visit(*participant);
    for (const withdrawn_& gone : tournament.withdrawn) {
        if (gone.participant)
            visit(*gone.participant);
    }
}

// The first matching participant in visiting order wins; participants with no player are never
// matched.
const participant_* participant_of(const tournament_& tournament, const player_& player) {
    const participant_* found = nullptr;
    each_participant(tournament, [&](const participant_& participant) {
        if (found == nullptr && participant.player != nullptr &&
            same_player(*participant.player, player))
            found = &participant;
    });
    return found;
}

// Finds the participant with this number in the same order, or nullptr when none has it.
const participant_* numbered(const tournament_& tournament, int number) {
    const participant_* found = nullptr;
    each_participant(tournament, [&](const participant_& participant) {
        if (found == nullptr && participant.number == number)
            found = &participant;
    });
    return found;
}

}  // namespace

std::vector<std::string> game_sources(std::span<const DatedScalp> history, const player_& player,
                                      const AppState& state) {
    std::vector<const tournament_*> tournaments;
    for (const auto& tournament : state.archive_list)
        tournaments.push_back(tournament.get());
    // The current tournament is added last, so its games follow the archived games of the same
    // day.
    if (state.current_tournament)
        tournaments.push_back(state.current_tournament.get());

    // The player's games by the day of their tournament, in list order.
    std::map<double, std::vector<KnownGame>> by_day;
    for (const tournament_* tournament : tournaments) {
        const participant_* participant = participant_of(*tournament, player);
        if (participant == nullptr)
            continue;
        // std::trunc drops the fraction of the date, so tournaments dated 45000.25 and 45000.75
        // share day 45000; a participant with no games still creates the day's empty group.
        std::vector<KnownGame>& games = by_day[std::trunc(tournament->date)];
        for (int i = 0; i < participant->games; ++i)
            games.push_back({tournament, &participant->history[static_cast<size_t>(i)]});
    }

    std::vector<std::string> notes(history.size());
    std::map<double, size_t> taken;
    for (size_t i = 0; i < history.size(); ++i) {
        const double day = std::trunc(history[i].date);
        const auto games = by_day.find(day);
        if (games == by_day.end())
            continue;
        // The turn counter advances before any check, so an entry that ends up unmatched still
        // uses up its game.
        const size_t k = taken[day]++;
        // A day with more history entries than known games leaves the extra entries without a
        // note.
        if (k >= games->second.size())
            continue;
        const KnownGame& known = games->second[k];
        if (scalp(*known.game) != history[i].scalp)
            continue;
        std::string note = pl("Turniej: ") + known.tournament->name + ", runda " +
                           std::to_string(known.game->round);
        // The opponent is looked up by number in the same tournament; when none is found, the note
        // keeps only its first line.
        if (const participant_* opponent = numbered(*known.tournament, known.game->opponent);
            opponent != nullptr && opponent->player != nullptr) {
            note += "\n" + pl("Przeciwnik: ") + opponent->player->first_name + " " +
                    opponent->player->surname;
        }
        notes[i] = std::move(note);
    }
    return notes;
}

}  // namespace selvano
