#include "register/record_text.h"

#include <charconv>

#include "core/text_format.h"

namespace selvano {

void append_int(std::string& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_record_header(std::string& out, const player_& player, float rank, int count) {
    out.append(player.first_name).append(1, ' ');
    out.append(player.surname).append(1, ' ');
    out.append(player.town).append(1, ' ');
    out.append(strprintf("%.2f ", static_cast<double>(rank)));
    append_int(out, count);
    out.append(1, '\n');
}

}  // namespace selvano
