// Config.stt: the lock password and the four rating settings, read with
// defaults and clamps, written as five CR LF lines in a fixed order. The port
// of the page server ("Wyniki w sieci") is kept in Serwer.stt, one line
// "WWW_PORT <port>", written only once a port other than 8080 is chosen.
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"

namespace selvano {

inline constexpr const char* kSettingsFile = "Config.stt";
inline constexpr const char* kServerSettingsFile = "Serwer.stt";

inline constexpr int kDefaultWwwPort = 8080;
inline constexpr int kMaxPort = 65535;

struct StoredSettings {
    std::string lock_password;  // stored form, empty when none
    Settings settings;
};

// Reads `Config.stt` in `data_dir`; a missing file gives every default.
StoredSettings read_settings(const std::filesystem::path& data_dir);

// Reads the file into the application state.
void load_settings(const std::filesystem::path& data_dir, AppState& state);

struct PasswordChange {
    enum class Kind { none, keep, set } kind = Kind::keep;
    std::string typed;  // the new password as typed (Kind::set)
};

// Replaces `Config.stt` through its work file. `current_stored` is the stored
// form written again for Kind::keep. Throws FileWriteError when it cannot.
void write_settings(const std::filesystem::path& data_dir, const PasswordChange& password,
                    const std::string& current_stored, int rank_games, int rank_start,
                    int bye_small, int rank_days, int www_port = kDefaultWwwPort);

// Yes when no password is set, otherwise when `typed` matches the stored form.
bool check_password(const std::string& lock_password, std::string_view typed);

}  // namespace selvano
