/*
 * Adds and removes participants of the current tournament's field, chosen by line from the
 * register list, and tells whether the start may go ahead. A player is found in the field by
 * comparing the participant's player pointer with the register entry, so each register player can
 * be in the field only once. Removal goes by position in the participant list. Every refusal is a
 * SetupRefusal with a code page 1250 message, thrown before anything is changed.
 */
#include "setup/field.h"

#include <cstddef>

#include "core/cp1250.h"
#include "setup/setup_refusal.h"
#include "setup/tournament_rank.h"

namespace selvano {
namespace {

// Space, bytes below it and DEL count as blank; bytes from 0x80 up, the code page's letters, do
// not.
bool blank_or_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

// A negative line (nothing selected) and a line past the end both fail; the int is cast only after
// its sign is checked.
bool valid_line(int line, std::size_t size) {
    return line >= 0 && static_cast<std::size_t>(line) < size;
}

}  // namespace

participant_& add_to_field(AppState& state, int register_line) {
    const PlayerList& players = state.register_list.players;
    if (players.empty())
        throw SetupRefusal(pl("Proszę najpierw dodać zawodników do bazy"));
    if (!valid_line(register_line, players.size())) {
        throw SetupRefusal(pl("Nie wybrano zawodnika do dodania."));
    }
    player_* player = players[static_cast<std::size_t>(register_line)].get();
    tournament_& tournament = *state.current_tournament;
    for (const auto& participant : tournament.participants) {
        // Pointer identity: the same register player object, not an equal name.
        if (participant->player == player) {
            throw SetupRefusal(pl("Ten zawodnik już bierze udział w turnieju"));
        }
    }
    auto participant = std::make_unique<participant_>();
    participant->player = player;
    // The rank is fixed now from the register rating; an override of -1 means none, since the rank
    // code treats only an override of 0 or more as set.
    participant->tour_rank = tournament_rank(*player, state.settings);
    participant->rank_override = -1.0f;
    tournament.participants.push_back(std::move(participant));
    return *tournament.participants.back();
}

int next_line_outside_field(const AppState& state, int register_line) {
    const PlayerList& players = state.register_list.players;
    const int size = static_cast<int>(players.size());
    const tournament_* tournament = state.current_tournament.get();
    const auto inField = [&](const player_* player) {
        if (tournament == nullptr)
            return false;
        for (const auto& participant : tournament->participants) {
            if (participant->player == player)
                return true;
        }
        return false;
    };
    // Stops at the last line: going round to the top would offer the first
    // player again to a director who is still pressing Enter.
    for (int line = (register_line < 0 ? 0 : register_line + 1); line < size; ++line) {
        if (!inField(players[static_cast<std::size_t>(line)].get()))
            return line;
    }
    return -1;
}

void remove_from_field(AppState& state, int field_line) {
    auto& participants = state.current_tournament->participants;
    if (!valid_line(field_line, participants.size())) {
        throw SetupRefusal(pl("Nie wybrano zawodnika do usunięcia."));
    }
    // Erasing the owning pointer frees the participant, and the later participants move up one
    // line.
    participants.erase(participants.begin() + field_line);
}

bool start_allowed(const tournament_& tournament, std::string_view name) {
    if (tournament.count() < 2)
        return false;
    // One byte that is not blank is enough, which is the same as a name left non-empty after
    // trimming.
    for (char c : name) {
        if (!blank_or_control(c))
            return true;
    }
    return false;
}

}  // namespace selvano
