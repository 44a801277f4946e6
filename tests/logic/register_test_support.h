// Helpers of the register tests: fixture files, code page 1250 text and the
// byte-for-byte comparison of golden files.
#pragma once

#include "golden.h"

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

// 2026-12-15 at noon, the day every register test runs on.
inline double test_now() {
    return date_from_ymd(2026, 12, 15) + 0.5;
}

}  // namespace selvano::test
