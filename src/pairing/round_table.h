// The round table shared by every pairing system: looking participants up by
// start number, past meetings, the bye, the seats at each table and the
// arrays of a new round.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/app_state.h"
#include "core/random.h"
#include "core/records.h"

namespace selvano {

// The active participant with this start number, else the first withdrawn one
// (in withdrawal order), else nullptr. Old pair arrays and histories may hold
// numbers of participants who have left since.
participant_* find_participant(const tournament_& tournament, int number);

// The same lookup for many numbers at once; answers exactly as
// find_participant would.
class ParticipantIndex {
  public:
    explicit ParticipantIndex(const tournament_& tournament);
    participant_* find(int number) const;
    // Throws Error when no participant has the number (the records are inconsistent).
    participant_& at(int number) const;

  private:
    std::unordered_map<int, participant_*> by_number_;
};

// True when `opponent` is the opponent of one of the participant's booked games.
bool have_met(const participant_& participant, int opponent);

// The start number of the participant who sits out this round (odd field):
// in the first round a random one among the participants with tournament rank
// 100 and no points; otherwise, or without such a participant, the one with the
// most games, the last of them in list order.
int choose_bye(const tournament_& tournament, RandomSource& random);

// Throws Error "Poprzednia runda jeszcze trwa" while a round is open.
void require_no_round_open(const AppState& state);

// The tournament being played; throws Error when there is none.
tournament_& current_tournament(AppState& state);
const tournament_& current_tournament(const AppState& state);

// Fresh pair and score arrays for the active field: every slot empty, every
// score "no score".
void new_round_arrays(AppState& state);

// Gives the first seat of every table to the player who has sat there less
// often (seat balance: first seats minus second seats); equal balances are
// decided by a coin toss. The bye slot is left alone.
void balance_seats(const tournament_& tournament, std::vector<int>& pairs, RandomSource& random);

}  // namespace selvano
