/*
 * Table-driven tests for mapping a method and target to a page outcome, and for matching
 * If-None-Match conditions against one stored entity tag.
 */
#include <gtest/gtest.h>

#include "mapping_cases.h"
#include "server/http_cache.h"
#include "server/page_request.h"

namespace selvano::server {
namespace {

using Outcome = PageRequest::Outcome;

class PageMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(PageMapping, MapsTheTargetOrRefusesIt) {
    const MappingCase& c = GetParam();
    // For outcomes other than a page only the outcome is compared, since no name is expected.
    const PageRequest mapped = map_page_request(c.method, c.target);
    EXPECT_EQ(mapped.outcome, c.outcome);
    if (c.outcome == Outcome::page) {
        EXPECT_EQ(mapped.name, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PageMapping, testing::ValuesIn(kMappingCases));

struct EtagCase {
    const char* condition;
    bool matches;
};

class EtagCondition : public testing::TestWithParam<EtagCase> {};

TEST_P(EtagCondition, MatchesAsHttpSays) {
    // Every condition is tested against the tag "\"00ab\"". A weak W/ prefix, surrounding spaces,
    // a list holding the tag and "*" match. Empty text, another tag, an unquoted or unterminated
    // tag and a bare comma do not.
    EXPECT_EQ(etag_matches(GetParam().condition, "\"00ab\""), GetParam().matches)
        << GetParam().condition;
}

INSTANTIATE_TEST_SUITE_P(Table, EtagCondition,
                         testing::Values(EtagCase{"\"00ab\"", true}, EtagCase{" \"00ab\" ", true},
                                         EtagCase{"W/\"00ab\"", true},
                                         EtagCase{"\"x\", \"00ab\"", true},
                                         EtagCase{"\"x\",\"00ab\",\"y\"", true},
                                         EtagCase{"*", true}, EtagCase{"", false},
                                         EtagCase{"\"00ac\"", false}, EtagCase{"00ab", false},
                                         EtagCase{"\"00ab", false}, EtagCase{",", false}));

}  // namespace
}  // namespace selvano::server
