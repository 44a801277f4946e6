/*
 * Turns the tournament records into ReportTable values whose cells are finished display text.
 * standings_entries picks who a standings report lists, and both standings_table here and the text
 * reports use it. The pairing and results tables read `pairs` two start numbers a table, with an
 * odd last number being the bye. for_each_history_section fills one HistorySection again and
 * again, reusing rows and strings through set_row and building numbers in Digits buffers instead
 * of separate strings.
 */
#include "reports/report_model.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

#include "core/cp1250.h"
#include "core/text_format.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "ranking/scalps.h"
#include "reports/named_participants.h"

namespace selvano {
namespace {

// std::to_chars ignores the locale; 24 chars hold any long with its sign.
std::string number_text(long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Rebuilt mode: the games booked up to round k (at most k of them) decide
// whether the participant is listed, and their deltas give its equalisations.
bool listed_up_to(const participant_& p, int round, StandingsEntry& entry) {
    // Takes games from the start of the history while they are booked up to round k; `taken <
    // round` caps it at one game a round. E.g. games in rounds 1, 2 and 4 with round 3: two games
    // are taken and their deltas summed into the entry, which starts at zero.
    int taken = 0;
    while (taken < p.games && taken < kMaxGames && taken < round &&
           p.history[static_cast<size_t>(taken)].round <= round) {
        entry.eq_big += p.history[static_cast<size_t>(taken)].eq_big_delta;
        entry.eq_small += p.history[static_cast<size_t>(taken)].eq_small_delta;
        ++taken;
    }
    // A participant with no game up to round k is still listed when he has positive big or small
    // points.
    return taken > 0 || p.big_points > 0 || p.small_points > 0;
}

// The digits of a number, or of two joined by a character ("300:250"), made
// without a string of their own: a history has one cell of them a game.
class Digits {
  public:
    // end_ is what put_int returns after writing into text_; text_ is declared first, so it exists
    // when end_ is set.
    explicit Digits(long value) : end_(put_int(text_, value)) {}
    Digits(long first, char between, long second) : end_(put_int(text_, first)) {
        *end_++ = between;
        end_ = put_int(end_, second);
    }
    // The view points into this object: it is valid only while the Digits lives, and set_row
    // copies it within the same full expression.
    std::string_view text() const { return {text_, static_cast<size_t>(end_ - text_)}; }

  private:
    static constexpr size_t kRoom = 24;
    // Room for two numbers and the character between them.
    char text_[2 * kRoom];
    char* end_;
};

// Row `at` of the table set to `cells`; a row filled before for another
// participant keeps the room of its cells.
void set_row(ReportTable& table, size_t at, std::initializer_list<std::string_view> cells) {
    // `at` may be at most rows.size(); at the end a new row is added, otherwise a row from an
    // earlier participant is reused, and clear() keeps its strings' capacity.
    if (at == table.rows.size())
        table.rows.emplace_back();
    std::vector<std::string>& row = table.rows[at];
    row.resize(cells.size());
    size_t c = 0;
    for (const std::string_view cell : cells) {
        std::string& text = row[c++];
        text.clear();
        text.append(cell);
    }
}

// E.g. 300 against 250 gives '+', 250 against 250 '='.
char result_sign(int own, int other) {
    if (own > other)
        return '+';
    return own == other ? '=' : '-';
}

// An empty name when no participant holds the number.
std::string participant_name(const ParticipantIndex& index, int number) {
    const participant_* p = index.find(number);
    return p != nullptr ? full_name(*p) : std::string();
}

}  // namespace

std::vector<StandingsEntry> standings_entries(int round, const std::vector<participant_*>& ordered,
                                              ReportMode mode) {
    std::vector<StandingsEntry> entries;
    entries.reserve(ordered.size());
    for (const participant_* p : ordered) {
        StandingsEntry entry;
        entry.participant = p;
        if (mode == ReportMode::at_acceptance) {
            entry.eq_big = p->eq_big;
            entry.eq_small = p->eq_small;
        } else if (!listed_up_to(*p, round, entry)) {
            continue;
        }
        // Places count only listed entries, so a skipped participant leaves no gap: if the second
        // of `ordered` is skipped, the third gets place 2.
        entry.place = static_cast<int>(entries.size()) + 1;
        entries.push_back(entry);
    }
    return entries;
}

std::string half_points_text(int half_points) {
    // Sign and magnitude are split because integer division would lose the sign of -1 / 2; the
    // magnitude is in long so negating the int cannot overflow. E.g. -3 gives "-1.5", -1 "-0.5", 4
    // "2.0".
    const long magnitude = half_points < 0 ? -static_cast<long>(half_points) : half_points;
    std::string text = half_points < 0 ? "-" : "";
    text += number_text(magnitude / 2);
    text += magnitude % 2 != 0 ? ".5" : ".0";
    return text;
}

ReportTable pairings_table(const tournament_& tournament, int round, const std::vector<int>& pairs,
                           const std::vector<int>* scores) {
    const ParticipantIndex index(tournament);
    ReportTable table;
    table.title = tournament.name + " - Rozstawienie do " + number_text(round) + " rundy";
    table.headings = {pl("Stół"), "Nr", "Zawodnik", "Pkt", "Nr", "Zawodnik", "Pkt"};
    table.numeric = {true, true, false, true, true, false, true};
    // The score column goes at index 4, between the first player's points and the second player's
    // number.
    if (scores != nullptr) {
        table.headings.insert(table.headings.begin() + 4, "Wynik");
        table.numeric.insert(table.numeric.begin() + 4, true);
    }
    const auto seat = [&](std::vector<std::string>& row, int number) {
        const participant_* p = index.find(number);
        row.push_back(number_text(number));
        row.push_back(p != nullptr ? full_name(*p) : std::string());
        row.push_back(p != nullptr ? half_points_text(p->big_points) : std::string());
    };
    const size_t n = pairs.size();
    // One row a table, plus one for a possible bye.
    table.rows.reserve(n / 2 + 1);
    for (size_t t = 0; t < n / 2; ++t) {
        std::vector<std::string> row{number_text(static_cast<long>(t) + 1)};
        seat(row, pairs[2 * t]);
        if (scores != nullptr) {
            // A table counts as scored only when the second score is present and entered; `scores`
            // has the same layout as `pairs`.
            const bool scored = 2 * t + 1 < scores->size() && (*scores)[2 * t + 1] != kNoScore;
            row.push_back(scored ? number_text((*scores)[2 * t]) + " : " +
                                       number_text((*scores)[2 * t + 1])
                                 : std::string());
        }
        seat(row, pairs[2 * t + 1]);
        table.rows.push_back(std::move(row));
    }
    // With an odd count the last number sits out, on the next table number: n = 7 gives tables 1
    // to 3 and the bye on table 4.
    if (n % 2 == 1) {
        std::vector<std::string> row{number_text(static_cast<long>(n + 1) / 2)};
        seat(row, pairs[n - 1]);
        // An empty score cell keeps the columns in line with the other rows.
        if (scores != nullptr)
            row.emplace_back();
        // The second seat's three cells: no number, "PAUZA" as the name, no points.
        row.insert(row.end(), {"", "PAUZA", ""});
        table.rows.push_back(std::move(row));
    }
    return table;
}

ReportTable results_table(const tournament_& tournament, int round, const std::vector<int>& pairs,
                          const std::vector<int>& scores) {
    const ParticipantIndex index(tournament);
    ReportTable table;
    table.title = tournament.name + " - Wyniki " + number_text(round) + " rundy";
    table.headings = {pl("Stół"), "Nr", "Zawodnik", "Wynik", "Nr", "Zawodnik"};
    table.numeric = {true, true, false, true, true, false};
    const size_t n = pairs.size();
    for (size_t t = 0; t < n / 2; ++t) {
        const int first = pairs[2 * t];
        const int second = pairs[2 * t + 1];
        // The first player's score is at 2t and the second's at 2t + 1, e.g. "300 : 250".
        const bool scored = 2 * t + 1 < scores.size() && scores[2 * t + 1] != kNoScore;
        table.rows.push_back(
            {number_text(static_cast<long>(t) + 1), number_text(first),
             participant_name(index, first),
             scored ? number_text(scores[2 * t]) + " : " + number_text(scores[2 * t + 1]) : "",
             number_text(second), participant_name(index, second)});
    }
    if (n % 2 == 1) {
        // The bye row leaves the result and the second number empty and puts "PAUZA" in the second
        // name's column.
        table.rows.push_back({number_text(static_cast<long>(n + 1) / 2), number_text(pairs[n - 1]),
                              participant_name(index, pairs[n - 1]), "", "", "PAUZA"});
    }
    return table;
}

ReportTable standings_table(const tournament_& tournament, int round,
                            const std::vector<participant_*>& ordered, ReportMode mode) {
    ReportTable table;
    table.title = tournament.name + " po " + number_text(round) + " rundzie";
    table.headings = {"Miejsce", "Nr", "Zawodnik", "Ranking", "Miasto", "p-ty", "RAZEM", "+/-"};
    table.numeric = {true, true, false, true, false, true, true, true};
    for (const StandingsEntry& entry : standings_entries(round, ordered, mode)) {
        const participant_& p = *entry.participant;
        // The "+/-" cell shows the equalisation in points and the small ones in brackets: eq_big 3
        // and eq_small 40 give "1.5 (40)"; it is empty when both are zero.
        const bool equalised = entry.eq_big != 0 || entry.eq_small != 0;
        table.rows.push_back(
            {number_text(entry.place), number_text(p.number), full_name(p),
             number_text(p.tour_rank), p.player->town, number_text(p.small_points),
             half_points_text(p.big_points),
             equalised ? half_points_text(entry.eq_big) + " (" + number_text(entry.eq_small) + ")"
                       : std::string()});
    }
    return table;
}

ReportTable final_table(const tournament_& tournament, const std::vector<participant_*>& ordered) {
    ReportTable table;
    table.title = tournament.name + pl(" - klasyfikacja końcowa");
    table.headings = {"Miejsce", "Nr", "Zawodnik", "Ranking", "Miasto", "p-ty", "RAZEM"};
    table.numeric = {true, true, false, true, false, true, true};
    // Places run 1, 2, 3… in the order of `ordered`, with no shared places.
    int place = 0;
    for (const participant_* p : ordered) {
        table.rows.push_back({number_text(++place), number_text(p->number), full_name(*p),
                              number_text(p->tour_rank), p->player->town,
                              number_text(p->small_points), half_points_text(p->big_points)});
    }
    return table;
}

void for_each_history_section(const tournament_& tournament,
                              const std::vector<participant_*>& ordered,
                              const std::function<void(const HistorySection&)>& use) {
    const NamedParticipants index(tournament);
    // One section for every participant; `use` must take from it what it needs before the next
    // participant refills it.
    HistorySection section;
    ReportTable& games = section.games;
    games.headings = {"Runda",   pl("Stół"), "Nr",     "Przeciwnik",
                      "Ranking", "Wynik",    "Punkty", "Skalp"};
    games.numeric = {true, true, true, false, true, false, true, true};
    // Only the size of `ordered` is used here; participants are found by start number through the
    // index.
    const int count = static_cast<int>(ordered.size());
    for (int number = 1; number <= count; ++number) {
        const participant_* p = index.find(number);
        if (p == nullptr)
            continue;
        section.heading = number_text(p->number) + ". " + index.name(number) + " (" +
                          number_text(p->tour_rank) + ", " + p->player->town + ")";
        size_t rows = 0;
        // `round` is the next round to print; byes_until writes a "PAUZA" row for each round
        // before `before` and moves `round` on.
        int round = 1;
        long sum = 0;
        int entries = 0;
        const auto byes_until = [&](int before) {
            for (; round < before; ++round)
                set_row(games, rows++, {Digits(round).text(), "", "", "PAUZA", "", "", "", ""});
        };
        for (int i = 0; i < p->games && i < kMaxGames; ++i) {
            const game_& game = p->history[static_cast<size_t>(i)];
            // E.g. games in rounds 1 and 3 with four rounds played give rows for round 1, a bye in
            // 2, round 3 and, after the loop, a bye in 4.
            byes_until(game.round);
            const participant_* opponent = index.find(game.opponent);
            // The opponent's current rank when he is found, otherwise the rank stored with the
            // game.
            const int rank = opponent != nullptr ? opponent->tour_rank : game.opponent_rank;
            const int value = scalp(game);
            const char sign = result_sign(game.own_score, game.opponent_score);
            set_row(
                games, rows++,
                {Digits(game.round).text(), Digits(game.table).text(), Digits(game.opponent).text(),
                 index.name(game.opponent), Digits(rank).text(), std::string_view(&sign, 1),
                 Digits(game.own_score, ':', game.opponent_score).text(), Digits(value).text()});
            sum += value;
            ++entries;
            // The next round after this game, so a following game in the same round would not add
            // a bye row.
            ++round;
        }
        // Byes for the rounds after the last game, up to the last round played.
        byes_until(tournament.rounds_played + 1);
        // Drops rows left over from an earlier participant with more lines.
        games.rows.resize(rows);
        section.performance.clear();
        if (entries > 0)
            section.performance = strprintf("RANKING: %3.2f", static_cast<double>(sum) / entries);
        use(section);
    }
}

}  // namespace selvano
