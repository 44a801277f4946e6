/*
 * Appends the text pieces of a register record to a string without a locale: integers through
 * put_int into a stack buffer, and the record's first line of names, town, two-decimal rating and
 * count.
 */
#include "register/record_text.h"

#include <charconv>

#include "core/text_format.h"

namespace selvano {

void append_int(std::string& out, int value) {
    char buffer[24];
    out.append(buffer, put_int(buffer, value));
}

void append_record_header(std::string& out, const player_& player, float rank, int count) {
    out.append(player.first_name).append(1, ' ');
    out.append(player.surname).append(1, ' ');
    out.append(player.town).append(1, ' ');
    // "%.2f": to_chars rounds the exact value as printf does.
    char number[64];
    // One byte is held back for the space: 1234.5 becomes "1234.50 ".
    char* end = std::to_chars(number, number + sizeof number - 1, static_cast<double>(rank),
                              std::chars_format::fixed, 2)
                    .ptr;
    *end++ = ' ';
    out.append(number, end);
    append_int(out, count);
    out.append(1, '\n');
}

}  // namespace selvano
