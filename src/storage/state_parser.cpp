/*
 * Reads the tournament state format, whether current, older or inside an archive entry, from a
 * StateStream into a ParsedState without touching the register. parse_state reads an optional
 * archive header, an optional VERSION line, the counts, the date when the version carries one,
 * then the rounds and the participants. Every count is checked against the tokens left before
 * anything is allocated for it. The participants' names are gathered in file order for later
 * linking. parse_state_file requires the stream to end after one tournament, and parse_archive
 * repeats parse_state with `archived` set, expecting the separator after each entry.
 */
#include "storage/state_parser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/tournament_paths.h"
#include "setup/tournament_rank.h"
#include "storage/state_format.h"

namespace selvano {
namespace {

// Which lines carry eq_small and eq_small_delta.
enum class Layout { eight_integers, seven_integers };

// Text longer than a date is refused before parsing, and at most 40 characters of it are quoted; a
// DateError from parse_date becomes a stream failure.
double date_from_word(const StateStream& in, std::string_view text, const char* what) {
    if (text.size() > 10) {
        in.fail(pl(what) + pl(" jest za długa: ") + std::string(text.substr(0, 40)));
    }
    try {
        return parse_date(text);
    } catch (const DateError&) {
        in.fail(pl(what) + pl(" nie jest poprawną datą: ") + std::string(text));
    }
}

std::string read_name_word(StateStream& in, const char* what) {
    const std::string_view text = in.word(what);
    if (text.size() > static_cast<size_t>(kMaxNameLength)) {
        in.fail(pl(what) + pl(" ma więcej niż 29 znaków: ") + std::string(text.substr(0, 40)));
    }
    return std::string(text);
}

// A count from the file, checked against what the rest of the file can hold
// before anything is allocated for it.
int read_count(StateStream& in, const char* what, int tokens_each) {
    // The product is taken in 64 bits, so a huge count cannot overflow. For example, 1000
    // participants at 9 tokens each need 9000 tokens left, and with 500 left the read fails before
    // any resize.
    const int count = in.integer(what);
    if (count < 0)
        in.fail(pl(what) + pl(" jest ujemna: ") + std::to_string(count));
    if (static_cast<std::int64_t>(count) * tokens_each > in.tokens_left()) {
        in.fail(pl(what) + " (" + std::to_string(count) + pl(") nie zgadza się z długością pliku"));
    }
    return count;
}

// A number the program itself writes only within [lowest, highest]. Anything
// else is damage, and ranks and scores far out of range would overflow the
// scalps and points computed from them.
int read_in_range(StateStream& in, const char* what, const std::string& whose, int lowest,
                  int highest) {
    // When the bounds are the full int range, as for scores of a tournament in play, this only
    // reads the value.
    const int value = in.integer(what);
    if (value < lowest || value > highest) {
        in.fail(pl(what) + whose + " (" + std::to_string(value) + pl(") jest spoza zakresu od ") +
                std::to_string(lowest) + " do " + std::to_string(highest));
    }
    return value;
}

std::string of_player(const std::string& first_name, const std::string& surname) {
    return pl(" zawodnika ") + first_name + " " + surname;
}

// Each position of a round takes two tokens, its pair number and its score, hence 2 per position
// in read_count.
std::unique_ptr<round_> read_round(StateStream& in, bool archived) {
    auto round = std::make_unique<round_>();
    round->round_number = in.integer("numer rundy");
    const int length = read_count(in, "liczba pozycji rundy", 2);
    round->pairs.resize(static_cast<size_t>(length));
    round->scores.resize(static_cast<size_t>(length));
    for (int& number : round->pairs)
        number = in.integer("numer startowy w parach rundy");
    for (int& score : round->scores) {
        // The bye's place holds the no-score mark.
        score = in.integer("wynik w rundzie");
        // Only an archived round is held to the score range; kNoScore passes either way.
        if (archived && score != kNoScore && (score < kMinGameScore || score > kMaxGameScore)) {
            in.fail(pl("wynik w rundzie ") + std::to_string(round->round_number) + " (" +
                    std::to_string(score) + pl(") jest spoza zakresu od ") +
                    std::to_string(kMinGameScore) + " do " + std::to_string(kMaxGameScore));
        }
    }
    return round;
}

std::unique_ptr<participant_> read_participant(
    StateStream& in, Layout layout, bool archived,
    std::vector<std::pair<std::string, std::string>>& names) {
    std::string first_name = read_name_word(in, "imię zawodnika");
    std::string surname = read_name_word(in, "nazwisko zawodnika");
    auto p = std::make_unique<participant_>();
    // Files older than version 14 write the record line with or without the
    // rating override; only its blanks tell which.
    const bool has_override = layout == Layout::eight_integers || in.blanks_in_next_line() == 7;
    const std::string whose = of_player(first_name, surname);
    p->number = in.integer("numer startowy");
    p->tour_rank = read_in_range(in, "ranking turniejowy", whose, kMinTourRank, kMaxTourRank);
    p->games = in.integer("liczba partii");
    if (p->games < 0 || p->games > kMaxGames) {
        in.fail(pl("liczba partii zawodnika ") + first_name + " " + surname + " (" +
                std::to_string(p->games) + pl(") jest spoza zakresu 0-250"));
    }
    p->first_seats = in.integer("liczba pierwszych miejsc");
    p->big_points = in.integer("duże punkty");
    p->small_points = in.integer("małe punkty");
    p->eq_big = in.integer("wyrównanie dużych punktów");
    p->eq_small = layout == Layout::eight_integers ? in.integer("wyrównanie małych punktów") : 0;
    // Without an override the value is -1, the same mark write_state writes as "-1.000000".
    p->rank_override = has_override ? in.real("ranking nadany ręcznie") : -1.0f;
    // Either none (-1) or a rating the rank-change screen takes.
    if (p->rank_override != -1.0f && !(p->rank_override >= static_cast<float>(kMinTourRank) &&
                                       p->rank_override <= static_cast<float>(kMaxRating))) {
        // The message shows the value with two decimals, matching the bounds quoted in the text.
        std::array<char, 64> text{};
        char* end =
            std::to_chars(text.data(), text.data() + text.size(),
                          static_cast<double>(p->rank_override), std::chars_format::fixed, 2)
                .ptr;
        in.fail(pl("ranking nadany ręcznie") + whose + " (" +
                std::string(text.data(), static_cast<size_t>(end - text.data())) +
                pl(") jest spoza zakresu od 100.00 do 9999.99"));
    }
    p->history.reserve(static_cast<size_t>(p->games));
    for (int i = 0; i < p->games; ++i) {
        game_& g = p->history[static_cast<size_t>(i)];
        g.opponent = in.integer("numer przeciwnika");
        g.round = in.integer("numer rundy partii");
        g.opponent_rank =
            read_in_range(in, "ranking przeciwnika", whose, kMinTourRank, kMaxTourRank);
        // A tournament in play may hold a score from before score entry had
        // its range; the archive holds none.
        const int lowest = archived ? kMinGameScore : std::numeric_limits<int>::min();
        const int highest = archived ? kMaxGameScore : std::numeric_limits<int>::max();
        g.own_score = read_in_range(in, "wynik", whose, lowest, highest);
        g.opponent_score = read_in_range(in, "wynik przeciwnika", whose, lowest, highest);
        g.table = in.integer("numer stołu");
        g.eq_big_delta = in.integer("wyrównanie dużych punktów partii");
        g.eq_small_delta =
            layout == Layout::eight_integers ? in.integer("wyrównanie małych punktów partii") : 0;
    }
    // The names are appended only after the whole participant has been read, so `names` stays in
    // the same order as participants followed by withdrawn ones, which is how complete() consumes
    // them.
    names.emplace_back(std::move(first_name), std::move(surname));
    return p;
}

}  // namespace

std::optional<ParsedState> parse_state(StateStream& in, bool archived) {
    const StateStream::Mark start = in.mark();
    // No word at all means only white space remains: nullopt, and the stream is left at its end.
    const auto first = in.try_word();
    if (!first)
        return std::nullopt;
    const std::string first_word(*first);
    const std::string_view second = in.word("drugie słowo pierwszego wiersza");

    ParsedState parsed;
    parsed.tournament = std::make_unique<tournament_>();
    tournament_& t = *parsed.tournament;

    // An archive entry starts with "name date" and has its version line after
    // it. A version line is never followed by a second one, so the third word
    // alone tells; this also keeps a tournament named "VERSION" readable.
    in.restore(start);
    in.word("nazwa turnieju");
    in.word("data turnieju");
    const StateStream::Mark after_header = in.mark();
    const auto third = in.try_word();
    in.restore(after_header);
    if (third && *third == "VERSION") {
        // The header name is checked only when a header is confirmed, because otherwise the first
        // word belongs to the version line or the counts.
        if (first_word.size() > kMaxTournamentNameLength) {
            in.fail(pl("nazwa turnieju ma więcej niż 255 znaków"));
        }
        // The name also names the tournament's folder.
        const std::string problem = tournament_name_problem(first_word);
        if (!problem.empty())
            in.fail(pl("nazwa turnieju ") + first_word + ": " + problem);
        t.name = first_word;
        t.date = date_from_word(in, second, "data turnieju");
        parsed.has_header = true;
    } else {
        in.restore(start);
    }

    // A file without a version line starts with its counts.
    int version = -1;
    const StateStream::Mark before_version = in.mark();
    if (in.word("wersja") == "VERSION") {
        version = in.integer("numer wersji");
    } else {
        in.restore(before_version);
    }
    const Layout layout = version >= 14 ? Layout::eight_integers : Layout::seven_integers;

    const int rounds = read_count(in, "liczba rund", 2);
    const int active = read_count(in, "liczba zawodników", 9);
    const int withdrawn = read_count(in, "liczba wycofanych zawodników", 9);
    // Each count passed alone, but together they must also fit. For example, 10 rounds and 100
    // participants need 20 + 900 tokens.
    if (static_cast<std::int64_t>(rounds) * 2 +
            (static_cast<std::int64_t>(active) + withdrawn) * 9 >
        in.tokens_left()) {
        in.fail(pl("liczby rund i zawodników nie zgadzają się z długością pliku"));
    }
    t.rounds_played = rounds;
    // Only version 15 and later carry the date on the counts line.
    if (version >= kStateVersion) {
        t.date = date_from_word(in, in.word("data turnieju"), "data turnieju");
    } else {
        parsed.needs_date = true;
    }

    // The reserves are safe after the token checks above, which bound every count by the file's
    // length.
    t.rounds.reserve(static_cast<size_t>(rounds));
    for (int i = 0; i < rounds; ++i)
        t.rounds.push_back(read_round(in, archived));
    t.participants.reserve(static_cast<size_t>(active));
    parsed.names.reserve(static_cast<size_t>(active) + static_cast<size_t>(withdrawn));
    for (int i = 0; i < active; ++i) {
        t.participants.push_back(read_participant(in, layout, archived, parsed.names));
    }
    t.withdrawn.reserve(static_cast<size_t>(withdrawn));
    for (int i = 0; i < withdrawn; ++i) {
        t.withdrawn.push_back({read_participant(in, layout, archived, parsed.names)});
    }
    return parsed;
}

ParsedState parse_state_file(StateStream& in) {
    auto parsed = parse_state(in);
    if (!parsed)
        in.fail(pl("plik jest pusty"));
    // Trailing data means the counts undercounted the blocks, so the file is refused rather than
    // partly read.
    if (!in.at_end()) {
        in.fail(pl("po ostatnim zawodniku są jeszcze dane - liczby w pliku się nie zgadzają"));
    }
    return std::move(*parsed);
}

std::vector<ParsedState> parse_archive(StateStream& in) {
    std::vector<ParsedState> entries;
    // Entries are read until parse_state finds only white space.
    while (auto parsed = parse_state(in, true)) {
        entries.push_back(std::move(*parsed));
        // A separator that is only white space is taken as the end of the stream.
        const auto separator = in.try_word();
        // The last entry may lack its separator: nothing follows to be misread.
        if (!separator)
            break;
        // Anything else where the separator should be means the preceding entry's counts did not
        // match its data.
        if (*separator != kArchiveSeparator) {
            in.fail(pl("brak linii \"----------\" po turnieju - liczby w pliku się nie zgadzają"));
        }
    }
    return entries;
}

}  // namespace selvano
