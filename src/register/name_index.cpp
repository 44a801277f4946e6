#include "register/name_index.h"

#include <functional>

namespace selvano {

std::size_t NameIndex::KeyHash::operator()(const Key& key) const {
    const std::size_t first = std::hash<std::string_view>()(key.first_name);
    const std::size_t second = std::hash<std::string_view>()(key.surname);
    return first ^ (second + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

NameIndex::NameIndex(const Register& reg) {
    players_.reserve(reg.players.size());
    for (const auto& player : reg.players) {
        // The first player of a name stays; later ones of the same name are
        // never found by name.
        players_.try_emplace(Key{player->first_name, player->surname}, player.get());
    }
}

player_* NameIndex::find(std::string_view first_name, std::string_view surname) const {
    const auto found = players_.find(Key{first_name, surname});
    return found == players_.end() ? nullptr : found->second;
}

}  // namespace selvano
