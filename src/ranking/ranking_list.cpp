#include "ranking/ranking_list.h"

#include "core/text_format.h"
#include "ranking/scalps.h"
#include "reports/polish_date.h"

namespace selvano {
namespace {

constexpr const char* kHeading =
    "MIEJSCE                                           RANKING     SKALPY / GRY\n";
constexpr const char* kRule =
    "--------------------------------------------------------------------------\n";

std::string display_name(const player_& player) {
    return player.first_name + " " + player.surname;
}

// The ranked players, or the waiting room; `place` runs on from one to the other.
void append_rated(std::string& out, const Register& reg, const Settings& settings, Category wanted,
                  int& place) {
    for (const auto& player : reg.players) {
        if (category_of(*player, settings) != wanted)
            continue;
        appendf(out, "%3d  %-24s %-18s %3d (%6.2f) %6ld / %-3d\n", place++,
                display_name(*player).c_str(), player->town.c_str(), rounded_rank(player->rank),
                static_cast<double>(player->rank), scalp_sum(*player), player->games);
    }
}

}  // namespace

std::string ranking_list_text(const Register& reg, const Settings& settings, double today) {
    std::string out;
    out.reserve(96 * (reg.players.size() + 8));
    appendf(out, "RANKING (z dnia %s)\n\n", polish_date_in_words(today).c_str());
    out += kHeading;
    out += kRule;
    int place = 1;
    append_rated(out, reg, settings, Category::ranked, place);
    out += "\nPOCZEKALNIA\n\n";
    out += kHeading;
    out += kRule;
    append_rated(out, reg, settings, Category::waiting_room, place);
    out += "\nWYPADLI Z RANKINGU\n\n";
    out += "                                                                       GRY\n";
    out += kRule;
    int dropped = 1;
    for (const auto& player : reg.players) {
        if (category_of(*player, settings) != Category::dropped_out)
            continue;
        appendf(out, "%3d  %-24s %-18s                     / %-3d\n", dropped++,
                display_name(*player).c_str(), player->town.c_str(), player->stored_games);
    }
    return out;
}

}  // namespace selvano
