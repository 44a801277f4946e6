#include "storage/state_stream.h"

#include "core/cp1250.h"

namespace selvano {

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

std::string_view StateStream::word(const char* what) {
    return TokenReader::word(pl(what));
}

int StateStream::integer(const char* what) {
    return TokenReader::integer(pl(what));
}

float StateStream::real(const char* what) {
    return TokenReader::real(pl(what));
}

}  // namespace selvano
