#include "reports/html_writer.h"

#include <algorithm>
#include <array>

#include "core/cp1250.h"

namespace selvano {

namespace {

// What one byte of a code page 1250 text becomes in a page: the five
// characters HTML reserves become references, a byte beyond ASCII its
// character in UTF-8 (converted alone: none of its bytes is one of the five),
// any other byte stays as it is.
struct HtmlByte {
    bool plain = true;
    unsigned char length = 0;
    char text[7] = {};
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

}  // namespace

void append_html_escaped(std::string& out, std::string_view cp1250) {
    static const std::array<HtmlByte, 256> kBytes = make_html_bytes();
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
    for (const auto& row : table.rows) {
        out += "<tr>"sv;
        for (size_t c = 0; c < row.size(); ++c) {
            out += numeric(c) ? "<td class=\"liczba\">"sv : "<td>"sv;
            append_html_escaped(out, row[c]);
            out += "</td>"sv;
        }
        out += "</tr>\n"sv;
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
