/*
 * Writes a date in Polish words. The double form goes through format_date's "yyyy-mm-dd" text and
 * reads the year, month and day back from fixed positions.
 */
#include "reports/polish_date.h"

#include <array>
#include <charconv>

#include "core/cp1250.h"
#include "core/dates.h"

namespace selvano {
namespace {

int number_at(const std::string& text, size_t from, size_t length) {
    int value = 0;
    // from_chars leaves value as it is when no digits can be read, so unreadable text gives 0
    // instead of throwing.
    std::from_chars(text.data() + from, text.data() + from + length, value);
    return value;
}

}  // namespace

std::string polish_date_in_words(int year, int month, int day) {
    static const std::array<std::string, 12> months = {
        pl("stycznia"), pl("lutego"),       pl("marca"),     pl("kwietnia"),
        pl("maja"),     pl("czerwca"),      pl("lipca"),     pl("sierpnia"),
        pl("września"), pl("października"), pl("listopada"), pl("grudnia"),
    };
    const std::string name =
        month >= 1 && month <= 12 ? months[static_cast<size_t>(month - 1)] : "";
    return std::to_string(day) + " " + name + " " + std::to_string(year) + " r.";
}

std::string polish_date_in_words(double date) {
    // "yyyy-mm-dd" is the one calendar conversion the program keeps.
    const std::string text = format_date(date);
    // Year from positions 0 to 3, month from 5 and 6, day from 8 and 9: "2008-12-05" gives 2008,
    // 12 and 5.
    return polish_date_in_words(number_at(text, 0, 4), number_at(text, 5, 2),
                                number_at(text, 8, 2));
}

}  // namespace selvano
