#include "storage/state_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/token_reader.h"
#include "core/tournament_paths.h"

namespace selvano {
namespace {

// "%d" followed by `after`, appended to the text.
void put_int(std::string& out, int value, char after) {
    char buffer[16];
    out.append(buffer, put_number(buffer, value, after));
}

bool is_name_word(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(kMaxNameLength))
        return false;
    for (char c : name) {
        if (is_blank(c))
            return false;
    }
    return true;
}

void check_participant(const participant_& p) {
    if (p.player == nullptr) {
        throw Error(pl("Uczestnik nr ") + std::to_string(p.number) +
                    pl(" nie jest powiązany z zawodnikiem z bazy"));
    }
    // The reader takes each name as one word of at most 29 characters.
    if (!is_name_word(p.player->first_name) || !is_name_word(p.player->surname)) {
        throw Error(pl("Zawodnik ") + p.player->first_name + " " + p.player->surname +
                    pl(" ma imię lub nazwisko, którego nie można zapisać w pliku turnieju"));
    }
    if (p.games < 0 || p.games > kMaxGames) {
        throw Error(pl("Uczestnik nr ") + std::to_string(p.number) +
                    pl(" ma błędną liczbę partii"));
    }
    // The reader takes the override as a finite float only.
    if (!fits_float(static_cast<double>(p.rank_override))) {
        throw Error(pl("Uczestnik nr ") + std::to_string(p.number) +
                    pl(" ma ranking nadany ręcznie, którego nie można zapisać"));
    }
}

// Every participant of the tournament, the withdrawn ones last, handed to
// `visit`. A participant's record, its player and its games lie in three
// places: asked for a few participants ahead (the record first, then what it
// points to), they arrive while the earlier ones are visited, and whatever
// walks the tournament next finds them in the cache. The first walk of each
// archived tournament meets them all in memory far away.
template <typename Visit>
void for_each_participant(const tournament_& tournament, Visit&& visit) {
    const auto& participants = tournament.participants;
    constexpr size_t kAhead = 6;
    for (size_t i = 0; i < participants.size(); ++i) {
        if (i + kAhead < participants.size())
            __builtin_prefetch(participants[i + kAhead].get());
        if (i + kAhead / 2 < participants.size()) {
            const participant_& later = *participants[i + kAhead / 2];
            __builtin_prefetch(later.player);
            const std::span<const game_> games = later.history.held();
            const auto* from = reinterpret_cast<const char*>(games.data());
            const auto* to = reinterpret_cast<const char*>(games.data() + games.size());
            for (const char* line = from; line < to; line += 64)
                __builtin_prefetch(line);
        }
        visit(*participants[i]);
    }
    for (const auto& entry : tournament.withdrawn)
        visit(*entry.participant);
}

// Checked before the first byte is written, so a failure leaves `out` as it was.
void check_tournament(const tournament_& tournament) {
    if (!(tournament.date >= date_from_ymd(1, 1, 1) &&
          tournament.date < date_from_ymd(9999, 12, 31) + 1)) {
        throw Error(pl("Turniej ma błędną datę"));
    }
    for (const auto& round : tournament.rounds) {
        if (round->scores.size() != round->pairs.size()) {
            throw Error(pl("Runda ") + std::to_string(round->round_number) +
                        pl(" ma różną liczbę par i wyników"));
        }
    }
    for_each_participant(tournament, check_participant);
}

// Room for typical numbers, so the text is not moved while it grows.
size_t estimated_size(const tournament_& tournament) {
    size_t size = 64;
    for (const auto& round : tournament.rounds)
        size += 16 + round->pairs.size() * 12;
    auto participant_size = [](const participant_& p) {
        return 128 + static_cast<size_t>(p.games) * 40;
    };
    for (const auto& p : tournament.participants)
        size += participant_size(*p);
    for (const auto& entry : tournament.withdrawn)
        size += participant_size(*entry.participant);
    return size;
}

// Lines are built in a buffer and appended a block at a time: appending each
// number on its own costs more than formatting it.
class LineBuffer {
  public:
    explicit LineBuffer(std::string& out) : out_(out) {}
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Room for one more line of at most kLine characters.
    char* line() {
        if (at_ + kLine > std::end(buffer_))
            flush();
        return at_;
    }
    void done(char* end) { at_ = end; }
    void flush() {
        out_.append(buffer_, at_);
        at_ = buffer_;
    }

    // Eight numbers of at most 12 characters and a float in "%f" form (at
    // most 47), or a name line: two names of at most 29 characters.
    static constexpr std::ptrdiff_t kLine = 160;

