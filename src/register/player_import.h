// Players from a spreadsheet: which rows of a read CSV file become register
// players and which are refused, with the reason in the director's words. A
// row is taken as "Nowy zawodnik" takes typed names: blanks inside a name turn
// into "_"; what typing would cut or could not type is refused instead, so
// that nothing is lost without a word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "register/csv_reader.h"

namespace selvano {

inline constexpr int kNoColumn = -1;

// Columns counted from 0. Without a first-name column the name column holds
// the surname, a blank and the first names, as the register list shows them,
// or with `first_name_first` the first names, a blank and the surname.
struct ImportColumns {
    int name = 0;
    int first_name = kNoColumn;
    int town = 1;
    int rank = kNoColumn;  // a starting ranking; without it (or empty) 100
    bool first_name_first = false;
    bool operator==(const ImportColumns&) const = default;
};

struct ImportedPlayer {
    int row = 0;
    std::string first_name;  // code page 1250, as the register stores them
    std::string surname;
    std::string town;
    float rank = 100.0f;
};

struct ImportRefusal {
    int row = 0;
    std::string text;    // UTF-8: the row's fields as the file has them
    std::string reason;  // code page 1250
};

struct ImportRows {
    std::vector<ImportedPlayer> players;
    std::vector<ImportRefusal> refused;
};

// The first record looks like column titles: a known title word in it, or a
// column that holds numbers in every other record but not in the first.
bool looks_like_header(const CsvTable& table);

// Columns picked from the titles when there are any, otherwise name, town.
ImportColumns guess_columns(const CsvTable& table, bool header);

// The column titles for the picker (UTF-8): the header's fields, or
// "Kolumna 1", "Kolumna 2" ... without one.
std::vector<std::string> column_titles(const CsvTable& table, bool header);

// Every record after the header becomes a player or a refusal. A row is
// refused for a name, first name or town that is empty, longer than the
// register allows or holds a character outside code page 1250; for a
// starting ranking that is not a number from 0 to 9999.99; for the name of an
// earlier row of the file; for the name of a register player (the same first
// name and surname, as the register matches names everywhere).
ImportRows preview_import(const CsvTable& table, bool header, const ImportColumns& columns,
                          const Register& reg);

// The same from the file's bytes, the header detected when not given.
ImportRows preview_import(std::string_view bytes, std::string_view display_name,
                          const ImportColumns& columns, const Register& reg,
                          std::optional<bool> header = std::nullopt);

}  // namespace selvano
