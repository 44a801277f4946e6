// Read state on any bytes: either a FileFormatError or a tournament that
// writes, reads back and writes again to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "fuzz_support.h"
#include "storage/state_format.h"

using namespace selvano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Reading reading;
    StateStream in(std::string(reinterpret_cast<const char*>(data), size), "fuzz.stt");
    StateRead read;
    try {
        read = read_state_file(in, "Fuzz", reading.context);
    } catch (const FileFormatError&) {
        return 0;
    }
    // Any result other than read ends the run without a check.
    if (read.result != ReadResult::read)
        return 0;

    // The state is written and reread, and the two writes are compared instead of the input, which
    // need not be in written form.
    const std::string once = write_state(*read.tournament);
    StateStream again(once, "fuzz.stt");
    StateRead reread;
    try {
        reread = read_state_file(again, "Fuzz", reading.context);
    } catch (const FileFormatError& error) {
        fuzz::fault("written state does not read back", once, error.what());
    }
    // A state the writer made must read back without another question to the prompt.
    if (reread.result != ReadResult::read)
        fuzz::fault("written state asks again", once, "");
    const std::string twice = write_state(*reread.tournament);
    if (twice != once)
        fuzz::fault("state changes on a second round trip", once, twice);
    return 0;
}
