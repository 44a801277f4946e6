/*
 * Builds the missing-player question, turns the director's answer into a register entry, and
 * checks a confirmed tournament date. resolve_missing_player sorts the register before building
 * the choice lines, so a selected line index is a position in reg.players. An added player is
 * written to the register files at once and taken out of memory again if that write fails.
 */
#include "storage/missing_data.h"

#include <algorithm>
#include <cmath>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/names.h"
#include "core/text_format.h"
#include "register/register_files.h"

namespace selvano {

std::string missing_player_message(std::string_view tournament_name, std::string_view first_name,
                                   std::string_view surname) {
    return pl("Turniej ") + std::string(tournament_name) +
           pl(" - brak zawodnika w bazie danych: ") + std::string(first_name) + " " +
           std::string(surname);
}

player_* resolve_missing_player(Register& reg, const std::filesystem::path& data_dir,
                                UserPrompt& prompt, std::string_view tournament_name,
                                std::string_view first_name, std::string_view surname) {
    sort_register(reg.players);
    std::vector<std::string> lines;
    lines.reserve(reg.players.size());
    for (const auto& player : reg.players)
        lines.push_back(player->surname + " " + player->first_name);

    const MissingPlayerAnswer answer = prompt.ask_missing_player(
        missing_player_message(tournament_name, first_name, surname), lines);
    switch (answer.choice) {
        case MissingPlayerAnswer::Choice::select_player:
            // Any index outside the shown lines is treated like giving up the tournament, not as
            // an error.
            if (answer.selected_line < 0 ||
                static_cast<size_t>(answer.selected_line) >= reg.players.size()) {
                return nullptr;
            }
            return reg.players[static_cast<size_t>(answer.selected_line)].get();
        case MissingPlayerAnswer::Choice::add_player: {
            if (answer.town.empty())
                throw Error(pl("Proszę podać miejscowość"));
            auto added = std::make_unique<player_>();
            // Both names are cut to kMaxNameLength characters, while the town goes through
            // enter_name.
            added->first_name = std::string(first_name.substr(0, kMaxNameLength));
            added->surname = std::string(surname.substr(0, kMaxNameLength));
            added->town = enter_name(answer.town);
            // The raw pointer is taken before the move, so the entry can be found again after the
            // sort reorders the vector.
            player_* player = added.get();
            reg.players.push_back(std::move(added));
            sort_register(reg.players);
            try {
                write_register(data_dir, reg);
            } catch (...) {
                // The files do not know the player, so neither may the register.
                reg.players.erase(std::find_if(reg.players.begin(), reg.players.end(),
                                               [&](const auto& p) { return p.get() == player; }));
                throw;
            }
            return player;
        }
        case MissingPlayerAnswer::Choice::skip_tournament:
            break;
    }
    return nullptr;
}

double ask_date(UserPrompt& prompt, double initial, const std::string& tournament_name) {
    const double date = prompt.ask_date(initial, tournament_name);
    // Accepted days run from 1 January of year 1 through 31 December 9999. The negated test also
    // rejects NaN.
    if (!(date >= date_from_ymd(1, 1, 1) && date < date_from_ymd(9999, 12, 31) + 1)) {
        throw Error(pl("Niepoprawna data turnieju"));
    }
    return date;
}

}  // namespace selvano
