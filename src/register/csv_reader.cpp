/*
 * Reads a list exported from a spreadsheet as CSV into numbered records of text fields. read_csv
 * rejects empty or NUL-holding bytes, strips a UTF-8 byte order mark, and takes the rest as UTF-8
 * when well formed, else converts it from Windows-1250, so the parser always sees UTF-8. The
 * separator is chosen from the first record; Parser then walks the text once, numbering records
 * from 1 and counting blank records without keeping them. Every failure throws ImportFileError
 * with a message naming the file, and encoding_name and separator_name word the choices for
 * display.
 */
#include "register/csv_reader.h"

#include <algorithm>

#include "core/cp1250.h"
#include "core/file_read.h"

namespace selvano {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t shortest = 0;
        if ((lead & 0xE0) == 0xC0) {
            // A two-byte form: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, at least 0x80, so it passes,
            // while C0 80 gives 0 and is rejected as overlong.
            extra = 1, cp = lead & 0x1Fu, shortest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0Fu, shortest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07u, shortest = 0x10000;
        } else {
            // A continuation byte or F8 and above can never lead.
            return false;
        }
        // A sequence cut off by the end fails: at pos 3 with 2 extra bytes in 5 bytes, index 5 is
        // past the end.
        if (pos + static_cast<size_t>(extra) >= text.size())
            return false;
        for (int i = 1; i <= extra; ++i) {
            const auto c = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Rejects overlong forms, values past U+10FFFF (F4 90 80 80 builds 0x110000) and the
        // surrogate range.
        if (cp < shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        pos += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Only the fixed texts go through pl; the display name is appended as given, and utf8_text begins
// with the closing quote.
std::string named(std::string_view display_name, const char* utf8_text) {
    return pl("Plik „") + std::string(display_name) + pl(utf8_text);
}

// The separator the first record uses more, outside quotes; a comma when neither.
char detect_separator(std::string_view text) {
    // Each quote toggles, so a doubled quote leaves the state unchanged: for "a,b";c only the
    // semicolon counts and ';' is chosen. Ties and empty text give ','.
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\n' || c == '\r')
                break;
            commas += c == ',';
            semicolons += c == ';';
        }
    }
    return semicolons > commas ? ';' : ',';
}

bool all_blank(const std::vector<std::string>& fields) {
    // Fields of only spaces, tabs or line ends count as blank, so a line like ";;" is dropped.
    return std::all_of(fields.begin(), fields.end(), [](const std::string& field) {
        return field.find_first_not_of(" \t\r\n") == std::string::npos;
    });
}

class Parser {
  public:
    Parser(std::string_view text, char separator, std::string_view display_name)
        : text_(text), separator_(separator), display_name_(display_name) {}

    std::vector<CsvRecord> records() {
        std::vector<CsvRecord> out;
        while (pos_ < text_.size()) {
            // Incremented before reading, so blank records still use up a number and later ones
            // keep the numbers their messages report.
            ++row_;
            CsvRecord record{row_, read_record()};
            if (!all_blank(record.fields))
                out.push_back(std::move(record));
        }
        return out;
    }

  private:
    // Fields up to the record's line end (CR LF, LF or CR), which is consumed.
    std::vector<std::string> read_record() {
        std::vector<std::string> fields;
        for (;;) {
            fields.push_back(read_field());
            if (pos_ >= text_.size())
                return fields;
            // A separator means another field follows: "a," at the end of text yields "a" and an
            // empty field. CR LF is consumed as one line end, not two records.
            const char c = text_[pos_++];
            if (c == separator_)
                continue;
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
            return fields;
        }
    }

    // Stops before the separator or line end that ends the field.
    std::string read_field() {
        std::string field;
        // Inside quotes, separators and line ends are kept, so a field may span lines; "" stands
        // for one quote.
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    throw ImportFileError(named(display_name_, "”: cudzysłów otwarty w wierszu ") +
                                          std::to_string(row_) +
                                          pl(" nie jest zamknięty. Nic nie zostało dodane."));
                }
                const char c = text_[pos_++];
                if (c == '"') {
                    if (pos_ < text_.size() && text_[pos_] == '"') {
                        field += '"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                field += c;
            }
        }
        // Unquoted text, or text after a closing quote, which is kept as it stands.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == separator_ || c == '\n' || c == '\r')
                break;
            field += c;
            ++pos_;
        }
        return field;
    }

    std::string_view text_;
    char separator_;
    std::string_view display_name_;
    size_t pos_ = 0;
    int row_ = 0;
};

}  // namespace

CsvTable read_csv(std::string_view bytes, std::string_view display_name) {
    if (bytes.empty())
        throw ImportFileError(named(display_name, "” jest pusty. Nic nie zostało dodane."));
    if (bytes.find('\0') != std::string_view::npos) {
        throw ImportFileError(named(display_name,
                                    "” nie jest plikiem tekstowym CSV (zapisz listę z arkusza "
                                    "jako „CSV UTF-8” lub „CSV”). Nic nie zostało dodane."));
    }
    CsvTable table;
    std::string text;
    // With the mark, bad UTF-8 is an error rather than a fall back to Windows-1250.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
        if (!is_utf8(bytes)) {
            throw ImportFileError(named(display_name,
                                        "” zaczyna się znacznikiem UTF-8, ale nie jest poprawnym "
                                        "tekstem UTF-8. Nic nie zostało dodane."));
        }
        table.encoding = CsvEncoding::utf8_with_bom;
        text.assign(bytes);
    } else if (is_utf8(bytes)) {
        table.encoding = CsvEncoding::utf8;
        text.assign(bytes);
    } else {
        table.encoding = CsvEncoding::cp1250;
        text = cp1250_to_utf8(bytes);
    }
    table.separator = detect_separator(text);
    table.records = Parser(text, table.separator, display_name).records();
    // A file of blank records alone counts as empty too.
    if (table.records.empty())
        throw ImportFileError(named(display_name, "” jest pusty. Nic nie zostało dodane."));
    // Records may be shorter than columns, the widest record's field count.
    for (const CsvRecord& record : table.records)
        table.columns = std::max(table.columns, static_cast<int>(record.fields.size()));
    return table;
}

std::string read_csv_file(const std::filesystem::path& path) {
    const std::string name = file_display_name(path);
    std::optional<std::string> bytes;
    try {
        bytes = read_file_as_it_is(path, name);
    } catch (const FileReadError& error) {
        throw ImportFileError(error.what() + pl(" Nic nie zostało dodane."));
    }
    // A nullopt result is reported as a file that does not exist.
    if (!bytes)
        throw ImportFileError(named(name, "” nie istnieje. Nic nie zostało dodane."));
    return std::move(*bytes);
}

std::string encoding_name(CsvEncoding encoding) {
    switch (encoding) {
        case CsvEncoding::utf8:
            return "UTF-8";
        case CsvEncoding::utf8_with_bom:
            return "UTF-8 z BOM";
        case CsvEncoding::cp1250:
            return "Windows-1250";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::string separator_name(char separator) {
    // Any separator other than ';' is named a comma.
    return separator == ';' ? pl("średnik") : pl("przecinek");
}

}  // namespace selvano
