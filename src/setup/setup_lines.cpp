/*
 * Formats the lines of the setup lists and of the starting standings with fixed-width strprintf
 * columns; only the rating column depends on the settings.
 */
#include "setup/setup_lines.h"

#include "core/text_format.h"

namespace selvano {
namespace {

std::string rating_text(const player_& player, const Settings& settings) {
    // The same waiting-room threshold as tournament_rank, so the register shows 100.00 exactly
    // where the rank becomes 100.
    if (player.games < settings.RANK_START)
        return "100.00";
    return strprintf("%.2f", static_cast<double>(player.rank));
}

}  // namespace

std::string all_player_line(const player_& player, const Settings& settings) {
    // The register list puts the surname first; the field list and the standings put the first
    // name first.
    const std::string name = player.surname + " " + player.first_name;
    // The widths pad but do not cut, so a name longer than 22 bytes pushes the town and rating to
    // the right.
    return strprintf("%-22s %-12s %6s", name.c_str(), player.town.c_str(),
                     rating_text(player, settings).c_str());
}

std::string tour_player_line(const participant_& participant) {
    const player_& player = *participant.player;
    const std::string name = player.first_name + " " + player.surname;
    return strprintf("%-22s %-12s %3d", name.c_str(), player.town.c_str(), participant.tour_rank);
}

std::vector<std::string> start_classification_lines(const tournament_& tournament) {
    std::vector<std::string> lines;
    lines.reserve(tournament.participants.size());
    for (const auto& participant : tournament.participants) {
        const player_& player = *participant->player;
        const std::string name = player.first_name + " " + player.surname;
        // The number is the one given at the start, counting from 1; %2d keeps the columns aligned
        // up to 99.
        lines.push_back(strprintf("%2d.%-22s %-12s %3d", participant->number, name.c_str(),
                                  player.town.c_str(), participant->tour_rank));
    }
    return lines;
}

}  // namespace selvano
