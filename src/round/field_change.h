// Changing the field of a running tournament: a register player joins (or a
// participant who left comes back with his own record), a participant leaves
// into the withdrawn list with his record. While a round is open its arrays
// are mended at once (round/open_round_repair.h); the director confirms the
// consequence first with the question given here.
#pragma once

#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/records.h"

namespace selvano {

// The register player at `register_line` (-1: none selected). Throws Error
// "Nie wybrano zawodnika do dodania." or "Ten zawodnik już bierze udział w
// turnieju".
player_& player_to_admit(AppState& state, int register_line);

// While a round is open: who the newcomer will play (the bye participant of
// an odd field) or that he will have the bye. nullopt between rounds.
std::optional<std::string> admission_question(const AppState& state);

// Admit player: a participant who left gets his own record back (number,
// points, history, ranks); anyone else joins with the next free number and
// the rank of a new participant. Appended to the active list; the open
// round's arrays take him in. Throws Error, with nothing changed, when the
// player is already active or the open round's arrays do not match the field.
participant_& admit_player(AppState& state, player_& player);

// The participant at `field_line` of the active list. Throws Error "Proszę
// wybrać zawodnika do usunięcia." (no line) or "W turnieju musi brać udział
// przynajmniej dwóch zawodników." (two or fewer left).
participant_& participant_to_withdraw(AppState& state, int field_line);

// While a round is open: what the leaver's departure does to the round (the
// bye ends, his opponent plays the bye participant, or his opponent has the
// bye). nullopt between rounds.
std::optional<std::string> withdrawal_question(const AppState& state, const participant_& leaver);

// Withdraw participant: the record moves to the end of the withdrawn list and
// the open round's arrays are mended. Throws Error, with nothing changed, when
// two or fewer would stay or the open round's arrays do not match the field.
void withdraw_participant(AppState& state, participant_& leaver);

// The rating of a participant who has played (games or points) is not changed
// any more: throws Error "Zawodnik brał udział w poprzednich rundach.".
void check_rank_change_allowed(const participant_& participant);

}  // namespace selvano
