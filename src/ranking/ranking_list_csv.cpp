/*
 * Builds the ranking list as CSV rows and exports it from the files in a data directory.
 * ranking_list_csv walks the register once per section: ranked players, then the waiting room
 * sharing one place counter, then dropped-out players with their own counter and empty rank and
 * scalp columns. export_ranking_list reads the settings and register from disk rather than from
 * memory, refuses a load that failed partway, orders the register by ranking and writes the text.
 */
#include "ranking/ranking_list_csv.h"

#include "app/settings_file.h"
#include "core/cp1250.h"
#include "core/text_format.h"
#include "ranking/ranking_update.h"
#include "ranking/scalps.h"
#include "register/register_files.h"
#include "reports/csv_format.h"
#include "reports/register_csv.h"

namespace selvano {

std::string ranking_list_csv(const Register& reg, const Settings& settings) {
    std::string out = csv_record({"Miejsce", "Zawodnik", "Miejscowość", "Ranking zaokrąglony",
                                  "Ranking", "Skalpy", "Gry", "Sekcja"});
    out.reserve(out.size() + 80 * reg.players.size());
    // The place counter is passed by reference, so the waiting room continues the ranked
    // numbering: with ten ranked players its first place is 11.
    const auto rated = [&](Category wanted, int& place) {
        for (const auto& player : reg.players) {
            if (category_of(*player, settings) != wanted)
                continue;
            out += csv_record_from_cp1250(
                {std::to_string(place++), player->first_name + " " + player->surname, player->town,
                 std::to_string(rounded_rank(player->rank)),
                 strprintf("%.2f", static_cast<double>(player->rank)),
                 std::to_string(scalp_sum(*player)), std::to_string(player->games),
                 category_words(*player, settings)});
        }
    };
    int place = 1;
    rated(Category::ranked, place);
    rated(Category::waiting_room, place);
    // Dropped-out players are numbered from 1 again and show their stored games in place of
    // counted ones.
    int dropped = 1;
    for (const auto& player : reg.players) {
        if (category_of(*player, settings) != Category::dropped_out)
            continue;
        out += csv_record_from_cp1250(
            {std::to_string(dropped++), player->first_name + " " + player->surname, player->town,
             "", "", "", std::to_string(player->stored_games), category_words(*player, settings)});
    }
    return out;
}

void export_ranking_list(const std::filesystem::path& target, const std::filesystem::path& data_dir,
                         const Clock& clock) {
    const Settings settings = read_settings(data_dir).settings;
    Register reg;
    const RegisterLoad load = load_register(data_dir, settings, clock, reg);
    if (!load.opened) {
        throw Error(pl("Nie ma rejestru zawodników (") + kPlayersFile +
                    pl("): nie ma z czego zrobić listy rankingowej."));
    }
    // Half a register would give a list with players missing and wrong places.
    if (!load.error.empty())
        throw Error(load.error + pl("\nLista rankingowa nie została zapisana."));
    // The rows follow register order, so the register must be put into ranking order first or the
    // places would be wrong.
    order_register_by_ranking(reg, settings);
    write_spreadsheet(target, ranking_list_csv(reg, settings));
}

}  // namespace selvano
