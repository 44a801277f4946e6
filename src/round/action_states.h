// Which buttons of the action panel are enabled: one state while no round is
// open, another while a round is being played. The screen applies them.
#pragma once

#include <vector>

#include "core/app_state.h"

namespace selvano {

struct ActionButtonStates {
    bool score = false;           // "Podaj Wynik"
    bool round_ok = false;        // "Akceptuj wyniki rundy"
    bool round_cancel = false;    // "Anuluj rundę"
    bool hand_change = false;     // "Ręczna zmiana rozstawienia"
    bool new_round = false;       // "Nowa runda"
    bool round_repair = false;    // "Popraw wyniki poprzedniej rundy"
    bool equal = false;           // "Wyrównania"
    bool change_field = false;    // "Zmień skład turnieju"
    bool end_no_ranking = false;  // "Zakończ Turniej (bez rankingu)"
    bool end_ranking = false;     // "Zakończ Turniej (ranking)"

    bool operator==(const ActionButtonStates&) const = default;
};

// Between rounds: a new round, equalisations, field changes and the endings;
// the correction of earlier rounds once a round has been played.
ActionButtonStates no_round_state(const tournament_& tournament);

// During a round: scores, cancellation, manual pairing and field changes;
// acceptance only once every table is scored (a score array that does not
// cover the whole field is not).
ActionButtonStates round_state(const tournament_& tournament, const std::vector<int>& score_array);

}  // namespace selvano
