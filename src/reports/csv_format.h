// Spreadsheet files (CSV) as RFC 4180 describes them: fields separated by
// commas, a field quoted when it holds a comma, a quote or a line break (its
// quotes doubled), records ended by CR LF. The program writes them in UTF-8,
// which is what spreadsheets open without asking.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace selvano {

// One field as written: `text` (UTF-8) quoted when it must be.
std::string csv_field(std::string_view text);

// One record with its CR LF: the fields (UTF-8) joined by commas.
std::string csv_record(const std::vector<std::string>& fields);

// The same from texts of the program (code page 1250), converted to UTF-8.
std::string csv_record_from_cp1250(const std::vector<std::string>& fields);

}  // namespace selvano
