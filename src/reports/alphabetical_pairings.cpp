/*
 * Turns the round's flat pairing list into a sheet sorted by name. Each entry of `pairs` becomes a
 * Seat with its table, seat and opponent, and the seats are stably sorted by surname and then
 * first name. Each seat is then printed as one fixed-width line. The order of the list decides
 * tables and seats, and a lone last entry is the bye.
 */
#include "reports/alphabetical_pairings.h"

#include <algorithm>

#include "core/cp1250.h"
#include "core/names.h"
#include "core/text_format.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"

namespace selvano {
namespace {

struct Seat {
    const participant_* player;
    const participant_* opponent;  // nullptr for the bye
    std::size_t table;
    int seat;
};

bool comes_before(const Seat& a, const Seat& b) {
    const int surname = compare_names(a.player->player->surname, b.player->player->surname);
    if (surname != 0)
        return surname < 0;
    return compare_names(a.player->player->first_name, b.player->player->first_name) < 0;
}

}  // namespace

std::string alphabetical_pairings_text(const tournament_& tournament, int round,
                                       const std::vector<int>& pairs) {
    const ParticipantIndex index(tournament);
    std::vector<Seat> seats;
    seats.reserve(pairs.size());
    // Only the even part of the list is paired: with 7 entries, paired is 6, and entry 6 has no
    // opponent.
    const std::size_t paired = pairs.size() - pairs.size() % 2;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const participant_* opponent = nullptr;
        if (i < paired)
            opponent = &index.at(pairs[i % 2 == 0 ? i + 1 : i - 1]);
        seats.push_back({&index.at(pairs[i]), opponent, i / 2 + 1, static_cast<int>(i % 2) + 1});
    }
    // The sort is stable, so two players with equal names keep the order of their tables.
    std::stable_sort(seats.begin(), seats.end(), comes_before);

    std::string text =
        strprintf("%s - Kojarzenia alfabetycznie do %d rundy\n\n", tournament.name.c_str(), round);
    text +=
        strprintf("%-30s %4s %7s  %s\n", "ZAWODNIK", pl("STÓŁ").c_str(), "MIEJSCE", "PRZECIWNIK");
    text += std::string(75, '-') + "\n";
    for (const Seat& seat : seats) {
        const std::string name =
            seat.player->player->surname + " " + seat.player->player->first_name;
        if (seat.opponent == nullptr)
            text += strprintf("%-30s %4s %7s  PAUZA\n", name.c_str(), "", "");
        else
            text += strprintf("%-30s %4zu %7d  %s\n", name.c_str(), seat.table, seat.seat,
                              full_name(*seat.opponent).c_str());
    }
    return text;
}

}  // namespace selvano
