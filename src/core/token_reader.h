// Reads a text file token by token, the way every file of the program is read:
// any run of blanks and line ends separates two fields. Numbers must fill their
// whole token; anything else is a FileFormatError naming the file and line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_read.h"

namespace selvano {

class TokenReader {
  public:
    // `display_name` is how messages name the file (for example "Daty.stt");
    // `cut_short` starts the message for a file that ends before a field.
    TokenReader(std::string content, std::string display_name, std::string cut_short = {});

    // nullopt when the file does not exist; FileReadError when it exists but
    // cannot be read whole.
    static std::optional<TokenReader> open(const std::filesystem::path& path,
                                           std::string display_name);

    // True when only white space is left.
    bool at_end();

    // The next token; throws FileFormatError at the end of the file.
    std::string_view word(std::string_view what);
    int integer(std::string_view what);
    float real(std::string_view what);

    // The next token if there is one.
    std::optional<std::string_view> try_word();

    // A place in the file to come back to after looking ahead.
    struct Mark {
        size_t pos = 0;
        int line = 1;
    };
    Mark mark() const { return {pos_, line_}; }
    void restore(Mark m) {
        pos_ = m.pos;
        line_ = m.line;
    }

    // The text from the reading position on, for a reader that checks lines
    // written in a known form faster than token by token; `advance` then moves
    // past what it took, counting the line ends it passed.
    std::string_view rest() const { return std::string_view(content_).substr(pos_); }
    void advance(size_t bytes, int line_ends) {
        pos_ += bytes;
        line_ += line_ends;
    }

    // Blanks among the first 48 characters of the line that starts at the next
    // token, up to its line break, without consuming anything.
    int blanks_in_next_line();

    // The most tokens the rest of the file can still hold: counts read from a
    // file are checked against it before anything is allocated for them.
    std::int64_t tokens_left() const;

    int line() const { return line_; }
    // How far into the text the reader is.
    size_t position() const { return pos_; }
    const std::string& display_name() const { return display_name_; }
    // Hands the whole text over, for a caller that keeps what it read; the
    // reader has nothing left afterwards.
    std::string take_content() {
        pos_ = 0;
        return std::move(content_);
    }

    // Throws FileFormatError with the file, the current line and `problem`.
    [[noreturn]] void fail(const std::string& problem) const;

  private:
    void skip_blanks();

    std::string content_;
    std::string display_name_;
    std::string cut_short_;
    size_t pos_ = 0;
    int line_ = 1;
};

// True for the blanks that separate tokens: space, tab, CR, LF, VT, FF.
inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Whole-token conversions; nullopt when the token is not exactly a number or
// the number does not fit the field's type (int; a finite float).
std::optional<int> parse_int_token(std::string_view token);
std::optional<float> parse_float_token(std::string_view token);

// True when `value` is finite and within the float range, so it can become a float.
bool fits_float(double value);

// Text typed into an edit or read from a settings word: an optional sign and
// the digits at its start, 0 when there are none; clamped to the int range.
int leading_int(std::string_view text);
// The same with a full stop as decimal separator.
double leading_real(std::string_view text);

}  // namespace selvano
