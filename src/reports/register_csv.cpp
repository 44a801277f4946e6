/*
 * Builds the register spreadsheet as text and writes it to disk. register_csv makes a heading
 * record, then one record per player from fields in code page 1250, and export_register passes
 * that text to write_spreadsheet, which writes it through a ".tmp" work file beside the target.
 */
#include "reports/register_csv.h"

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/text_format.h"
#include "ranking/scalps.h"
#include "reports/csv_format.h"

namespace selvano {

std::string register_csv(const Register& reg, const Settings& settings) {
    std::string out = csv_record(
        {"Nazwisko i imię", "Miejscowość", "Ranking", "Ranking zaokrąglony", "Gry", "Kategoria"});
    // Room for about 80 bytes a player, so the string seldom has to grow; longer rows still fit,
    // the reserve is only a hint.
    out.reserve(out.size() + 80 * reg.players.size());
    for (const auto& player : reg.players) {
        // The rank goes out twice: with two decimals through "%.2f" and as rounded_rank gives it,
        // e.g. 1523.46 and its rounded value.
        out += csv_record_from_cp1250({player->surname + " " + player->first_name, player->town,
                                       strprintf("%.2f", static_cast<double>(player->rank)),
                                       std::to_string(rounded_rank(player->rank)),
                                       std::to_string(player->games),
                                       category_words(*player, settings)});
    }
    return out;
}

std::string category_words(const player_& player, const Settings& settings) {
    switch (category_of(player, settings)) {
        case Category::ranked:
            return "RANKING";
        case Category::waiting_room:
            return "POCZEKALNIA";
        case Category::dropped_out:
            return "WYPADLI Z RANKINGU";
        case Category::never_rated:
            return pl("BEZ GIER");
    }
    // Reached only for a value outside the four cases, which gives an empty cell.
    return {};
}

void write_spreadsheet(const std::filesystem::path& target, std::string_view content) {
    std::filesystem::path work = target;
    // Appended to the whole name, so "reg.csv" works through "reg.csv.tmp" and the extension is
    // kept.
    work += ".tmp";
    write_file_atomically(target, work, content);
}

void export_register(const std::filesystem::path& target, const Register& reg,
                     const Settings& settings) {
    write_spreadsheet(target, register_csv(reg, settings));
}

}  // namespace selvano
