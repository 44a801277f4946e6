// Pages of a printed report, worked out from the report's own lines: the font
// size and orientation that let the widest line fit, the lines of each page,
// the heading lines repeated at the top of every page and blocks (a table's
// score sheet) that are never split. Nothing here draws: the screens paint
// the pages they are given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace selvano {

// The printable area of the paper held upright, in points, and the face's
// proportions: the advance of one character and the distance between two
// lines, both in ems.
struct PaperArea {
    double width_pt = 0.0;
    double height_pt = 0.0;
    double advance_em = 0.6;
    double line_em = 1.15;
};

inline constexpr double kLargestFontPt = 10.0;
inline constexpr double kSmallestFontPt = 7.0;
// The footer ("Strona N z M") and the blank line above it.
inline constexpr int kFooterLines = 2;

struct PageFormat {
    bool landscape = false;
    double font_pt = kLargestFontPt;
    int columns = 0;     // characters across the page
    int body_lines = 0;  // lines above the footer, the repeated heading included
};

// The largest size up to 10 pt at which `widest` characters fit across the
// upright paper; when that would be under 7 pt the paper is turned, and the
// size is the one that fits across it, but never under 7 pt (a line still
// wider is carried on to the next printed line).
PageFormat choose_page_format(std::size_t widest, const PaperArea& paper);

// The same without turning the paper: for a page whose orientation is
// already decided (the director turned it in the preview).
PageFormat fit_across(std::size_t widest, const PaperArea& paper);

// The width a line takes on paper: its blanks at the end are not printed.
std::size_t printed_width(std::string_view line);
std::size_t widest_printed_line(const std::vector<std::string>& lines);

// Which lines of a report belong together.
struct ReportShape {
    // The first lines (title, column headings) repeated on every page.
    std::size_t heading_lines = 0;
    // First line of each block that is kept on one page when it fits on one;
    // a block runs up to the next block's first line or the end of the report.
    std::vector<std::size_t> block_starts;
};

// A piece of one report line printed as one line of the page: a line wider
// than the page is carried on in pieces of `columns` characters.
struct PrintedLine {
    std::size_t line = 0;
    std::size_t from = 0;
    std::size_t length = 0;

    friend bool operator==(const PrintedLine&, const PrintedLine&) = default;
};

struct Page {
    std::vector<PrintedLine> lines;  // the repeated heading first
};

// The pages of the report for pages of `body_lines` lines of `columns`
// characters. The heading is repeated only when it leaves room for the
// report's other lines; a blank line is not printed at the top of a page
// below the heading. A report without lines gives one empty page.
std::vector<Page> lay_out_pages(const std::vector<std::string>& lines, const ReportShape& shape,
                                int body_lines, int columns);

// "Strona 2 z 5" (code page 1250).
std::string page_footer(std::size_t page, std::size_t pages);

}  // namespace selvano
