// Golden-file comparison: texts compared byte for byte, a failure names the
// first differing line and column and shows both lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace selvano::test {

// Empty when equal, else where the texts first differ (line and column from 1).
std::string first_difference(const std::string& expected, const std::string& actual);

::testing::AssertionResult same_text(const std::string& expected, const std::string& actual);

}  // namespace selvano::test

#define EXPECT_SAME_TEXT(expected, actual) EXPECT_TRUE(::selvano::test::same_text(expected, actual))
