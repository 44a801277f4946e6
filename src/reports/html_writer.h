// HTML5 for the tournament's web pages: every text goes through html_escape,
// the one place that turns the program's code page into UTF-8 and escapes it,
// so a name typed as <b>&" shows as typed.
#pragma once

#include <string>
#include <string_view>

#include "reports/report_model.h"

namespace selvano {

// A code page 1250 text as UTF-8 with & < > " ' written as character references.
std::string html_escape(std::string_view cp1250);
// The same, appended to `out`: a large page is made in one string.
void append_html_escaped(std::string& out, std::string_view cp1250);

// A whole page: the doctype, the UTF-8 and viewport meta tags, the title,
// the shared stylesheet, a link back to index.html (unless `is_index`), the
// title as the heading, then `body` (already HTML).
std::string html_page(std::string_view title, std::string_view body, bool is_index = false);
// The same page in parts, for a body too large to be copied once more: the
// head (up to the heading, with room for `body_size` bytes more), then the
// body appended, then kHtmlPageEnd.
std::string html_page_head(std::string_view title, bool is_index, size_t body_size);
inline constexpr const char* kHtmlPageEnd = "</body>\n</html>\n";

// A table inside a box that scrolls sideways on a narrow screen.
std::string html_table(const ReportTable& table);
void append_html_table(std::string& out, const ReportTable& table);

// The shared stylesheet, written beside the pages as kStylesheetFile.
inline constexpr const char* kStylesheetFile = "styl.css";
std::string stylesheet_text();

}  // namespace selvano
