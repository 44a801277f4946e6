/*
 * Changes the field of the current tournament: a register player joins, or a participant leaves
 * and later returns. Callers pick with player_to_admit or participant_to_withdraw, ask with
 * admission_question or withdrawal_question, and then act with admit_player or
 * withdraw_participant. The acting functions repeat the activity and field-size checks themselves.
 * While a round is open, check_open_round validates pair_array and score_array before anything
 * moves, and the repair functions of open_round_repair adjust them to the new field. A leaver's
 * record goes to tournament.withdrawn, and admission takes it back from there.
 */
#include "round/field_change.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/round_table.h"
#include "round/open_round_repair.h"
#include "setup/tournament_rank.h"

namespace selvano {
namespace {

// Withdrawal is refused at this size or below, so a field never drops under two.
constexpr int kMinField = 2;

std::string first_and_surname(const participant_& participant) {
    return participant.player->first_name + " " + participant.player->surname;
}

bool is_active(const tournament_& tournament, const player_* player) {
    return std::any_of(tournament.participants.begin(), tournament.participants.end(),
                       [player](const auto& p) { return p->player == player; });
}

// Withdrawn numbers count too, so a returning participant never finds his number taken: active 1,
// 2, 5 and withdrawn 7 give 8, and an empty tournament gives 1.
int next_number(const tournament_& tournament) {
    int largest = 0;
    for (const auto& p : tournament.participants)
        largest = std::max(largest, p->number);
    for (const auto& w : tournament.withdrawn)
        largest = std::max(largest, w.participant->number);
    return largest + 1;
}

// The slot's participant in the open round; the arrays were checked before.
const participant_& seated(const AppState& state, std::size_t slot) {
    // check_open_round has already matched the array sizes, ruled out duplicates and seated every
    // active participant, so every slot holds an active number and the lookup is not tested for a
    // miss.
    return *find_participant(*state.current_tournament, state.pair_array[slot]);
}

}  // namespace

player_& player_to_admit(AppState& state, int register_line) {
    PlayerList& players = state.register_list.players;
    if (register_line < 0 || static_cast<std::size_t>(register_line) >= players.size())
        throw Error(pl("Nie wybrano zawodnika do dodania."));
    player_& player = *players[static_cast<std::size_t>(register_line)];
    if (is_active(current_tournament(state), &player))
        throw Error(pl("Ten zawodnik już bierze udział w turnieju"));
    return player;
}

std::optional<std::string> admission_question(const AppState& state) {
    if (!state.round_open)
        return std::nullopt;
    check_open_round(state);
    const std::size_t n = state.pair_array.size();
    // An even field gets the newcomer at a new last slot with no partner, so he has the bye: with
    // 4 seated he goes to slot 4.
    if (n % 2 == 0) {
        return pl(
            "Dodany zawodnik będzie pauzował w bieżącej rundzie. Na pewno go dodać do "
            "zawodów teraz?");
    }
    // In an odd field the bye participant sits in slot n-1, and the newcomer at slot n joins him:
    // with 5 seated, slot 4 and the new slot 5 form the last table.
    return pl("Przeciwnikiem dodanego zawodnika w bieżącej rundzie będzie ") +
           first_and_surname(seated(state, n - 1)) + pl(". Na pewno go dodać do zawodów teraz?");
}

participant_& admit_player(AppState& state, player_& player) {
    tournament_& tournament = current_tournament(state);
    if (is_active(tournament, &player))
        throw Error(pl("Ten zawodnik już bierze udział w turnieju"));
    // Both refusals come before the withdrawn list or the arrays change, so a refused admission
    // leaves the state as it was.
    check_open_round(state);

    std::unique_ptr<participant_> participant;
    auto& withdrawn = tournament.withdrawn;
    const auto returning = std::find_if(withdrawn.begin(), withdrawn.end(), [&](const auto& w) {
        return w.participant->player == &player;
    });
    // A returning participant takes his own record back, with its number, points and history, and
    // that record leaves the withdrawn list.
    if (returning != withdrawn.end()) {
        participant = std::move(returning->participant);
        withdrawn.erase(returning);
    } else {
        participant = std::make_unique<participant_>();
        participant->player = &player;
        participant->rank_override = -1.0f;
        participant->tour_rank = tournament_rank(player, state.settings);
        participant->number = next_number(tournament);
    }
    // The arrays grow before the participant is appended, and both end up one longer, so the array
    // size again matches count().
    if (state.round_open)
        repair_for_admission(state.pair_array, state.score_array, participant->number);
    tournament.participants.push_back(std::move(participant));
    return *tournament.participants.back();
}

participant_& participant_to_withdraw(AppState& state, int field_line) {
    tournament_& tournament = current_tournament(state);
    if (field_line < 0 || field_line >= tournament.count())
        throw Error(pl("Proszę wybrać zawodnika do usunięcia."));
    // Two or fewer active participants are refused, matching kMinField.
    if (tournament.count() <= kMinField)
        throw Error(pl("W turnieju musi brać udział przynajmniej dwóch zawodników."));
    return *tournament.participants[static_cast<std::size_t>(field_line)];
}

std::optional<std::string> withdrawal_question(const AppState& state, const participant_& leaver) {
    if (!state.round_open)
        return std::nullopt;
    check_open_round(state);
    const std::vector<int>& pairs = state.pair_array;
    const std::size_t n = pairs.size();
    const auto s = static_cast<std::size_t>(slot_of(pairs, leaver.number));
    // A leaver in the last slot of an odd field is the bye participant, and his leaving changes no
    // table.
    if (n % 2 == 1 && s == n - 1)
        return pl("Na pewno usunąć z zawodów pauzującego zawodnika teraz?");
    // Slots 2k and 2k+1 share a table, so slot 3 faces slot 2 and slot 2 faces slot 3.
    const participant_& opponent = seated(state, s % 2 == 0 ? s + 1 : s - 1);
    // In an odd field the opponent and the bye participant meet at the leaver's table, as
    // repair_for_withdrawal arranges.
    if (n % 2 == 1) {
        return pl("Usunięcie zawodnika spowoduje, że w bieżącej rundzie zagrają ze sobą ") +
               first_and_surname(opponent) + pl(" i ") + first_and_surname(seated(state, n - 1)) +
               pl(". Na pewno usunąć go z zawodów teraz?");
    }
    // In an even field the opponent moves to the end of the array and has the bye.
    return pl("Usunięcie zawodnika spowoduje, że w bieżącej rundzie ") +
           first_and_surname(opponent) +
           pl(" będzie mieć pauzę. Na pewno usunąć go z zawodów teraz?");
}

void withdraw_participant(AppState& state, participant_& leaver) {
    tournament_& tournament = current_tournament(state);
    auto& active = tournament.participants;
    const auto found = std::find_if(active.begin(), active.end(),
                                    [&](const auto& p) { return p.get() == &leaver; });
    if (found == active.end())
        throw Error(pl("Tego zawodnika nie ma wśród grających w turnieju."));
    if (tournament.count() <= kMinField)
        throw Error(pl("W turnieju musi brać udział przynajmniej dwóch zawodników."));
    check_open_round(state);

    // The arrays are mended on copies first: nothing moves unless all of it can.
    std::vector<int> pairs = state.pair_array;
    std::vector<int> scores = state.score_array;
    // repair_for_withdrawal throws when the leaver is not seated, and at that point only the
    // copies have changed.
    if (state.round_open)
        repair_for_withdrawal(pairs, scores, leaver.number);
    // The record is moved into withdrawn before the erase, because erasing first would destroy it.
    tournament.withdrawn.push_back({std::move(*found)});
    active.erase(found);
    // The repaired arrays replace the state's only after the field has changed, so both stay in
    // step.
    state.pair_array = std::move(pairs);
    state.score_array = std::move(scores);
}

void check_rank_change_allowed(const participant_& participant) {
    // Points without games also block the change, so a participant who has only received an
    // equalisation is refused too.
    if (participant.games > 0 || participant.big_points > 0)
        throw Error(pl("Zawodnik brał udział w poprzednich rundach."));
}

}  // namespace selvano
