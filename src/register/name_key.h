// Looking players up by (first name, surname) in large registers: a hash key
// of the two names and a bucket that hands out players of the same name in
// register order, each once.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvano {

// Entries of one Daty.stt record: every game ever booked, so not bounded by 300.
inline constexpr int kMaxEntryCount = INT_MAX;

// A line end cannot occur inside a name token, so it separates the two names.
inline std::string name_key(std::string_view first_name, std::string_view surname) {
    std::string key;
    key.reserve(first_name.size() + surname.size() + 1);
    key.append(first_name).append(1, '\n').append(surname);
    return key;
}

struct NameBucket {
    std::vector<size_t> lines;  // register positions, in register order
    size_t next = 0;

    // The first position not handed out yet.
    std::optional<size_t> take() {
        if (next >= lines.size())
            return std::nullopt;
        return lines[next++];
    }
};

}  // namespace selvano
