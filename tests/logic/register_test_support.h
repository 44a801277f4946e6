// Helpers of the register tests: fixture files, code page 1250 text and the
// byte-for-byte comparison of golden files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/records.h"

namespace selvano::test {

inline std::string register_data(const std::string& name) {
    std::ifstream in(std::string(SELVANO_TEST_DATA) + "/register/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty when equal, else the first differing line and column with both lines.
inline std::string first_difference(const std::string& expected, const std::string& actual) {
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
    auto line_at = [](const std::string& text, size_t pos) {
        const size_t start = text.rfind('\n', pos == 0 ? 0 : pos - 1);
        const size_t from = (start == std::string::npos || pos == 0) ? 0 : start + 1;
        const size_t end = text.find('\n', from);
        return cp1250_to_utf8(text.substr(from, end == std::string::npos ? end : end - from));
    };
    std::ostringstream out;
    out << "first difference at line " << line << ", column " << column << "\n  expected: \""
        << (i < expected.size() ? line_at(expected, i) : "<end of file>") << "\"\n  actual:   \""
        << (i < actual.size() ? line_at(actual, i) : "<end of file>") << "\"";
    return out.str();
}

#define EXPECT_SAME_FILE(expected, actual)                                                   \
    do {                                                                                     \
        const std::string difference_ = ::selvano::test::first_difference(expected, actual); \
        EXPECT_TRUE(difference_.empty()) << difference_;                                     \
    } while (false)

// 2026-12-15 at noon, the day every register test runs on.
inline double test_now() {
    return date_from_ymd(2026, 12, 15) + 0.5;
}

}  // namespace selvano::test
