// Read the settings on any bytes: whatever was read writes and reads back to
// the same settings and the same stored password, and writes again to the
// same file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/password.h"
#include "app/settings_file.h"
#include "core/token_reader.h"
#include "fuzz_support.h"

using namespace selvano;

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path path = [] {
        fs::path made =
            fs::temp_directory_path() / ("selvano-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return path;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string settings_text(const StoredSettings& s) {
    return s.lock_password + "|" + std::to_string(s.settings.RANK_GAMES) + "|" +
           std::to_string(s.settings.RANK_START) + "|" + std::to_string(s.settings.BYE_SMALL) +
           "|" + std::to_string(s.settings.RANK_DAYS);
}

void write_back(const StoredSettings& s) {
    write_settings(folder(), {PasswordChange::Kind::keep, {}}, s.lock_password,
                   s.settings.RANK_GAMES, s.settings.RANK_START, s.settings.BYE_SMALL,
                   s.settings.RANK_DAYS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::skip_disk_flushes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A password stored as typed is hashed on reading, which takes a tenth of
    // a second; the hashed form is what is worth fuzzing.
    TokenReader tokens(text, kSettingsFile);
    if (tokens.try_word() == std::string_view("PASSWORD")) {
        const auto word = tokens.try_word();
        if (!is_stored_password(word.value_or("")))
            return 0;
    }
    std::ofstream(folder() / kSettingsFile, std::ios::binary) << text;
    const StoredSettings first = read_settings(folder());
    write_back(first);
    const std::string once = read(folder() / kSettingsFile);
    const StoredSettings second = read_settings(folder());
    if (settings_text(second) != settings_text(first))
        fuzz::fault("settings change when written and read back", settings_text(first),
                    settings_text(second));
    write_back(second);
    if (read(folder() / kSettingsFile) != once)
        fuzz::fault("Config.stt changes on a second round trip", once,
                    read(folder() / kSettingsFile));
    return 0;
}
