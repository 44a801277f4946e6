/*
 * Checks the date helpers, where a date is a day count with a fraction for the time of day:
 * formatting and parsing of YYYY-MM-DD text, the check that a text is a real day, the rating
 * window of date_is_valid, and FixedClock::today. Parsing reads fixed positions, so some odd texts
 * are taken; the check must agree with parse_date text by text.
 */
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/errors.h"

namespace selvano {
namespace {

// Day 0 is 1899-12-30, so day 2 is the first of January 1900, and negative counts run back before
// day 0.
TEST(DateText, FormatsKnownValues) {
    EXPECT_EQ(format_date(0), "1899-12-30");
    EXPECT_EQ(format_date(1), "1899-12-31");
    EXPECT_EQ(format_date(2), "1900-01-01");
    EXPECT_EQ(format_date(39787), "2008-12-05");
    EXPECT_EQ(format_date(39787.75), "2008-12-05");  // the time of day does not show
    EXPECT_EQ(format_date(-1), "1899-12-29");
}

// Each text must come back unchanged, from year 1 to year 9999, leap day included.
TEST(DateText, ParseAndFormatRoundTrip) {
    for (const char* text : {"2008-12-05", "2000-02-29", "0001-01-01", "9999-12-31", "1899-12-30"}) {
        EXPECT_EQ(format_date(parse_date(text)), text) << text;
    }
    EXPECT_EQ(parse_date("1899-12-30"), 0.0);
    EXPECT_EQ(parse_date("2008-12-05"), 39787.0);
}

TEST(DateText, ReadsOnlyTheFixedPositions) {
    // Positions 5 and 8 are not checked and trailing text is ignored.
    EXPECT_EQ(parse_date("2008/12/05"), parse_date("2008-12-05"));
    EXPECT_EQ(parse_date("2008-12-05xyz"), parse_date("2008-12-05"));
    // A part that stops early at a non-digit keeps the digits before it.
    EXPECT_EQ(parse_date("2008-1x-05"), parse_date("2008-01-05"));
}

// 1900 is not a leap year while 2000 is, so only the 2000 leap day passes.
TEST(DateText, RejectsTextsThatAreNotARealDay) {
    for (const char* text : {"2008-02-30", "2008-2-5x", "2007-02-29", "1900-02-29", "2008-13-01",
                             "2008-00-10", "0000-01-01", "", "abcd-ef-gh", "2008-12", "-2008-12-05"}) {
        EXPECT_THROW(parse_date(text), DateError) << '"' << text << '"';
    }
    EXPECT_NO_THROW(parse_date("2000-02-29"));
}

// The check without a date value takes exactly the texts parse_date takes.
TEST(DateText, CheckAgreesWithParsing) {
    struct Case {
        const char* text;
        bool real;
    };
    const Case cases[] = {
        {"2008-12-05", true},  {"2000-02-29", true},  {"0001-01-01", true},
        {"9999-12-31", true},  {"2008/12/05", true},  {"2008-12-05xyz", true},
        {"2008-1x-05", true},  {"2008-12-5", true},   {"2008-02-30", false},
        {"2007-02-29", false}, {"1900-02-29", false}, {"2008-13-01", false},
        {"2008-00-10", false}, {"0000-01-01", false}, {"", false},
        {"abcd-ef-gh", false}, {"2008-12", false},    {"-2008-12-05", false},
        {"2008-12-0a", false}, {"2008-12-32", false}, {"2008-04-31", false},
    };
    // Each case is run through both functions, so any text where they disagree fails on one side
    // or the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_real_date_text(c.text), c.real);
        bool parsed = true;
        try {
            parse_date(c.text);
        } catch (const DateError&) {
            parsed = false;
        }
        EXPECT_EQ(parsed, c.real);
    }
}

struct ValidityCase {
    int rank_days;
    int age_in_days;  // today minus the game's date
    bool valid;
};

class DateValidity : public testing::TestWithParam<ValidityCase> {};

// The date is set relative to a fixed today, while now is that same day at 0.75, so the time of
// day is tested not to shift the window.
TEST_P(DateValidity, FollowsTheWindow) {
    const ValidityCase c = GetParam();
    const double today = date_from_ymd(2026, 12, 15);
    const double now = today + 0.75;  // in the evening
    EXPECT_EQ(date_is_valid(today - c.age_in_days, c.rank_days, now), c.valid);
}

// A window of zero or fewer days takes any date. Otherwise a game counts while its age is less
// than the window, so a one-day window takes only today and a 30-day window takes age 29 but not
// 30; future dates count.
INSTANTIATE_TEST_SUITE_P(Windows, DateValidity,
                         testing::Values(ValidityCase{0, 100000, true},   // unlimited
                                         ValidityCase{-5, 100000, true},  // unlimited
                                         ValidityCase{1, 0, true},        // only today
                                         ValidityCase{1, 1, false},
                                         ValidityCase{30, 0, true},
                                         ValidityCase{30, 29, true},
                                         ValidityCase{30, 30, false},
                                         ValidityCase{30, -10, true}));  // the future

// today() keeps the whole-day part, so 0.6 of a day past the 15th gives the 15th.
TEST(Clock, TodayDropsTheTimeOfDay) {
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.6);
    EXPECT_EQ(clock.today(), date_from_ymd(2026, 12, 15));
}

}  // namespace
}  // namespace selvano
