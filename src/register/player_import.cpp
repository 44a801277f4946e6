/*
 * Turns a spreadsheet exported as CSV into players for the register, sorting each row into
 * accepted players or refused rows with their reasons. preview_import on bytes reads the table
 * with read_csv and, unless told, decides whether the first row holds titles with
 * looks_like_header. guess_columns and column_titles use that first row to offer a column choice.
 * preview_import on a table then converts each data row's fields to code page 1250 names and a
 * ranking. After that it refuses a row whose name repeats an earlier row or matches a player
 * already in the register.
 */
#include "register/player_import.h"

#include <charconv>
#include <unordered_map>

#include "core/cp1250.h"
#include "core/records.h"
#include "core/text_format.h"
#include "core/token_reader.h"
#include "register/name_index.h"
#include "register/name_key.h"

namespace selvano {
namespace {

constexpr double kHighestRank = 9999.99;
constexpr const char* kBlanks = " \t\r\n\v\f";

// Blanks are cut from both ends; text made only of blanks gives an empty view, e.g. " Jan \t"
// gives "Jan".
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only ASCII letters are lowered, so "Imię" becomes "imię" and titles are matched by ASCII stems
// such as "imi" and "miejsc".
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool contains_any(const std::string& text, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
        if (text.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// "Imię", "Imiona", "First name", but not "Nazwisko i imię".
bool is_first_name_title(const std::string& title) {
    // "nazwisko i imię" holds both "imi" and "nazwisk", so it is a name title, not a first-name
    // title.
    return contains_any(title, {"imi", "first"}) && !contains_any(title, {"nazwisk", "surname"});
}

bool is_name_title(const std::string& title) {
    // "first name" contains "name" but is excluded here because it is a first-name title.
    return contains_any(title, {"nazwisk", "name", "zawodnik", "gracz", "player"}) &&
           !is_first_name_title(title);
}

// A starting ranking: digits with a full stop or a comma before the decimals,
// as spreadsheets write it in either language.
std::optional<double> rank_value(std::string_view text) {
    std::string number(trimmed(text));
    if (number.empty())
        return std::nullopt;
    // "12,50" becomes "12.50", which is 12.5; a minus sign, a blank or any letter refuses the
    // value.
    for (char& c : number) {
        if (c == ',')
            c = '.';
        else if ((c < '0' || c > '9') && c != '.')
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be read: "1.2.3" stops after "1.2" and is refused, and so is a lone ".".
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

const std::string& field_at(const CsvRecord& record, int column) {
    static const std::string kMissing;
    // A column outside the row, including one not chosen, gives the shared empty string, which
    // entered then reports as missing.
    if (column < 0 || column >= static_cast<int>(record.fields.size()))
        return kMissing;
    return record.fields[static_cast<size_t>(column)];
}

struct FieldWords {
    const char* missing;  // "brak nazwiska"
    const char* label;    // "nazwisko"
};

constexpr FieldWords kSurname{"brak nazwiska", "nazwisko"};
constexpr FieldWords kFirstName{"brak imienia", "imię"};
constexpr FieldWords kTown{"brak miejscowości", "miejscowość"};

void add_reason(std::string& reasons, const std::string& reason) {
    // Reasons are joined with "; ", e.g. "brak nazwiska; brak imienia".
    if (!reasons.empty())
        reasons += "; ";
    reasons += reason;
}

// A name as the register stores it (code page 1250, one token of at most 29
// characters), or the reason it cannot be one added to `reasons`.
std::string entered(std::string_view utf8, const FieldWords& words, std::string& reasons) {
    // On every refusal an empty string is returned and the caller goes by `reasons`, not by the
    // name.
    const std::string_view text = trimmed(utf8);
    if (text.empty()) {
        add_reason(reasons, pl(words.missing));
        return {};
    }
    char32_t rejected = 0;
    std::optional<std::string> name = utf8_to_cp1250(text, &rejected);
    if (!name) {
        // The code point that cannot be converted is shown in hexadecimal, at least four digits.
        add_reason(reasons, pl(words.label) +
                                strprintf(" zawiera znak U+%04X", unsigned(rejected)) +
                                pl(" spoza strony kodowej 1250"));
        return {};
    }
    for (char& c : *name) {
        // Blanks are replaced before control characters are tested, so only non-blank control
        // characters refuse the field.
        if (is_blank(c)) {
            c = '_';  // as typing a blank into the screen's edit does
        } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
            add_reason(reasons, pl(words.label) + pl(" zawiera znak sterujący"));
            return {};
        }
    }
    // Code page 1250 uses one byte per character, so the byte count is the character count.
    if (name->size() > static_cast<size_t>(kMaxNameLength)) {
        add_reason(reasons, pl(words.label) + pl(" ma więcej niż ") +
                                std::to_string(kMaxNameLength) + pl(" znaków"));
        return {};
    }
    return std::move(*name);
}

std::string joined(const CsvRecord& record, char separator) {
    std::string text;
    for (size_t i = 0; i < record.fields.size(); ++i) {
        if (i > 0)
            text.append(1, separator).append(1, ' ');
        text += record.fields[i];
    }
    return text;
}

}  // namespace

bool looks_like_header(const CsvTable& table) {
    if (table.records.empty())
        return false;
    const CsvRecord& first = table.records.front();
    for (const std::string& field : first.fields) {
        const std::string title = ascii_lower(field);
        // Any first-row field with a title word marks a header, whatever the other fields hold.
        if (is_name_title(title) || is_first_name_title(title) ||
            contains_any(title, {"miejsc", "miasto", "city", "town", "rank", "klub", "club"}))
            return true;
    }
    // A single row has no rows below to compare with, so it counts as a header only by its words.
    if (table.records.size() < 2)
        return false;
    for (int column = 0; column < static_cast<int>(first.fields.size()); ++column) {
        if (rank_value(field_at(first, column)))
            continue;
        // A column whose first field is not a number but every field below is, e.g. "Pkt" over
        // 1500 and 1420, marks the first row as titles.
        bool numbers_below = true;
        for (size_t i = 1; i < table.records.size() && numbers_below; ++i)
            numbers_below = rank_value(field_at(table.records[i], column)).has_value();
        if (numbers_below)
            return true;
    }
    return false;
}

ImportColumns guess_columns(const CsvTable& table, bool header) {
    ImportColumns columns;
    if (!header || table.records.empty())
        return columns;
    // The first column matching each kind is kept; later matches are ignored by the test below.
    ImportColumns found{kNoColumn, kNoColumn, kNoColumn, kNoColumn};
    const auto& titles = table.records.front().fields;
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        const std::string title = ascii_lower(titles[static_cast<size_t>(i)]);
        int* slot = nullptr;
        if (is_first_name_title(title))
            slot = &found.first_name;
        else if (is_name_title(title))
            slot = &found.name;
        else if (contains_any(title, {"miejsc", "miasto", "city", "town"}))
            slot = &found.town;
        else if (contains_any(title, {"rank"}))
            slot = &found.rank;
        // The tests run in order, so "First name" fills first_name, never name, and "Ranking"
        // reaches rank only when it names no town.
        if (slot != nullptr && *slot == kNoColumn)
            *slot = i;
    }
    // name and town keep their defaults when no title matches, while first_name and rank become
    // kNoColumn when none matches.
    if (found.name != kNoColumn)
        columns.name = found.name;
    columns.first_name = found.first_name;
    if (found.town != kNoColumn)
        columns.town = found.town;
    columns.rank = found.rank;
    return columns;
}

std::vector<std::string> column_titles(const CsvTable& table, bool header) {
    std::vector<std::string> titles;
    for (int i = 0; i < table.columns; ++i) {
        std::string title = "Kolumna " + std::to_string(i + 1);
        if (header && !table.records.empty()) {
            // field_at gives an empty title when the first row is shorter than the table, leaving
            // just "Kolumna 4".
            const std::string_view text = trimmed(field_at(table.records.front(), i));
            if (!text.empty())
                title += ": " + std::string(text);
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

ImportRows preview_import(const CsvTable& table, bool header, const ImportColumns& columns,
                          const Register& reg) {
    ImportRows preview;
    preview.players.reserve(table.records.size());
    const NameIndex in_register(reg);
    std::unordered_map<std::string, int> rows_by_name;
    rows_by_name.reserve(table.records.size());
    // With a header the first record holds titles and is skipped.
    for (size_t i = header ? 1 : 0; i < table.records.size(); ++i) {
        const CsvRecord& record = table.records[i];
        std::string reasons;
        ImportedPlayer player;
        player.row = record.row;
        if (columns.first_name == kNoColumn) {
            // "Kowalski Jan Maria" or "Jan Maria Kowalski": the surname is one
            // word (a double one has its hyphen), the first names the rest.
            const std::string_view name = trimmed(field_at(record, columns.name));
            const auto blank =
                columns.first_name_first ? name.find_last_of(kBlanks) : name.find_first_of(kBlanks);
            std::string_view surname = name;
            std::string_view first;
            // A single word stays the surname and leaves the first name empty, which refuses the
            // row as missing it.
            if (blank != std::string_view::npos) {
                const std::string_view before = trimmed(name.substr(0, blank));
                const std::string_view after = trimmed(name.substr(blank));
                surname = columns.first_name_first ? after : before;
                first = columns.first_name_first ? before : after;
            }
            player.surname = entered(surname, kSurname, reasons);
            player.first_name = entered(first, kFirstName, reasons);
        } else {
            player.surname = entered(field_at(record, columns.name), kSurname, reasons);
            player.first_name = entered(field_at(record, columns.first_name), kFirstName, reasons);
        }
        player.town = entered(field_at(record, columns.town), kTown, reasons);
        // An empty ranking cell is not an error; the player keeps ImportedPlayer's own rank.
        if (columns.rank != kNoColumn && !trimmed(field_at(record, columns.rank)).empty()) {
            const auto rank = rank_value(field_at(record, columns.rank));
            // Negative values never reach this test because rank_value refuses a minus sign.
            if (!rank || *rank > kHighestRank) {
                add_reason(reasons, pl("ranking nie jest liczbą od 0 do 9999,99"));
            } else {
                player.rank = static_cast<float>(*rank);
            }
        }
        // Duplicates are looked for only in rows that are otherwise valid, and try_emplace keeps
        // the first row's number for the message.
        if (reasons.empty()) {
            const auto [earlier, first_time] =
                rows_by_name.try_emplace(name_key(player.first_name, player.surname), record.row);
            if (!first_time) {
                add_reason(reasons,
                           pl("ten sam zawodnik co w wierszu ") + std::to_string(earlier->second));
            } else if (in_register.find(player.first_name, player.surname) != nullptr) {
                add_reason(reasons, pl("zawodnik o tym imieniu i nazwisku jest już w rejestrze"));
            }
        }
        if (reasons.empty()) {
            preview.players.push_back(std::move(player));
        } else {
            preview.refused.push_back({record.row, joined(record, table.separator), reasons});
        }
    }
    return preview;
}

ImportRows preview_import(std::string_view bytes, std::string_view display_name,
                          const ImportColumns& columns, const Register& reg,
                          std::optional<bool> header) {
    const CsvTable table = read_csv(bytes, display_name);
    // When the caller gives no header choice, the table is judged by looks_like_header.
    return preview_import(table, header.value_or(looks_like_header(table)), columns, reg);
}

}  // namespace selvano
