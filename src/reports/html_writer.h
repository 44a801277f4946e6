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

// A whole page: the doctype, the UTF-8 and viewport meta tags, the title,
// the shared stylesheet, a link back to index.html (unless `is_index`), the
// title as the heading, then `body` (already HTML).
std::string html_page(std::string_view title, std::string_view body, bool is_index = false);

// A table inside a box that scrolls sideways on a narrow screen.
std::string html_table(const ReportTable& table);

// The shared stylesheet, written beside the pages as kStylesheetFile.
inline constexpr const char* kStylesheetFile = "styl.css";
std::string stylesheet_text();

}  // namespace selvano
