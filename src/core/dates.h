// Date values (days since 1899-12-30 as a double, the fraction being the time
// of day), their text form "yyyy-mm-dd" and the validity window of games.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selvano {

// Date value of a calendar day; the caller guarantees a real day.
double date_from_ymd(int year, int month, int day);

bool is_real_day(int year, int month, int day);

// "yyyy-mm-dd" of the day the value falls on.
std::string format_date(double date);

// Reads year from characters 1-4, month from 6-7 and day from 9-10, each up to
// its first non-digit. Throws DateError when that is not a real calendar day.
double parse_date(std::string_view text);

// True when parse_date takes `text`; builds no date and throws nothing.
// For a text whose first ten characters are a date in the form every file
// writes, "yyyy-mm-dd" (four, two and two digits): whether it names a real
// day. nullopt when the text does not start in that form.
std::optional<bool> written_day_is_real(std::string_view text);
bool is_real_date_text(std::string_view text);

// A game dated `date` still counts with the given validity in days, seen at `now`.
bool date_is_valid(double date, int rank_days, double now);

// The source of "now"; the program uses the system clock, tests set their own.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // local date and time as a date value
    double today() const;            // local date at midnight
};

class SystemClock final : public Clock {
  public:
    double now() const override;
};

class FixedClock final : public Clock {
  public:
    explicit FixedClock(double now_value) : now_(now_value) {}
    double now() const override { return now_; }
    void set(double now_value) { now_ = now_value; }

  private:
    double now_;
};

}  // namespace selvano
