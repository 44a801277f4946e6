// The bytes of a tournament file read token by token, with the look-back the
// state format needs (marks, the blanks of a record line). Field names in its
// messages are given as UTF-8 literals.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/token_reader.h"

namespace selvano {

class StateStream : public TokenReader {
  public:
    // `display_name` is how messages name the file (for example "baza.stt").
    StateStream(std::string content, std::string display_name);

    // nullopt when the file does not exist; FileReadError when it cannot be read.
    static std::optional<StateStream> open(const std::filesystem::path& path,
                                           std::string display_name);

    // Each throws FileFormatError naming the file, the line and `what` (a
    // UTF-8 literal, converted only for the message) when the file ends first
    // or the token is not a whole number.
    std::string_view word(const char* what);
    int integer(const char* what);
    float real(const char* what);
};

}  // namespace selvano
