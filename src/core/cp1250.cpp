/*
 * Converts text between code page 1250 bytes and Unicode. One 128-entry table for the high half
 * gives each byte's code point, and the reverse lookup searches that same table. Whole texts go to
 * UTF-8 byte by byte through append_utf8. Coming back, next_code_point strictly decodes one UTF-8
 * sequence and unicode_to_cp1250 maps the result to a byte. pl runs the program's literals through
 * that path and treats any failure as a programming error.
 */
#include "core/cp1250.h"

#include <array>
#include <stdexcept>

namespace selvano {
namespace {

// Bytes 0x80..0xFF of code page 1250; 0 marks an unassigned byte.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Writes one to four bytes, depending on the range of cp. For example, U+0144 is below 0x800, so
// it takes the two-byte form: C0|(0x144>>6) = C5, then 80|(0x144&0x3F) = 84.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The smallest code point that needs a sequence of 1 + `extra` bytes: a
// longer form of a smaller one ("C0 AF" for "/") is malformed.
constexpr std::array<char32_t, 4> kShortestOf = {0, 0x80, 0x800, 0x10000};

// Surrogates D800..DFFF and values above 10FFFF are not characters, so UTF-8 must not carry them.
bool is_scalar_value(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Decodes one UTF-8 sequence at `pos`; malformed input (a cut or overlong
// sequence, a surrogate, a code point beyond U+10FFFF) yields U+FFFD for one byte.
char32_t next_code_point(std::string_view s, size_t& pos) {
    // The lead byte sets how many continuation bytes follow and keeps its low payload bits. A
    // stray continuation byte (10xxxxxx) or F8..FF falls to the else branch.
    const auto lead = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The whole sequence must fit: a lone C3 at the end (pos 0, extra 1, size 1) gives 1 >= 1, so
    // U+FFFD.
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // For example, C0 AF builds 0x2F, which is below 0x80, so it is overlong. C0 becomes U+FFFD
    // and the next call reads AF as a bad lead, giving a second U+FFFD.
    if (cp < kShortestOf[static_cast<size_t>(extra)] || !is_scalar_value(cp)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

char32_t cp1250_to_unicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    return kHighHalf[byte - 0x80];
}

// A linear search over the 128 entries, where the first match gives the byte.
std::optional<unsigned char> unicode_to_cp1250(char32_t code_point) {
    if (code_point < 0x80)
        return static_cast<unsigned char>(code_point);
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
        // Entries of unassigned bytes hold 0 and are skipped, so no code point maps to them.
        if (kHighHalf[i] != 0 && kHighHalf[i] == code_point) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string cp1250_to_utf8(std::string_view cp1250) {
    std::string out;
    // The extra quarter covers some high bytes growing to two or three UTF-8 bytes: 100 input
    // bytes reserve 125.
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (char c : cp1250) {
        const char32_t cp = cp1250_to_unicode(static_cast<unsigned char>(c));
        // A table 0 for a nonzero byte means unassigned, which becomes EF BF BD. A real NUL byte
        // stays NUL.
        append_utf8(out, cp == 0 && c != 0 ? char32_t{0xFFFD} : cp);
    }
    return out;
}

// Malformed UTF-8 reaches the lookup as U+FFFD, so it fails like any character the code page
// lacks.
std::optional<std::string> utf8_to_cp1250(std::string_view utf8, char32_t* rejected) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = next_code_point(utf8, pos);
        const auto byte = unicode_to_cp1250(cp);
        if (!byte) {
            if (rejected != nullptr)
                *rejected = cp;
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

// A literal that cannot convert is a programming error, found only when that literal is converted
// at run time.
std::string pl(std::string_view utf8_literal) {
    auto converted = utf8_to_cp1250(utf8_literal);
    if (!converted)
        throw std::logic_error("literal outside code page 1250");
    return *converted;
}

}  // namespace selvano
