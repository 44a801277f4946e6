// The participants of a tournament by start number, each with its full name
// made once: the player histories name an opponent in every game, tens of
// thousands of times in a large event.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/records.h"

namespace selvano {

class NamedParticipants {
  public:
    // Active participants first, then the withdrawn: the first holder of a
    // number is the one found, as find_participant finds it.
    explicit NamedParticipants(const tournament_& tournament);

    // The participant with the start number, or nullptr.
    const participant_* find(int number) const;
    // Its full name ("first surname"); empty for a number nobody holds.
    const std::string& name(int number) const;

  private:
    struct Named {
        const participant_* participant = nullptr;
        std::string name;
    };
    const Named* named(int number) const;
    void add(const participant_& participant);

    // Start numbers run from 1 to about the field's size: most are looked up
    // by position, any other through the map.
    std::vector<Named> by_number_;
    std::unordered_map<int, Named> others_;
};

}  // namespace selvano
