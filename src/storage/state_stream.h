// The bytes of a tournament file read token by token, with the look-back the
// state format needs: the reader peeks at words to tell an archive header from
// a version line and at a record line's blanks to tell its layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace selvano {

class StateStream {
  public:
    // `display_name` is how messages name the file (for example "baza.stt").
    StateStream(std::string content, std::string display_name);

    // nullopt when the file cannot be opened.
    static std::optional<StateStream> open(const std::filesystem::path& path,
                                           std::string display_name);

    struct Mark {
        size_t pos = 0;
        int line = 1;
    };
    Mark mark() const { return {pos_, line_}; }
    void restore(Mark m) {
        pos_ = m.pos;
        line_ = m.line;
    }

    bool at_end();
    std::optional<std::string_view> try_word();

    // Each throws FileFormatError naming the file, the line and `what` (a
    // UTF-8 literal, converted only for the message) when the file ends first
    // or the token is not a whole number.
    std::string_view word(const char* what);
    int integer(const char* what);
    float real(const char* what);

    // Blanks among the first 48 characters of the line that starts at the next
    // token, up to its line break, without consuming anything.
    int blanks_in_next_line();

    // The most tokens the rest of the file can still hold: counts read from the
    // file are checked against it before anything is allocated for them.
    std::int64_t tokens_left() const;

    const std::string& display_name() const { return display_name_; }
    [[noreturn]] void fail(const std::string& problem) const;

  private:
    void skip_blanks();

    std::string content_;
    std::string display_name_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace selvano
