/*
 * Checks how a report's text is fitted to paper and cut into pages. choose_page_format and
 * fit_across pick the orientation, font size, columns and body lines from the widest line.
 * lay_out_pages splits the lines into pages that repeat a heading and keep blocks together.
 * printed_width, widest_printed_line and page_footer give the pieces around them. Each expected
 * number comes from kA4: a character is 0.6 of the font size wide and a line is 1.15 of it high.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/page_layout.h"

namespace selvano {
namespace {

// A4 held upright with margins of 15 mm, in points; the proportions of
// Courier New.
constexpr PaperArea kA4{510.0, 770.0, 0.6, 1.15};

// One paper-format case: the widest line in characters, then the orientation, font size, columns
// across and body lines expected. body_lines is the page's lines less the two of the footer.
struct FormatCase {
    const char* what;
    std::size_t widest;
    bool landscape;
    double font_pt;
    int columns;
    int body_lines;
};

class PageFormatChoice : public ::testing::TestWithParam<FormatCase> {};

// Besides the four expected values, each case checks the floor kSmallestFontPt, which the expected
// sizes put at 7 pt; the largest size in these cases is 10 pt.
TEST_P(PageFormatChoice, FitsTheWidestLineNeverUnderSevenPoints) {
    const FormatCase& c = GetParam();
    const PageFormat format = choose_page_format(c.widest, kA4);
    EXPECT_EQ(format.landscape, c.landscape) << c.what;
    // Sizes are compared within 0.01 pt because they come from divisions such as 510 / 72.6 =
    // 7.0248.
    EXPECT_NEAR(format.font_pt, c.font_pt, 0.01) << c.what;
    EXPECT_EQ(format.columns, c.columns) << c.what;
    EXPECT_EQ(format.body_lines, c.body_lines) << c.what;
    EXPECT_GE(format.font_pt, kSmallestFontPt) << c.what;
}

// Traced upright at 121 columns: 510 / (121 * 0.6) = 7.02 pt, just above the floor, and 770 /
// (7.02 * 1.15) = 95 lines, less 2 gives 93. A widest line of 0 gets the same 10 pt, 85 columns
// and 64 lines as the 67-column standings.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageFormatChoice,
    ::testing::Values(
        // 510 / 6 = 85 columns; 770 / 11.5 = 66 lines, two of them the footer.
        FormatCase{"standings (67 columns) at the largest size", 67, false, 10.0, 85, 64},
        FormatCase{"empty report", 0, false, 10.0, 85, 64},
        // 510 / (100 * 0.6) = 8.5 pt: exactly 100 columns, none lost to rounding.
        FormatCase{"a line of 100 shrinks the face", 100, false, 8.5, 100, 76},
        FormatCase{"121 columns still fit upright at 7.02 pt", 121, false, 7.025, 121, 93},
        // 510 / 78 = 6.54 pt would be too small: turned, 770 / 78 = 9.87 pt.
        FormatCase{"130 columns go landscape", 130, true, 9.872, 130, 42},
        // 770 / 120 = 6.4 pt: held at 7, 183 columns, longer lines carried on.
        FormatCase{"200 columns: landscape at 7 pt", 200, true, 7.0, 183, 61}));

// fit_across stays upright even when the face would fall below the floor. It holds 7 pt, and 510 /
// (7 * 0.6) = 121.4 gives 121 columns, leaving longer lines to be carried on.
TEST(PageFormatAcross, KeepsTheOrientationItIsGiven) {
    // 510 / (200 * 0.6) = 4.25 pt would be too small: 7 pt, 121 columns upright.
    const PageFormat format = fit_across(200, kA4);
    EXPECT_FALSE(format.landscape);
    EXPECT_DOUBLE_EQ(format.font_pt, kSmallestFontPt);
    EXPECT_EQ(format.columns, 121);
}

// The line numbers of each page, for reports whose lines fit across.
std::vector<std::vector<std::size_t>> line_numbers(const std::vector<Page>& pages) {
    // A carried-on line would add one entry per piece and repeat its number, which is why the
    // cases here keep every line narrower than the page.
    std::vector<std::vector<std::size_t>> numbers;
    for (const Page& page : pages) {
        numbers.emplace_back();
        for (const PrintedLine& line : page.lines)
            numbers.back().push_back(line.line);
    }
    return numbers;
}

// Gives count distinct short lines, each a single printed line at 80 columns, so a page's numbers
// are exactly its source lines.
std::vector<std::string> numbered_lines(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// One layout case: the source lines, their heading length and block starts, the lines a page holds
// (heading included), and the source line numbers expected on each page.
struct LayoutCase {
    const char* what;
    std::vector<std::string> lines;
    ReportShape shape;
    int body_lines;
    std::vector<std::vector<std::size_t>> pages;
};

class PageLayout : public ::testing::TestWithParam<LayoutCase> {};

// The width of 80 columns is wider than any line in these cases, so nothing is carried on.
TEST_P(PageLayout, LinesOfEachPage) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(line_numbers(lay_out_pages(c.lines, c.shape, c.body_lines, 80)), c.pages) << c.what;
}

// Score sheets: an empty first line, then blocks of four lines from line 1.
std::vector<std::string> sheets(std::size_t tables) {
    std::vector<std::string> lines{""};
    for (std::size_t t = 0; t < tables; ++t) {
        lines.push_back("RUNDA: 1 - STOL: " + std::to_string(t + 1));
        lines.push_back("  1  Jan Kos");
        lines.push_back("  2  Ewa Lis");
        lines.push_back("");
    }
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageLayout,
    ::testing::Values(
        LayoutCase{"the heading of two lines is repeated on every page",
                   numbered_lines(10),
                   {2, {}},
                   5,
                   {{0, 1, 2, 3, 4}, {0, 1, 5, 6, 7}, {0, 1, 8, 9}}},
        LayoutCase{
            "a report that fits gives one page", numbered_lines(4), {2, {}}, 5, {{0, 1, 2, 3}}},
        LayoutCase{"an empty line is not printed at the top of a later page",
                   {"Liga", "", "a", "b", "", "c"},
                   {2, {}},
                   4,
                   {{0, 1, 2, 3}, {0, 1, 5}}},
        LayoutCase{"an empty line at the end of a full page starts no page of its own",
                   {"Liga", "a", "b", ""},
                   {1, {}},
                   3,
                   {{0, 1, 2}}},
        LayoutCase{"a heading that leaves no room is printed once",
                   numbered_lines(7),
                   {4, {}},
                   4,
                   {{0, 1, 2, 3}, {4, 5, 6}}},
        LayoutCase{"a score sheet that does not fit goes to the next page",
                   sheets(3),
                   {0, {1, 5, 9}},
                   7,
                   {{0, 1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
        LayoutCase{"sheets that fit share a page",
                   sheets(3),
                   {0, {1, 5, 9}},
                   9,
                   {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12}}},
        LayoutCase{"a block longer than a page is split",
                   numbered_lines(8),
                   {2, {2}},
                   5,
                   {{0, 1, 2, 3, 4}, {0, 1, 5, 6, 7}}},
        LayoutCase{"lines before the first block stay single",
                   numbered_lines(6),
                   {0, {3}},
                   4,
                   {{0, 1, 2}, {3, 4, 5}}},
        LayoutCase{"a report without lines gives one empty page", {}, {2, {}}, 5, {{}}}));

// At 10 columns the 25-character line prints as pieces starting at 0, 10 and 20. A PrintedLine
// holds the source line, the first column and the printed length. Page 1 takes the heading and two
// pieces, which is 3 lines. Page 2 takes the heading, the last 5 characters, and "abc" with its
// trailing blanks dropped.
TEST(PageLayoutWidth, LongLinesAreCarriedOnAndEndBlanksNotPrinted) {
    const std::vector<std::string> lines{"Heading", std::string(25, 'x'), "abc      ", "   "};
    const std::vector<Page> pages = lay_out_pages(lines, {1, {}}, 3, 10);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines, (std::vector<PrintedLine>{{0, 0, 7}, {1, 0, 10}, {1, 10, 10}}));
    EXPECT_EQ(pages[1].lines, (std::vector<PrintedLine>{{0, 0, 7}, {1, 20, 5}, {2, 0, 3}}));
    // The line of blanks would open the next page's body: not printed.
    EXPECT_EQ(printed_width("abc      "), 3u);
    // The widest line is measured on the source text (25), not on the pieces it is carried over.
    EXPECT_EQ(widest_printed_line(lines), 25u);
}

// Each block prints 1 + 2 lines, since a 20-character line takes two pieces at 10 columns. 3 + 3
// exceeds the 4-line page, so the second block opens page 2, beginning with "b" as {2, 0, 1}.
TEST(PageLayoutWidth, ABlockCountsItsCarriedOnLines) {
    // Two blocks of two lines, the second line of each twice as wide as the page.
    const std::vector<std::string> lines{"a", std::string(20, 'y'), "b", std::string(20, 'z')};
    const std::vector<Page> pages = lay_out_pages(lines, {0, {0, 2}}, 4, 10);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines.size(), 3u);
    EXPECT_EQ(pages[1].lines.front(), (PrintedLine{2, 0, 1}));
}

TEST(PageFooter, NamesThePageAndTheCount) {
    EXPECT_EQ(page_footer(2, 5), "Strona 2 z 5");
}

}  // namespace
}  // namespace selvano
