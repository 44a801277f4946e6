#include "reports/html_writer.h"

#include "core/cp1250.h"

namespace selvano {

std::string html_escape(std::string_view cp1250) {
    const std::string utf8 = cp1250_to_utf8(cp1250);
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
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
                out += c;
        }
    }
    return out;
}

std::string html_page(std::string_view title, std::string_view body, bool is_index) {
    const std::string shown = html_escape(title);
    std::string page;
    page.reserve(body.size() + 512);
    page += "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + shown + "</title>\n";
    page += "<link rel=\"stylesheet\" href=\"";
    page += kStylesheetFile;
    page += "\">\n</head>\n<body>\n";
    if (!is_index)
        page += "<p class=\"nawigacja\"><a href=\"index.html\">Strona turnieju</a></p>\n";
    page += "<h1>" + shown + "</h1>\n";
    page += body;
    page += "</body>\n</html>\n";
    return page;
}

std::string html_table(const ReportTable& table) {
    const auto numeric = [&](size_t column) {
        return column < table.numeric.size() && table.numeric[column];
    };
    std::string out = "<div class=\"tabela\">\n<table>\n<thead>\n<tr>";
    for (size_t c = 0; c < table.headings.size(); ++c) {
        out += numeric(c) ? "<th class=\"liczba\">" : "<th>";
        out += html_escape(table.headings[c]);
        out += "</th>";
    }
    out += "</tr>\n</thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (size_t c = 0; c < row.size(); ++c) {
            out += numeric(c) ? "<td class=\"liczba\">" : "<td>";
            out += html_escape(row[c]);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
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
