/*
 * Converts between calendar days, "yyyy-mm-dd" text and date values, which count days from
 * kEpochOffset's day with the time of day as the fraction. days_from_civil and civil_from_days map
 * a day to and from a count relative to 1970-01-01. date_from_ymd and format_date shift that count
 * by kEpochOffset, so the day after the epoch day is 1.0. parse_date reads text and throws
 * DateError; is_real_date_text checks text without throwing; both rely on is_real_day. SystemClock
 * turns local wall time into a date value, and Clock::today cuts it to midnight.
 */
#include "core/dates.h"

#include "core/platform.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/cp1250.h"
#include "core/errors.h"

namespace selvano {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian day (H. Hinnant's algorithm).
constexpr long long days_from_civil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the year's end and January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Eras are 400-year blocks of 146097 days; subtracting 399 first makes the division round down
    // for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, int& year, int& month, int& day) {
    // Undoes the shift that days_from_civil subtracts, so eras again start on a March 1.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days of every 4th, 100th and 400th year, so that one division by 365 gives
    // the year of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted in the year before, so they get that year back.
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// Known at compile time, so date values are right even during static initialisation.
constexpr long long kEpochOffset = days_from_civil(1899, 12, 30);

// The digits at the start of text[from, from+length), 0 when it starts with none.
int leading_number(std::string_view text, size_t from, size_t length) {
    int value = 0;
    // Stops after `length` characters or at the text's end, so a text ending after one digit
    // yields that digit alone.
    for (size_t i = from; i < from + length && i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool is_real_day(int year, int month, int day) {
    // Only the years that four digits can write; leading_number finding no digits gives 0, which
    // is refused here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    if (day <= 28)
        return true;  // every month has them
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 divides by 100 but not 400, so its February keeps 28 days and day 29 is
    // refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = kLengths[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= length;
}

double date_from_ymd(int year, int month, int day) {
    return static_cast<double>(
        days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kEpochOffset);
}

std::string format_date(double date) {
    int year = 0, month = 0, day = 0;
    // floor, not truncation: -0.5 (a time on the day before the epoch day) lands on day -1, not
    // day 0.
    civil_from_days(static_cast<long long>(std::floor(date)) + kEpochOffset, year, month, day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

double parse_date(std::string_view text) {
    // Fixed positions whatever the separators are: a month written "3-" reads as 3.
    const int year = leading_number(text, 0, 4);
    const int month = leading_number(text, 5, 2);
    const int day = leading_number(text, 8, 2);
    if (!is_real_day(year, month, day)) {
        throw DateError("'" + std::string(text) + pl("' nie jest poprawną datą"));
    }
    return date_from_ymd(year, month, day);
}

std::optional<bool> written_day_is_real(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Each digit read at once: a date is read for every game of every player.
    const auto digit = [&](size_t i) {
        // Unsigned subtraction makes a character below '0' wrap to a huge value, so one > 9 test
        // refuses both sides.
        return static_cast<unsigned>(static_cast<unsigned char>(text[i])) - unsigned{'0'};
    };
    const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3);
    const unsigned m0 = digit(5), m1 = digit(6), d0 = digit(8), d1 = digit(9);
    if ((y0 > 9) | (y1 > 9) | (y2 > 9) | (y3 > 9) | (m0 > 9) | (m1 > 9) | (d0 > 9) | (d1 > 9))
        return std::nullopt;
    return is_real_day(static_cast<int>(y0 * 1000 + y1 * 100 + y2 * 10 + y3),
                       static_cast<int>(m0 * 10 + m1), static_cast<int>(d0 * 10 + d1));
}

bool is_real_date_text(std::string_view text) {
    // Only exactly ten characters in the strict form take the fast path; anything else reads the
    // same fixed positions as parse_date, so the answer matches what parse_date would accept.
    if (text.size() == 10) {
        if (const std::optional<bool> real = written_day_is_real(text))
            return *real;
    }
    return is_real_day(leading_number(text, 0, 4), leading_number(text, 5, 2),
                       leading_number(text, 8, 2));
}

bool date_is_valid(double date, int rank_days, double now) {
    // A validity of zero or less means no limit.
    if (rank_days <= 0)
        return true;
    // Whole days only: with date 10.9, now 40.2 and 30 days, age is 30, so the game no longer
    // counts.
    const double age = std::trunc(now) - std::trunc(date);
    return age < rank_days;
}

double Clock::today() const {
    return std::floor(now());
}

double SystemClock::now() const {
    const std::time_t t = std::time(nullptr);
    const std::tm local = platform::local_time(t);
    // tm_year counts from 1900 and tm_mon from 0.
    const double day = date_from_ymd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // The time of day becomes a fraction: noon adds 0.5.
    return day + seconds / 86400.0;
}

}  // namespace selvano
