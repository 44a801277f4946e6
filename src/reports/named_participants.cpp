/*
 * Builds a lookup from start number to participant and its full name, each name made by full_name
 * once when the lookup is built. The constructor feeds the active participants, then the withdrawn
 * ones, through add, which keeps the first holder of each number. A number from 0 to the combined
 * count goes into the vector by position; any other goes into the map. find and name both go
 * through named, which checks the slot or the map.
 */
#include "reports/named_participants.h"

#include "pairing/player_names.h"

namespace selvano {

NamedParticipants::NamedParticipants(const tournament_& tournament) {
    // One slot for each number from 0 to the combined count: 20 active and 3 withdrawn give 24
    // slots, numbers 0 to 23.
    by_number_.resize(tournament.participants.size() + tournament.withdrawn.size() + 1);
    for (const auto& participant : tournament.participants)
        add(*participant);
    for (const auto& entry : tournament.withdrawn)
        add(*entry.participant);
}

void NamedParticipants::add(const participant_& participant) {
    const int number = participant.number;
    if (number >= 0 && static_cast<size_t>(number) < by_number_.size()) {
        Named& slot = by_number_[static_cast<size_t>(number)];
        if (slot.participant == nullptr)
            slot = {&participant, full_name(participant)};
        return;
    }
    // try_emplace leaves an existing entry as it is: the same first-holder rule for numbers
    // outside the vector.
    others_.try_emplace(number, Named{&participant, full_name(participant)});
}

const NamedParticipants::Named* NamedParticipants::named(int number) const {
    if (number >= 0 && static_cast<size_t>(number) < by_number_.size()) {
        const Named& slot = by_number_[static_cast<size_t>(number)];
        // An in-range number is never put in the map, so an empty slot means nobody holds it.
        return slot.participant != nullptr ? &slot : nullptr;
    }
    const auto found = others_.find(number);
    return found != others_.end() ? &found->second : nullptr;
}

const participant_* NamedParticipants::find(int number) const {
    const Named* found = named(number);
    return found != nullptr ? found->participant : nullptr;
}

const std::string& NamedParticipants::name(int number) const {
    // A static empty string, so the reference returned for a missing number stays valid.
    static const std::string kNobody;
    const Named* found = named(number);
    return found != nullptr ? found->name : kNobody;
}

}  // namespace selvano
