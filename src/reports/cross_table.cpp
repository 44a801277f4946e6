/*
 * Builds the cross-table as a ReportTable with columns for place, number and name, one column per
 * stored round, then the big and small point totals. All rows are made first in the order of
 * `ordered`. A map from participant number to row then lets each round's pairs fill both players'
 * cells, and a number with no row is skipped. Scores are read slot by slot beside the pairs.
 */
#include "reports/cross_table.h"

#include <charconv>
#include <unordered_map>

#include "core/text_format.h"
#include "pairing/player_names.h"

namespace selvano {
namespace {

// Writes the decimal digits without allocating; 24 characters hold any long.
void append_number(std::string& out, long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

std::string number_text(long value) {
    std::string text;
    append_number(text, value);
    return text;
}

// "4+ 410:-15": the opponent, the result, both scores; "4" alone while
// unscored. Made in the cell's own string: a large table has tens of
// thousands of them.
void set_game_cell(std::string& cell, int opponent, int own, int other) {
    char text[80];
    char* at = put_int(text, opponent);
    // A game with only one side scored is shown like an unscored one: the opponent's number alone.
    if (own != kNoScore && other != kNoScore) {
        *at++ = own > other ? '+' : own == other ? '=' : '-';
        *at++ = ' ';
        at = put_int(at, own);
        *at++ = ':';
        at = put_int(at, other);
    }
    cell.assign(text, at);
}

}  // namespace

ReportTable cross_table(const tournament_& tournament, const std::vector<participant_*>& ordered) {
    ReportTable table;
    table.title = tournament.name + " - tabela turnieju";
    table.headings = {"Miejsce", "Nr", "Zawodnik"};
    table.numeric = {true, true, false};
    for (const auto& round : tournament.rounds) {
        table.headings.push_back(number_text(round->round_number));
        table.numeric.push_back(false);
    }
    table.headings.insert(table.headings.end(), {"RAZEM", "p-ty"});
    table.numeric.insert(table.numeric.end(), {true, true});

    // Round columns follow place, number and name, and the last two columns are the totals, so 5
    // rounds give 10 columns.
    const size_t first_round_column = 3;
    const size_t columns = table.headings.size();
    std::unordered_map<int, size_t> row_of;
    row_of.reserve(ordered.size());
    table.rows.reserve(ordered.size());
    for (const participant_* p : ordered) {
        row_of.emplace(p->number, table.rows.size());
        std::vector<std::string> row(columns);
        // The place is the row's position counted from 1.
        row[0] = number_text(static_cast<long>(table.rows.size()) + 1);
        row[1] = number_text(p->number);
        row[2] = full_name(*p);
        row[columns - 2] = half_points_text(p->big_points);
        row[columns - 1] = number_text(p->small_points);
        table.rows.push_back(std::move(row));
    }
    // Returns null for a number that has no row, such as one missing from `ordered`; that side of
    // the game is then left out.
    const auto cell = [&](int number, size_t column) -> std::string* {
        const auto found = row_of.find(number);
        return found != row_of.end() ? &table.rows[found->second][column] : nullptr;
    };
    for (size_t r = 0; r < tournament.rounds.size(); ++r) {
        const round_& round = *tournament.rounds[r];
        // Round r of the stored list fills column 3 + r in stored order, whatever its
        // round_number.
        const size_t column = first_round_column + r;
        const size_t n = round.pairs.size();
        const auto score = [&](size_t slot) {
            // The scores may be shorter than the pairs, and slots past their end count as
            // unscored.
            return slot < round.scores.size() ? round.scores[slot] : kNoScore;
        };
        // Slots 0-1, 2-3 and so on are the tables. Each game is written into both rows, with the
        // scores swapped for the second player.
        for (size_t slot = 0; slot + 1 < n; slot += 2) {
            const int first = round.pairs[slot];
            const int second = round.pairs[slot + 1];
            if (std::string* text = cell(first, column))
                set_game_cell(*text, second, score(slot), score(slot + 1));
            if (std::string* text = cell(second, column))
                set_game_cell(*text, first, score(slot + 1), score(slot));
        }
        // An odd count leaves the last slot as the bye.
        if (n % 2 == 1) {
            if (std::string* text = cell(round.pairs[n - 1], column))
                *text = "PAUZA";
        }
    }
    return table;
}

}  // namespace selvano
