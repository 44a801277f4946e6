#include "storage/state_stream.h"

#include <charconv>

#include "core/cp1250.h"

namespace selvano {
namespace {

// The usual form of a real number, without building a stream for it.
std::optional<float> plain_real(std::string_view token) {
    double value = 0;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (token.empty() || error != std::errc() || stop != end || !fits_float(value))
        return std::nullopt;
    return static_cast<float>(value);
}

// A number of at most nine digits, with or without a minus, cannot overflow:
// read digit by digit. Anything else goes through the whole check.
std::optional<int> short_integer(std::string_view token) {
    const bool negative = !token.empty() && token.front() == '-';
    if (negative)
        token.remove_prefix(1);
    if (token.empty() || token.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

StateStream::StateStream(std::string content, std::string display_name)
    : TokenReader(std::move(content), std::move(display_name),
                  pl("plik kończy się w środku turnieju, brak pola: ")) {}

std::optional<StateStream> StateStream::open(const std::filesystem::path& path,
                                             std::string display_name) {
    auto content = read_file(path, display_name);
    if (!content)
        return std::nullopt;
    return StateStream(std::move(*content), std::move(display_name));
}

// The field's name is converted for the message only when a field fails: the
// token is then read again through the checks that name it.

std::string_view StateStream::word(const char* what) {
    if (const auto token = try_word())
        return *token;
    return TokenReader::word(pl(what));
}

int StateStream::integer(const char* what) {
    const Mark before = mark();
    if (const auto token = try_word()) {
        if (const auto value = short_integer(*token))
            return *value;
        if (const auto value = parse_int_token(*token))
            return *value;
    }
    restore(before);
    return TokenReader::integer(pl(what));
}

float StateStream::real(const char* what) {
    const Mark before = mark();
    if (const auto token = try_word()) {
        if (const auto value = plain_real(*token))
            return *value;
    }
    restore(before);
    return TokenReader::real(pl(what));
}

}  // namespace selvano
