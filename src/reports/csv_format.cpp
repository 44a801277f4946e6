/*
 * Builds CSV text. Each field is quoted only when needed, and fields are joined into records
 * ending in CR LF. A variant converts code page 1250 texts to UTF-8 first.
 */
#include "reports/csv_format.h"

#include "core/cp1250.h"

namespace selvano {

std::string csv_field(std::string_view text) {
    // A field with no comma, quote, CR or LF is written as is; a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csv_record(const std::vector<std::string>& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += ',';
        record += csv_field(fields[i]);
    }
    record += "\r\n";
    return record;
}

std::string csv_record_from_cp1250(const std::vector<std::string>& fields) {
    std::vector<std::string> utf8;
    utf8.reserve(fields.size());
    for (const std::string& field : fields)
        utf8.push_back(cp1250_to_utf8(field));
    return csv_record(utf8);
}

}  // namespace selvano
