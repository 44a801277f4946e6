/*
 * Finds where two texts first differ and phrases it for a failed assertion. first_difference
 * counts line and column up to the first unequal byte and shows the line around that point in both
 * texts, converted from CP1250 for display. same_text wraps the result as a gtest AssertionResult
 * for EXPECT_SAME_TEXT.
 */
#include "golden.h"

#include <sstream>

#include "core/cp1250.h"

namespace selvano::test {

std::string first_difference(const std::string& expected, const std::string& actual) {
    if (expected == actual)
        return {};
    size_t line = 1, column = 1, i = 0;
    for (; i < expected.size() && i < actual.size() && expected[i] == actual[i]; ++i) {
        if (expected[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // Returns the whole line holding pos; when pos is the end of the shorter text, this is that
    // text's last line.
    const auto line_at = [](const std::string& text, size_t pos) {
        const size_t start = text.rfind('\n', pos == 0 ? 0 : pos - 1);
        const size_t from = start == std::string::npos || pos == 0 ? 0 : start + 1;
        const size_t end = text.find('\n', from);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    std::ostringstream out;
    out << "first difference at line " << line << ", column " << column;
    // At most one of these notes can apply, since equal texts already returned.
    if (i >= expected.size())
        out << " (actual text is longer)";
    if (i >= actual.size())
        out << " (actual text ends early)";
    out << "\n  expected: [" << cp1250_to_utf8(line_at(expected, i)) << "]";
    out << "\n  actual:   [" << cp1250_to_utf8(line_at(actual, i)) << "]";
    return out.str();
}

::testing::AssertionResult same_text(const std::string& expected, const std::string& actual) {
    const std::string difference = first_difference(expected, actual);
    if (difference.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

}  // namespace selvano::test