  private:
    std::string& out_;
    char buffer_[8192];
    char* at_ = buffer_;
};

// A round's numbers on one line, each followed by a blank; the line may be
// longer than the buffer's room for one line, so each number asks for its own.
void put_numbers_line(LineBuffer& lines, const std::vector<int>& numbers) {
    for (const int number : numbers)
        lines.done(put_number(lines.line(), number, ' '));
    char* at = lines.line();
    *at++ = '\n';
    lines.done(at);
}

// The names were checked: each is one word of at most 29 characters.
char* put_name_line(char* at, const player_& player) {
    at = std::copy(player.first_name.begin(), player.first_name.end(), at);
    *at++ = ' ';
    at = std::copy(player.surname.begin(), player.surname.end(), at);
    *at++ = '\n';
    return at;
}

void put_participant(LineBuffer& lines, const participant_& p) {
    lines.done(put_name_line(lines.line(), *p.player));
    char* at = lines.line();
    for (int value : {p.number, p.tour_rank, p.games, p.first_seats, p.big_points, p.small_points,
                      p.eq_big, p.eq_small}) {
        at = put_number(at, value, ' ');
    }
    // "%f": six decimals, rounded as printf rounds (the exact value, ties to even).
    // A finite float always fits its room. Most participants have no
    // override, whose text is known.
    static constexpr std::string_view kNoOverride = "-1.000000";
    if (p.rank_override == -1.0f) {
        at = std::copy(kNoOverride.begin(), kNoOverride.end(), at);
    } else {
        at = std::to_chars(at, at + 48, static_cast<double>(p.rank_override),
                           std::chars_format::fixed, 6)
                 .ptr;
    }
    *at++ = '\n';
    lines.done(at);
    for (int i = 0; i < p.games; ++i) {
        const game_& g = p.history[static_cast<size_t>(i)];
        at = lines.line();
        at = put_number(at, g.opponent, ' ');
        at = put_number(at, g.round, ' ');
        at = put_number(at, g.opponent_rank, ' ');
        at = put_number(at, g.own_score, ' ');
        at = put_number(at, g.opponent_score, ' ');
        at = put_number(at, g.table, ' ');
        at = put_number(at, g.eq_big_delta, ' ');
        at = put_number(at, g.eq_small_delta, '\n');
        lines.done(at);
    }
}

}  // namespace

void write_state(const tournament_& tournament, std::string& out) {
    check_tournament(tournament);
    out.reserve(out.size() + estimated_size(tournament));
    out += "VERSION ";
    put_int(out, kStateVersion, '\n');
    put_int(out, tournament.rounds_played, ' ');
    put_int(out, tournament.count(), ' ');
    put_int(out, static_cast<int>(tournament.withdrawn.size()), ' ');
    out += format_date(tournament.date);
    out.push_back('\n');
    LineBuffer lines(out);
    for (const auto& round : tournament.rounds) {
        char* at = lines.line();
        at = put_number(at, round->round_number, ' ');
        at = put_number(at, round->length(), '\n');
        lines.done(at);
        put_numbers_line(lines, round->pairs);
        put_numbers_line(lines, round->scores);
    }
    for (const auto& participant : tournament.participants)
        put_participant(lines, *participant);
    for (const auto& entry : tournament.withdrawn)
        put_participant(lines, *entry.participant);
    lines.flush();
}

std::string write_state(const tournament_& tournament) {
    std::string out;
    write_state(tournament, out);
    return out;
}

namespace {

bool is_game_score(int score) {
    return score >= kMinGameScore && score <= kMaxGameScore;
}

// Read archive takes no score beyond the range of score entry; a tournament
// that still holds one from before cannot be archived until it is corrected.
void check_archived_scores(const tournament_& tournament) {
    const auto refuse = [&](const std::string& what, int score) {
        throw Error(pl("Nie można zapisać turnieju \"") + tournament.name +
                    pl("\" w bazie turniejów: ") + what + " (" + std::to_string(score) +
                    pl(") jest spoza zakresu od -99999 do 99999. Należy go najpierw poprawić."));
    };
    for (const auto& round : tournament.rounds) {
        for (const int score : round->scores) {
            if (score != kNoScore && !is_game_score(score))
                refuse(pl("wynik w rundzie ") + std::to_string(round->round_number), score);
        }
    }
    const auto check = [&](const participant_& p) {
        for (int i = 0; i < p.games; ++i) {
            const game_& g = p.history[static_cast<size_t>(i)];
            if (!is_game_score(g.own_score) || !is_game_score(g.opponent_score)) {
                const int score = is_game_score(g.own_score) ? g.opponent_score : g.own_score;
                const std::string who = p.player != nullptr
                                            ? p.player->first_name + " " + p.player->surname
                                            : pl("nr ") + std::to_string(p.number);
                refuse(pl("wynik w partii zawodnika ") + who, score);
            }
        }
    };
    for_each_participant(tournament, check);
}

}  // namespace

std::string archive_entry_head(const tournament_& tournament) {
    const std::string& name = tournament.name;
    bool one_token = !name.empty();
    for (char c : name)
        one_token = one_token && !is_blank(c);
    if (!one_token) {
        throw Error(pl("Nazwa turnieju \"") + name +
                    pl("\" musi być jednym słowem, aby można ją było zapisać w bazie turniejów"));
    }
    // Read archive takes only names that can name a tournament's folder.
    const std::string problem = tournament_name_problem(name);
    if (!problem.empty()) {
        throw Error(pl("Nie można zapisać turnieju \"") + name + pl("\" w bazie turniejów: ") +
                    problem);
    }
    check_archived_scores(tournament);
    std::string head = name;
    head.push_back(' ');
    head += format_date(tournament.date);
    head.push_back('\n');
    return head;
}

void append_archive_entry(const tournament_& tournament, std::string& out) {
    const std::string head = archive_entry_head(tournament);
    const size_t before = out.size();
    try {
        out += head;
        write_state(tournament, out);
    } catch (...) {
        out.resize(before);
        throw;
    }
    out += kArchiveEntryEnd;
}

std::string archive_entry(const tournament_& tournament) {
    std::string out;
    append_archive_entry(tournament, out);
    return out;
}

}  // namespace selvano
