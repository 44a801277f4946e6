/*
 * Turns the text of a TokenReader into checked register fields, one token per call. Each reader
 * method takes the next token, checks it, and on a fault throws FileFormatError through fail or
 * fail_at, whose message names the file, the line, the record number and, once read, the player.
 * begin_record must come before each record's names so that messages count records and drop the
 * previous player. A fast path matches entries written exactly as a line end, a scalp, one space
 * and a date directly on the remaining text, and leaves the reader untouched when the match fails
 * so the caller reads the entry field by field.
 */
#include "register/record_reader.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/records.h"

namespace selvano {
namespace {

// The field names of messages, converted once.
struct FieldNames {
    std::string first_name = pl("imię");
    std::string surname = pl("nazwisko");
    std::string town = pl("miejscowość");
    std::string rating = pl("ranking");
    std::string scalp = pl("skalp");
    std::string date = pl("data");
};

const FieldNames& names() {
    // A function-local static is built on the first call only, so every later message reuses the
    // same converted names.
    static const FieldNames field_names;
    return field_names;
}

constexpr size_t kWrittenDateLength = 10;

// For a text that starts with a date word of the form "yyyy-mm-dd" followed by
// a blank: whether that is a real day. nullopt for any other start.
std::optional<bool> written_date(std::string_view text) {
    // At least eleven characters are needed, the ten of the date and the blank after it. A date
    // standing at the very end of the text therefore gets nullopt and is left to the caller's
    // general scan.
    if (text.size() <= kWrittenDateLength || !is_blank(text[kWrittenDateLength]))
        return std::nullopt;
    return written_day_is_real(text.substr(0, kWrittenDateLength));
}

}  // namespace

void RecordReader::begin_record() {
    // The first record of a file is numbered 1. Clearing the flags keeps the previous record's
    // player out of this record's messages.
    ++record_;
    has_first_name_ = false;
    has_surname_ = false;
}

void RecordReader::fail(const std::string& problem) const {
    fail_at(reader_.line(), problem);
}

std::string RecordReader::describe(const std::string& problem) const {
    return describe_at(reader_.line(), problem);
}

void RecordReader::fail_at(int line, const std::string& problem) const {
    throw FileFormatError(describe_at(line, problem));
}

std::string RecordReader::describe_at(int line, const std::string& problem) const {
    std::string where = pl("Błąd w pliku ") + reader_.display_name() + pl(", wiersz ") +
                        std::to_string(line) + pl(", rekord ") + std::to_string(record_);
    // The surname is read after the first name, so a fault between the two shows the first name
    // followed by "...".
    if (has_surname_) {
        where += pl(" (zawodnik ") + first_name_ + " " + surname_ + ")";
    } else if (has_first_name_) {
        where += pl(" (zawodnik ") + first_name_ + " ...)";
    }
    return where + ": " + problem;
}

std::string_view RecordReader::field(const std::string& what) {
    // A record cut short is reported at the line of its last field.
    const int line = reader_.line();
    const auto token = reader_.try_word();
    // try_word gives nothing when only white space is left, so a record cut short by the end of
    // the text stops here.
    if (!token)
        fail_at(line, pl("rekord urywa się na końcu pliku - brak pola: ") + what);
    return *token;
}

std::string_view RecordReader::name(const std::string& what) {
    const std::string_view token = field(what);
    // The length is counted in bytes of the token. A name of exactly kMaxNameLength passes.
    if (token.size() > static_cast<size_t>(kMaxNameLength)) {
        fail(what + pl(" dłuższe niż ") + std::to_string(kMaxNameLength) + pl(" znaków: ") +
             std::string(token));
    }
    return token;
}

std::string_view RecordReader::first_name() {
    const std::string_view token = name(names().first_name);
    // A copy is kept so that later messages of this record can still name the player.
    first_name_.assign(token);
    has_first_name_ = true;
    return token;
}

std::string_view RecordReader::surname() {
    const std::string_view token = name(names().surname);
    surname_.assign(token);
    has_surname_ = true;
    return token;
}

std::string_view RecordReader::town() {
    return name(names().town);
}

float RecordReader::rating() {
    std::string_view token = field(names().rating);
    std::string_view digits = token;
    // from_chars takes no leading "+", so it is removed first: "+12.5" reads as 12.5. A lone "+"
    // leaves nothing and is refused below.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole token must be used: "12x" stops at 'x' and is refused. The value must also pass
    // fits_float before it is narrowed to float.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        !fits_float(value)) {
        fail(names().rating + pl(" nie jest liczbą: ") + std::string(token));
    }
    return static_cast<float>(value);
}

