// A day written out in Polish for the headings of the final reports and the
// ranking list: "5 grudnia 2008 r.".
#pragma once

#include <string>

namespace selvano {

// The day, the month's name in the genitive, the year and " r."; a month
// outside 1 to 12 leaves the name empty. Code page 1250.
std::string polish_date_in_words(int year, int month, int day);

// The same for the day a date value falls on.
std::string polish_date_in_words(double date);

}  // namespace selvano
