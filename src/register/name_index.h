// Finding register players by first name and surname without walking the
// register: each name leads to the first player of that name in register
// order, the one a walk from the head would find.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "core/app_state.h"

namespace selvano {

class NameIndex {
  public:
    // Holds views of the players' names: build it again after the register
    // gains, loses, renames or reorders players.
    explicit NameIndex(const Register& reg);

    // The first player with exactly these names (byte for byte), or nullptr.
    player_* find(std::string_view first_name, std::string_view surname) const;

  private:
    struct Key {
        std::string_view first_name;
        std::string_view surname;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, player_*, KeyHash> players_;
};

}  // namespace selvano
