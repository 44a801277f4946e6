// Load the register on any bytes, as Zawodnicy.stt (first byte even, RANK_DAYS
// 0) or as Daty.stt (odd, RANK_DAYS large enough to keep every date): either
// the load stops at a fault, or the register writes, loads back whole and
// writes again to the same two files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/errors.h"
#include "fuzz_support.h"
#include "register/register_files.h"

using namespace selvano;

namespace {

namespace fs = std::filesystem;

// One folder per fuzzing process, emptied for every input.
const fs::path& folder(const char* name) {
    static const fs::path base =
        fs::temp_directory_path() / ("selvano-fuzz-register-" + std::to_string(::getpid()));
    static fs::path paths[3] = {base / "input", base / "once", base / "twice"};
    for (auto& path : paths) {
        if (path.filename() == name) {
            fs::remove_all(path);
            fs::create_directories(path);
            return path;
        }
    }
    std::abort();
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::skip_disk_flushes();
    if (size == 0)
        return 0;
    const bool dates = (data[0] & 1) != 0;
    const fs::path& input = folder("input");
    std::ofstream(input / (dates ? kDatesFile : kPlayersFile), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    Settings settings;
    settings.RANK_DAYS = dates ? 3650000 : 0;
    FixedClock clock{46371.5};  // 2026-12-15, noon
    Register reg;
    load_register(input, settings, clock, reg);
    if (reg.partial)
        return 0;

    const fs::path& once = folder("once");
    try {
        write_register(once, reg);
    } catch (const Error& error) {
        // The writer refuses only what no reader takes: a register read whole
        // must be writable.
        fuzz::fault("a register read whole cannot be written", error.what(), "");
    }
    Register again;
    load_register(once, settings, clock, again);
    const std::string players = read(once / kPlayersFile);
    const std::string dated = read(once / kDatesFile);
    if (again.partial)
        fuzz::fault("written register does not read back", players + dated, again.load_error);
    if (again.players.size() != reg.players.size())
        fuzz::fault("register players lost", players, "");
    const fs::path& twice = folder("twice");
    write_register(twice, again);
    if (read(twice / kPlayersFile) != players)
        fuzz::fault("Zawodnicy.stt changes on a second round trip", players,
                    read(twice / kPlayersFile));
    if (read(twice / kDatesFile) != dated)
        fuzz::fault("Daty.stt changes on a second round trip", dated, read(twice / kDatesFile));
    return 0;
}
