// Reading a spreadsheet file (CSV) of players: the encoding (UTF-8 with or
// without its byte order mark, otherwise code page 1250), the separator (comma
// or semicolon, whichever the first record uses more) and the records with
// RFC 4180 quoting (quoted fields may hold separators, doubled quotes and line
// breaks). The fields are handed on as UTF-8, so that a character the code
// page cannot hold is still seen and refused with its row.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"

namespace selvano {

// A file that cannot be taken as a player list at all; the message (code page
// 1250) names the file.
class ImportFileError : public Error {
  public:
    using Error::Error;
};

enum class CsvEncoding { utf8, utf8_with_bom, cp1250 };

struct CsvRecord {
    int row = 0;                      // 1-based, as a spreadsheet numbers its rows
    std::vector<std::string> fields;  // UTF-8
};

struct CsvTable {
    CsvEncoding encoding = CsvEncoding::utf8;
    char separator = ',';
    std::vector<CsvRecord> records;  // records with every field blank are left out
    int columns = 0;                 // the most fields of any record
};

// The whole file; ImportFileError naming `display_name` (code page 1250) when
// it is empty, is not text (a NUL byte: a workbook, UTF-16) or ends inside a
// quoted field.
CsvTable read_csv(std::string_view bytes, std::string_view display_name);

// The file's bytes; ImportFileError naming the file when it is missing or
// cannot be read.
std::string read_csv_file(const std::filesystem::path& path);

// "UTF-8", "UTF-8 z BOM" or "Windows-1250", and "przecinek" or "średnik" (code page 1250).
std::string encoding_name(CsvEncoding encoding);
std::string separator_name(char separator);

}  // namespace selvano
