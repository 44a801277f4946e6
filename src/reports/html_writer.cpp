#include "reports/html_writer.h"

#include "core/cp1250.h"

namespace selvano {

void append_html_escaped(std::string& out, std::string_view cp1250) {
    for (const char c : cp1250) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // The bytes of a character beyond ASCII are never one of the
                // five above: it is converted alone.
                if (static_cast<unsigned char>(c) < 0x80)
                    out += c;
                else
                    out += cp1250_to_utf8(std::string_view(&c, 1));
        }
    }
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
    const auto numeric = [&](size_t column) {
        return column < table.numeric.size() && table.numeric[column];
    };
    out += "<div class=\"tabela\">\n<table>\n<thead>\n<tr>";
    for (size_t c = 0; c < table.headings.size(); ++c) {
        out += numeric(c) ? "<th class=\"liczba\">" : "<th>";
        append_html_escaped(out, table.headings[c]);
        out += "</th>";
    }
    out += "</tr>\n</thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (size_t c = 0; c < row.size(); ++c) {
            out += numeric(c) ? "<td class=\"liczba\">" : "<td>";
            append_html_escaped(out, row[c]);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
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
