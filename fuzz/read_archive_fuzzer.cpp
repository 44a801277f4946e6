// Read archive on any bytes: either a FileFormatError or entries whose archive
// text reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "fuzz_support.h"
#include "storage/state_format.h"

using namespace selvano;

namespace {

// Entries without a header have an empty name; it is set to "Bez_nazwy" on the tournament itself,
// so the reread entries and this text carry the same name.
std::string archive_text(const std::vector<std::unique_ptr<tournament_>>& tournaments) {
    std::string text;
    for (const auto& tournament : tournaments) {
        if (tournament->name.empty())
            tournament->name = "Bez_nazwy";  // entries without a header
        text += archive_entry(*tournament);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Reading reading;
    // The byte count is passed, so zero bytes inside the input stay in the text.
    StateStream in(std::string(reinterpret_cast<const char*>(data), size), "baza.stt");
    std::optional<std::vector<std::unique_ptr<tournament_>>> archive;
    try {
        // An input that is not an archive ends the run quietly, either as a FileFormatError or as
        // an empty optional.
        archive = read_archive(in, reading.context);
    } catch (const FileFormatError&) {
        return 0;
    }
    if (!archive)
        return 0;

    const std::string once = archive_text(*archive);
    StateStream again(once, "baza.stt");
    std::optional<std::vector<std::unique_ptr<tournament_>>> reread;
    try {
        // From here on the text was made by the writer, so any failure to read it back is a fault,
        // not a bad input.
        reread = read_archive(again, reading.context);
    } catch (const FileFormatError& error) {
        fuzz::fault("written archive does not read back", once, error.what());
    }
    if (!reread || reread->size() != archive->size())
        fuzz::fault("archive entries lost", once, "");
    const std::string twice = archive_text(*reread);
    // The second write is compared with the first, not with the input bytes, since the input need
    // not be in the form the writer makes.
    if (twice != once)
        fuzz::fault("archive changes on a second round trip", once, twice);
    return 0;
}