int RecordReader::count(std::string_view what, int most) {
    const std::string_view token = field(std::string(what));
    const auto value = parse_int_token(token);
    if (!value)
        fail(std::string(what) + pl(" nie jest liczbą całkowitą: ") + std::string(token));
    // Both ends are allowed: with most 50, "0" and "50" pass and "51" is refused.
    if (*value < 0 || *value > most) {
        fail(std::string(what) + pl(" poza zakresem od 0 do ") + std::to_string(most) + ": " +
             std::string(token));
    }
    return *value;
}

int RecordReader::scalp() {
    const std::string_view token = field(names().scalp);
    // A scalp has no range here; any value parse_int_token accepts is taken.
    const auto value = parse_int_token(token);
    if (!value) {
        fail(names().scalp + pl(" nie jest liczbą całkowitą: ") + std::string(token));
    }
    return *value;
}

namespace {

// The length of the entry at the start of `text` when it stands in the written
// form (see RecordReader::written_entry), 0 otherwise.
size_t match_written_entry(std::string_view text, bool check_date,
                           RecordReader::WrittenEntry& entry) {
    const size_t size = text.size();
    // At least four bytes are needed: the line end, one digit, the space and one date character.
    // This also makes reading text[1] below possible.
    if (size < 4 || text[0] != '\n')
        return 0;
    size_t pos = 1;
    const bool negative = text[pos] == '-';
    if (negative)
        ++pos;
    // At most ten digits, without leading zeros: the digits of an int as written.
    const size_t digits_from = pos;
    long long value = 0;
    // The loop may read an eleventh digit so that an over-long number is refused below, instead of
    // its first ten digits being taken.
    while (pos < size && pos - digits_from <= 10 && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    const size_t digits = pos - digits_from;
    // Leading zeros are refused: "0" passes, while "07" and "-0" do not.
    if (digits == 0 || digits > 10 || (text[digits_from] == '0' && (digits > 1 || negative)))
        return 0;
    if (negative)
        value = -value;
    // Ten digits can exceed an int: "2147483648" is refused, "-2147483648" is taken. Exactly one
    // space must follow the digits.
    if (value < INT_MIN || value > INT_MAX || pos >= size || text[pos] != ' ')
        return 0;
    const size_t date_from = ++pos;
    entry.scalp = static_cast<int>(value);
    // The date as every file writes it, "yyyy-mm-dd", is taken at once.
    if (const std::optional<bool> real = written_date(text.substr(date_from))) {
        if (check_date && !*real)
            return 0;
        entry.date = text.substr(date_from, kWrittenDateLength);
        // The length runs to the end of the date and excludes the blank after it: a one-digit
        // scalp gives 1 + 1 + 1 + 10 = 13 bytes.
        return date_from + kWrittenDateLength;
    }
    // Any other date word runs to the next blank.
    while (pos < size && !is_blank(text[pos]))
        ++pos;
    const std::string_view date = text.substr(date_from, pos - date_from);
    // A second blank right after the space leaves no date word, and the entry is refused.
    if (date.empty())
        return 0;
    if (check_date && !is_real_date_text(date))
        return 0;
    entry.date = date;
    return pos;
}

}  // namespace

std::optional<RecordReader::WrittenEntry> RecordReader::written_entry(bool check_date) {
    WrittenEntry entry;
    const size_t length = match_written_entry(reader_.rest(), check_date, entry);
    if (length == 0)
        return std::nullopt;
    // Nothing is consumed on a failed match, so the caller can read the same entry field by field.
    reader_.advance(length, 1);
    return entry;
}

int RecordReader::skip_written_entries(int most, bool check_date) {
    std::string_view text = reader_.rest();
    size_t bytes = 0;
    int taken = 0;
    WrittenEntry entry;
    // The run stops at the first entry not in the written form, or after `most`. The reader is
    // moved only once, past every entry taken.
    while (taken < most) {
        const size_t length = match_written_entry(text, check_date, entry);
        if (length == 0)
            break;
        text.remove_prefix(length);
        bytes += length;
        ++taken;
    }
    reader_.advance(bytes, taken);
    return taken;
}

int RecordReader::copy_written_entries(int most, std::string& out) {
    const std::string_view from = reader_.rest();
    // Dates are not checked here; the entries are copied exactly as they stand.
    const int taken = skip_written_entries(most, false);
    if (taken > 0) {
        // From after the line end before the first entry to the end of the
        // last one's date, then that entry's line end.
        const size_t bytes = from.size() - reader_.rest().size();
        out.append(from.substr(1, bytes - 1));
        out.append(1, '\n');
    }
    return taken;
}

std::string_view RecordReader::date_text() {
    return field(names().date);
}

double RecordReader::date(std::string_view text) {
    try {
        // parse_date's DateError becomes a FileFormatError naming the file, the line, the record
        // and the player. fail never returns.
        return parse_date(text);
    } catch (const DateError& error) {
        fail(pl("data gry: ") + error.what());
    }
}

}  // namespace selvano
