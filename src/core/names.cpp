#include "core/names.h"

#include <algorithm>

namespace selvano {

float order_value(unsigned char byte) {
    if (byte == ' ') return 32.0f;
    if (byte >= 'a' && byte <= 'z') return static_cast<float>(byte);
    if (byte >= 'A' && byte <= 'Z') return static_cast<float>(byte + 32);
    switch (byte) {
        case 0xB9: case 0xA5: return 97.5f;   // ą Ą
        case 0xE6: case 0xC6: return 99.5f;   // ć Ć
        case 0xEA: case 0xCA: return 101.5f;  // ę Ę
        case 0xB3: case 0xA3: return 108.5f;  // ł Ł
        case 0xF1: case 0xD1: return 110.5f;  // ń Ń
        case 0xF3: case 0xD3: return 111.5f;  // ó Ó
        case 0x9C: case 0x8C: return 115.5f;  // ś Ś
        case 0x9F: case 0x8F: return 122.3f;  // ź Ź
        case 0xBF: case 0xAF: return 122.7f;  // ż Ż
        default: return 123.0f;
    }
}

int compare_names(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const float va = order_value(static_cast<unsigned char>(a[i]));
        const float vb = order_value(static_cast<unsigned char>(b[i]));
        if (va > vb) return 1;
        if (va < vb) return -1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The register order is a selection sort that takes the first of equal
// players. compare_names is a lexicographic order of order values, hence a
// strict weak order, so a stable sort yields exactly the same sequence in
// O(n log n) instead of O(n^2) on large registers.
void sort_register(PlayerList& players) {
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) {
        const int by_surname = compare_names(a->surname, b->surname);
        if (by_surname != 0) return by_surname < 0;
        return compare_names(a->first_name, b->first_name) < 0;
    });
}

}  // namespace selvano
