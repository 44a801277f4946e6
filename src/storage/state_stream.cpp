#include "storage/state_stream.h"

#include <cmath>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/token_reader.h"

namespace selvano {

StateStream::StateStream(std::string content, std::string display_name)
    : content_(std::move(content)), display_name_(std::move(display_name)) {}

std::optional<StateStream> StateStream::open(const std::filesystem::path& path,
                                             std::string display_name) {
    auto content = read_file(path);
    if (!content)
        return std::nullopt;
    return StateStream(std::move(*content), std::move(display_name));
}

void StateStream::skip_blanks() {
    while (pos_ < content_.size() && is_blank(content_[pos_])) {
        if (content_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
}

bool StateStream::at_end() {
    skip_blanks();
    return pos_ >= content_.size();
}

std::optional<std::string_view> StateStream::try_word() {
    skip_blanks();
    if (pos_ >= content_.size())
        return std::nullopt;
    const size_t start = pos_;
    while (pos_ < content_.size() && !is_blank(content_[pos_]))
        ++pos_;
    return std::string_view(content_).substr(start, pos_ - start);
}

std::string_view StateStream::word(const char* what) {
    auto token = try_word();
    if (!token)
        fail(pl("plik kończy się w środku turnieju, brak pola: ") + pl(what));
    return *token;
}

int StateStream::integer(const char* what) {
    const std::string_view token = word(what);
    auto value = parse_int_token(token);
    if (!value) {
        fail(pl(what) + pl(" nie jest liczbą całkowitą: ") + std::string(token.substr(0, 40)));
    }
    return *value;
}

float StateStream::real(const char* what) {
    const std::string_view token = word(what);
    auto value = parse_float_token(token);
    if (!value || !std::isfinite(*value)) {
        fail(pl(what) + pl(" nie jest liczbą: ") + std::string(token.substr(0, 40)));
    }
    return *value;
}

int StateStream::blanks_in_next_line() {
    const Mark before = mark();
    skip_blanks();
    int blanks = 0;
    for (size_t i = pos_; i < content_.size() && i < pos_ + 48 && content_[i] != '\n'; ++i) {
        if (content_[i] == ' ' || content_[i] == '\t')
            ++blanks;
    }
    restore(before);
    return blanks;
}

std::int64_t StateStream::tokens_left() const {
    // Every token but the last needs a blank after it.
    return static_cast<std::int64_t>(content_.size() - pos_ + 1) / 2;
}

void StateStream::fail(const std::string& problem) const {
    throw FileFormatError(pl("Błąd w pliku ") + display_name_ + pl(", wiersz ") +
                          std::to_string(line_) + ": " + problem);
}

}  // namespace selvano
