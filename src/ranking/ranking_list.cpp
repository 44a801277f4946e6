#include "ranking/ranking_list.h"

#include <charconv>
#include <string_view>

#include "core/text_format.h"
#include "ranking/scalps.h"
#include "reports/polish_date.h"

namespace selvano {
namespace {

constexpr const char* kHeading =
    "MIEJSCE                                           RANKING     SKALPY / GRY\n";
constexpr const char* kRule =
    "--------------------------------------------------------------------------\n";

// "%s %s": the display name, made in one string kept for every line.
const std::string& display_name(const player_& player, std::string& name) {
    name.assign(player.first_name).append(1, ' ').append(player.surname);
    return name;
}

// "%-*d": the number left-aligned in at least `width` characters.
void append_left_number(std::string& out, long value, size_t width) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append_left(out, std::string_view(digits, static_cast<size_t>(end - digits)), width);
}

// "%*.2f": the value rounded to two decimals as printf rounds it (the exact
// value, ties to even), right-aligned.
void append_two_decimals(std::string& out, double value, size_t width) {
    char digits[64];
    const char* end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    const auto length = static_cast<size_t>(end - digits);
    if (length < width)
        out.append(width - length, ' ');
    out.append(digits, length);
}

// The ranked players, or the waiting room; `place` runs on from one to the other.
// Each line is "%3d  %-24s %-18s %3d (%6.2f) %6ld / %-3d\n", written out: a
// register has thousands of them.
void append_rated(std::string& out, const Register& reg, const Settings& settings, Category wanted,
                  int& place) {
    std::string name;
    for (const auto& player : reg.players) {
        if (category_of(*player, settings) != wanted)
            continue;
        append_right(out, place++, 3);
        out += "  ";
        append_left(out, display_name(*player, name), 24);
        out += ' ';
        append_left(out, player->town, 18);
        out += ' ';
        append_right(out, rounded_rank(player->rank), 3);
        out += " (";
        append_two_decimals(out, static_cast<double>(player->rank), 6);
        out += ") ";
        append_right(out, scalp_sum(*player), 6);
        out += " / ";
        append_left_number(out, player->games, 3);
        out += '\n';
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
    // "%3d  %-24s %-18s                     / %-3d\n"
    int dropped = 1;
    std::string name;
    for (const auto& player : reg.players) {
        if (category_of(*player, settings) != Category::dropped_out)
            continue;
        append_right(out, dropped++, 3);
        out += "  ";
        append_left(out, display_name(*player, name), 24);
        out += ' ';
        append_left(out, player->town, 18);
        out += "                     / ";
        append_left_number(out, player->stored_games, 3);
        out += '\n';
    }
    return out;
}

}  // namespace selvano
