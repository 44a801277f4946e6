#include "reports/html_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/cp1250.h"
#include "core/text_format.h"

namespace selvano {

namespace {

// What one byte of a code page 1250 text becomes in a page: the five
// characters HTML reserves become references, a byte beyond ASCII its
// character in UTF-8 (converted alone: none of its bytes is one of the five),
// any other byte stays as it is.
struct HtmlByte {
    bool plain = true;
    unsigned char length = 0;
    char text[6] = {};  // "&quot;" is the longest
};

std::array<HtmlByte, 256> make_html_bytes() {
    std::array<HtmlByte, 256> bytes{};
    const auto set = [&bytes](unsigned char byte, std::string_view text) {
        HtmlByte& entry = bytes[byte];
        entry.plain = false;
        entry.length = static_cast<unsigned char>(text.size());
        std::copy(text.begin(), text.end(), entry.text);
    };
    set('&', "&amp;");
    set('<', "&lt;");
    set('>', "&gt;");
    set('"', "&quot;");
    set('\'', "&#39;");
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const char c = static_cast<char>(byte);
        set(static_cast<unsigned char>(byte), cp1250_to_utf8(std::string_view(&c, 1)));
    }
    return bytes;
}

const std::array<HtmlByte, 256>& html_bytes() {
    static const std::array<HtmlByte, 256> kBytes = make_html_bytes();
    return kBytes;
}

// The most a text can become: a byte becomes at most six characters.
constexpr size_t kMostPerByte = 6;

// Writes the escaped text at `at` (room for kMostPerByte a byte), returns its end.
char* put_html_escaped(char* at, std::string_view cp1250, const std::array<HtmlByte, 256>& bytes) {
    for (const char c : cp1250) {
        const HtmlByte& byte = bytes[static_cast<unsigned char>(c)];
        if (byte.plain) {
            *at++ = c;
        } else {
            at = std::copy(byte.text, byte.text + byte.length, at);
        }
    }
    return at;
}

}  // namespace

void append_html_escaped(std::string& out, std::string_view cp1250) {
    const std::array<HtmlByte, 256>& kBytes = html_bytes();
    // Runs of bytes that stay as they are go in at once.
    size_t plain_from = 0;
    for (size_t i = 0; i < cp1250.size(); ++i) {
        const HtmlByte& byte = kBytes[static_cast<unsigned char>(cp1250[i])];
        if (byte.plain)
            continue;
        out.append(cp1250.data() + plain_from, i - plain_from);
        out.append(byte.text, byte.length);
        plain_from = i + 1;
    }
    out.append(cp1250.data() + plain_from, cp1250.size() - plain_from);
}

std::string html_escape(std::string_view cp1250) {
    std::string out;
    out.reserve(cp1250.size());
    append_html_escaped(out, cp1250);
    return out;
}

std::string html_page_head(std::string_view title, bool is_index, size_t body_size) {
    const std::string shown = html_escape(title);
    std::string page;
    page.reserve(body_size + 512);
    page += "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + shown + "</title>\n";
    page += "<link rel=\"stylesheet\" href=\"";
    page += kStylesheetFile;
    page += "\">\n</head>\n<body>\n";
    if (!is_index)
        page += "<p class=\"nawigacja\"><a href=\"index.html\">Strona turnieju</a></p>\n";
    page += "<h1>" + shown + "</h1>\n";
    return page;
}

std::string html_page(std::string_view title, std::string_view body, bool is_index) {
    std::string page = html_page_head(title, is_index, body.size());
    page += body;
    page += kHtmlPageEnd;
    return page;
}

void append_html_table(std::string& out, const ReportTable& table) {
    using namespace std::string_view_literals;
    const auto numeric = [&](size_t column) {
        return column < table.numeric.size() && table.numeric[column];
    };
    out += "<div class=\"tabela\">\n<table>\n<thead>\n<tr>"sv;
    for (size_t c = 0; c < table.headings.size(); ++c) {
        out += numeric(c) ? "<th class=\"liczba\">"sv : "<th>"sv;
        append_html_escaped(out, table.headings[c]);
        out += "</th>"sv;
    }
    out += "</tr>\n</thead>\n<tbody>\n"sv;
    // A large table has hundreds of thousands of cells: each row is written
    // through a pointer into room made for the longest it can become.
    constexpr std::string_view kNumberCell = "<td class=\"liczba\">";
    constexpr std::string_view kCell = "<td>";
    constexpr std::string_view kCellEnd = "</td>";
    const std::array<HtmlByte, 256>& bytes = html_bytes();
    std::vector<char> numeric_columns;
    for (const auto& row : table.rows) {
        while (numeric_columns.size() < row.size())
            numeric_columns.push_back(numeric(numeric_columns.size()) ? 1 : 0);
        size_t most = 16;
        for (const std::string& cell : row)
            most += kNumberCell.size() + kCellEnd.size() + kMostPerByte * cell.size();
        TextRoom room(out, most);
        char* at = put_text(room.begin(), "<tr>");
        for (size_t c = 0; c < row.size(); ++c) {
            at = numeric_columns[c] != 0 ? put_text(at, kNumberCell) : put_text(at, kCell);
            at = put_html_escaped(at, row[c], bytes);
            at = put_text(at, kCellEnd);
        }
        at = put_text(at, "</tr>\n");
        room.done(at);
    }
    out += "</tbody>\n</table>\n</div>\n"sv;
}

std::string html_table(const ReportTable& table) {
    std::string out;
    append_html_table(out, table);
    return out;
}

std::string stylesheet_text() {
    return "body { font-family: sans-serif; margin: 1em; color: #000; background: #fff; }\n"
           "h1 { font-size: 1.4em; }\n"
           "h2 { font-size: 1.1em; margin-top: 1.5em; }\n"
           ".tabela { overflow-x: auto; max-width: 100%; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; "
           "white-space: nowrap; }\n"
           "th { background: #eee; }\n"
           ".liczba { text-align: right; }\n"
           "@media print {\n"
           "  .nawigacja { display: none; }\n"
           "  .tabela { overflow: visible; }\n"
           "  body { margin: 0; }\n"
           "  tr { break-inside: avoid; }\n"
           "}\n";
}

}  // namespace selvano
