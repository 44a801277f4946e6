#include "register/record_reader.h"

#include <charconv>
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
    static const FieldNames field_names;
    return field_names;
}

}  // namespace

void RecordReader::begin_record() {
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
    if (!token)
        fail_at(line, pl("rekord urywa się na końcu pliku - brak pola: ") + what);
    return *token;
}

std::string_view RecordReader::name(const std::string& what) {
    const std::string_view token = field(what);
    if (token.size() > static_cast<size_t>(kMaxNameLength)) {
        fail(what + pl(" dłuższe niż ") + std::to_string(kMaxNameLength) + pl(" znaków: ") +
             std::string(token));
    }
    return token;
}

std::string_view RecordReader::first_name() {
    const std::string_view token = name(names().first_name);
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
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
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
    if (*value < 0 || *value > most) {
        fail(std::string(what) + pl(" poza zakresem od 0 do ") + std::to_string(most) + ": " +
             std::string(token));
    }
    return *value;
}

int RecordReader::scalp() {
    const std::string_view token = field(names().scalp);
    const auto value = parse_int_token(token);
    if (!value) {
        fail(names().scalp + pl(" nie jest liczbą całkowitą: ") + std::string(token));
    }
    return *value;
}

std::string_view RecordReader::date_text() {
    return field(names().date);
}

double RecordReader::date(std::string_view text) {
    try {
        return parse_date(text);
    } catch (const DateError& error) {
        fail(pl("data gry: ") + error.what());
    }
}

}  // namespace selvano
