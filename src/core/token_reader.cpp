/*
 * Reads a file's text held whole in memory, moving pos_ past blanks and counting line ends in
 * line_ so that fail() can name the line. word, integer and real build on try_word and throw
 * through fail; mark and restore let a caller look ahead and step back. The free functions convert
 * tokens: strict whole-token ones for file fields, and lenient prefix readers that clamp, for
 * typed or settings text.
 */
#include "core/token_reader.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

#include "core/cp1250.h"
#include "core/errors.h"

namespace selvano {

TokenReader::TokenReader(std::string content, std::string display_name, std::string cut_short)
    : content_(std::move(content)),
      display_name_(std::move(display_name)),
      cut_short_(cut_short.empty() ? pl("plik kończy się przed polem: ") : std::move(cut_short)) {}

std::optional<TokenReader> TokenReader::open(const std::filesystem::path& path,
                                             std::string display_name) {
    auto content = read_file(path, display_name);
    if (!content)
        return std::nullopt;
    return TokenReader(std::move(*content), std::move(display_name));
}

void TokenReader::skip_blanks() {
    while (pos_ < content_.size() && is_blank(content_[pos_])) {
        // Only LF counts a line, so a CR LF ending counts once.
        if (content_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
}

bool TokenReader::at_end() {
    skip_blanks();
    return pos_ >= content_.size();
}

std::optional<std::string_view> TokenReader::try_word() {
    skip_blanks();
    if (pos_ >= content_.size())
        return std::nullopt;
    const size_t start = pos_;
    while (pos_ < content_.size() && !is_blank(content_[pos_]))
        ++pos_;
    // The view points into content_, so it lasts only until take_content moves the text away.
    return std::string_view(content_).substr(start, pos_ - start);
}

std::string_view TokenReader::word(std::string_view what) {
    auto token = try_word();
    if (!token)
        fail(cut_short_ + std::string(what));
    return *token;
}

int TokenReader::integer(std::string_view what) {
    const std::string_view token = word(what);
    auto value = parse_int_token(token);
    if (!value) {
        fail(std::string(what) + pl(" nie jest liczbą całkowitą: ") +
             std::string(token.substr(0, 40)));
    }
    return *value;
}

float TokenReader::real(std::string_view what) {
    const std::string_view token = word(what);
    auto value = parse_float_token(token);
    if (!value)
        fail(std::string(what) + pl(" nie jest liczbą: ") + std::string(token.substr(0, 40)));
    return *value;
}

int TokenReader::blanks_in_next_line() {
    const Mark before = mark();
    skip_blanks();
    int blanks = 0;
    for (size_t i = pos_; i < content_.size() && i < pos_ + 48 && content_[i] != '\n'; ++i) {
        if (content_[i] == ' ' || content_[i] == '\t')
            ++blanks;
    }
    // Going back restores line_ too, so line ends skipped on the way are not counted twice.
    restore(before);
    return blanks;
}

// For example five bytes left, "1 2 3", give (5 + 1) / 2 = 3.
std::int64_t TokenReader::tokens_left() const {
    // Every token but the last needs a blank after it.
    return static_cast<std::int64_t>(content_.size() - pos_ + 1) / 2;
}

void TokenReader::fail(const std::string& problem) const {
    throw FileFormatError(pl("Błąd w pliku ") + display_name_ + pl(", wiersz ") +
                          std::to_string(line_) + ": " + problem);
}

std::optional<int> parse_int_token(std::string_view token) {
    // from_chars takes a minus sign but not a plus, so a plus is dropped first; an overflowing
    // value comes back as result_out_of_range and is refused.
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || token.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parse_float_token(std::string_view token) {
    if (token.empty() || token.size() > 64)
        return std::nullopt;
    const std::string text(token);
    std::istringstream in(text);
    // The classic locale keeps the full stop as the decimal point, and the peek after reading
    // requires the whole token to have been taken.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    // Read as a double so that a value too large for a float is refused before the cast.
    if (!fits_float(value))
        return std::nullopt;
    return static_cast<float>(value);
}

bool fits_float(double value) {
    // Converting a double beyond the float range is undefined, not infinity.
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(FLT_MAX);
}

int leading_int(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at INT_MAX + 1 keeps the long long from overflowing on long digit runs and
        // leaves exactly INT_MIN after negation: "-99999999999" gives INT_MIN, "99999999999" gives
        // INT_MAX, "12ab" gives 12.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

double leading_real(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        // Each fraction digit is added at a tenth of the weight of the one before: "-2.5x" gives
        // -2.5; nothing is clamped here.
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    return negative ? -value : value;
}

}  // namespace selvano
