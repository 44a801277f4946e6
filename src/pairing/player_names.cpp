#include "pairing/player_names.h"

namespace selvano {

std::string full_name(const participant_& participant) {
    return participant.player->first_name + " " + participant.player->surname;
}

std::string short_name(const participant_& participant) {
    const std::string& first = participant.player->first_name;
    // An empty first name gives no initial rather than a NUL byte in the text.
    std::string name = first.empty() ? std::string() : first.substr(0, 1);
    return name + "." + participant.player->surname;
}

}  // namespace selvano
