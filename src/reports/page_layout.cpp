/*
 * Works out a page format from the widest line and the paper, and breaks a report's lines into
 * pages. choose_page_format keeps the paper upright unless the fitting size would fall under the
 * smallest size, and fit_across derives the columns and body lines from the clamped size.
 * lay_out_pages cuts each line into pieces of at most `columns` characters and builds the heading
 * from the first lines. It groups the other lines into units, a whole block or a single line, and
 * PageFiller places each unit, starting every page with a copy of the heading.
 */
#include "reports/page_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text_format.h"

namespace selvano {
namespace {

// Rounding must not take away a column or a line that fits exactly.
constexpr double kSlack = 1e-9;

// The size at which `widest` characters just fill the width: 500 pt across for 80 characters at
// 0.6 em gives 500 / 48, about 10.4 pt. With no width or no advance the largest size is asked for.
double size_to_fit(double across_pt, std::size_t widest, double advance_em) {
    if (widest == 0 || advance_em <= 0.0)
        return kLargestFontPt;
    return across_pt / (static_cast<double>(widest) * advance_em);
}

int whole(double value) {
    // A quotient such as 79.9999999999 from rounding counts as 80.
    return static_cast<int>(std::floor(value + kSlack));
}

void append_pieces(std::vector<PrintedLine>& pieces, const std::string& line, std::size_t index,
                   std::size_t columns) {
    const std::size_t width = printed_width(line);
    // An empty or all-blank line still takes one printed line, with length 0.
    if (width == 0) {
        pieces.push_back({index, 0, 0});
        return;
    }
    // A printed width of 170 with 80 columns gives pieces from 0 (80), from 80 (80) and from 160
    // (10).
    for (std::size_t from = 0; from < width; from += columns)
        pieces.push_back({index, from, std::min(columns, width - from)});
}

class PageFiller {
  public:
    PageFiller(std::vector<PrintedLine> heading, std::size_t body_capacity)
        : heading_(std::move(heading)), capacity_(body_capacity) {
        start_page();
    }

    // Starts a new page first when the unit would not fit on the rest of this
    // one but fits on a page of its own, where its leading empty lines are
    // not printed. Empty lines alone never start a page.
    void add_unit(const std::vector<PrintedLine>& unit) {
        std::size_t leading_blanks = 0;
        while (leading_blanks < unit.size() && unit[leading_blanks].length == 0)
            ++leading_blanks;
        const std::size_t printed = unit.size() - leading_blanks;
        // Capacity 50, 45 used, a unit of 2 blanks and 6 lines: 45 + 8 > 50 and 6 <= 50, so a page
        // is started and add then drops the 2 blanks at its top. A unit longer than any page is
        // not moved and simply flows on.
        if (printed > 0 && used_ > 0 && used_ + unit.size() > capacity_ && printed <= capacity_)
            start_page();
        for (const PrintedLine& piece : unit)
            add(piece);
    }

    std::vector<Page> take() { return std::move(pages_); }

  private:
    void start_page() {
        // used_ counts only body lines; the heading copy is outside the capacity.
        pages_.push_back(Page{heading_});
        used_ = 0;
    }
    void add(const PrintedLine& piece) {
        // A page after the first does not open with an empty line.
        if (piece.length == 0 && (used_ == capacity_ || (used_ == 0 && pages_.size() > 1)))
            return;
        // A non-blank piece on a full page opens the next one; this is how a unit that does not
        // fit continues.
        if (used_ == capacity_)
            start_page();
        pages_.back().lines.push_back(piece);
        ++used_;
    }

    std::vector<PrintedLine> heading_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::vector<Page> pages_;
};

}  // namespace

PageFormat fit_across(std::size_t widest, const PaperArea& paper) {
    PageFormat format;
    format.font_pt = std::clamp(size_to_fit(paper.width_pt, widest, paper.advance_em),
                                kSmallestFontPt, kLargestFontPt);
    // 500 pt across at 7 pt with 0.6 em gives 500 / 4.2, about 119 columns.
    format.columns = std::max(1, whole(paper.width_pt / (format.font_pt * paper.advance_em)));
    format.body_lines =
        std::max(1, whole(paper.height_pt / (format.font_pt * paper.line_em)) - kFooterLines);
    return format;
}

PageFormat choose_page_format(std::size_t widest, const PaperArea& paper) {
    // The slack keeps a size that lands just under 7 pt through rounding on upright paper.
    if (size_to_fit(paper.width_pt, widest, paper.advance_em) + kSlack >= kSmallestFontPt)
        return fit_across(widest, paper);
    PaperArea turned = paper;
    std::swap(turned.width_pt, turned.height_pt);
    PageFormat format = fit_across(widest, turned);
    format.landscape = true;
    return format;
}

std::size_t printed_width(std::string_view line) {
    const std::size_t last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

std::size_t widest_printed_line(const std::vector<std::string>& lines) {
    std::size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, printed_width(line));
    return widest;
}

std::vector<Page> lay_out_pages(const std::vector<std::string>& lines, const ReportShape& shape,
                                int body_lines, int columns) {
    // At least one line and one column, so neither the page filling nor the cutting of lines can
    // stall.
    const auto capacity = static_cast<std::size_t>(std::max(1, body_lines));
    const auto width = static_cast<std::size_t>(std::max(1, columns));

    std::vector<PrintedLine> heading;
    const std::size_t heading_count = std::min(shape.heading_lines, lines.size());
    for (std::size_t i = 0; i < heading_count; ++i)
        append_pieces(heading, lines[i], i, width);
    // A heading that leaves no room below it is printed once, as the report's
    // first lines.
    std::size_t first_body = heading_count;
    if (heading.size() >= capacity) {
        heading.clear();
        first_body = 0;
    }
    // Never zero: the heading kept here is shorter than the capacity.
    const std::size_t body_capacity = capacity - heading.size();
    PageFiller filler(std::move(heading), body_capacity);

    // A sorted copy, so binary_search and upper_bound hold whatever order the shape lists its
    // starts in.
    std::vector<std::size_t> starts = shape.block_starts;
    std::sort(starts.begin(), starts.end());
    std::vector<PrintedLine> unit;
    for (std::size_t i = first_body; i < lines.size();) {
        std::size_t end = i + 1;
        // A block's first line takes every line up to the next start or the end; any other line is
        // a unit of its own.
        if (std::binary_search(starts.begin(), starts.end(), i)) {
            const auto next = std::upper_bound(starts.begin(), starts.end(), i);
            end = next == starts.end() ? lines.size() : std::min(lines.size(), *next);
        }
        unit.clear();
        for (std::size_t j = i; j < end; ++j)
            append_pieces(unit, lines[j], j, width);
        filler.add_unit(unit);
        i = end;
    }
    // A report without lines still gives the page the constructor opened.
    return filler.take();
}

std::string page_footer(std::size_t page, std::size_t pages) {
    return strprintf("Strona %zu z %zu", page, pages);
}

}  // namespace selvano
