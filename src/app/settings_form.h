// The settings screen's form as the logic sees it: the typed texts, the checks
// in the order the director meets them, and what is written when they pass.
#pragma once

#include <filesystem>
#include <string>

#include "app/settings_file.h"

namespace selvano {

// Texts of the settings screen in code page 1250, as typed (not yet trimmed).
struct SettingsForm {
    std::string password;
    bool password_touched = false;  // any typing in the password edit
    std::string rank_games;
    std::string wait_games;  // RANK_START
    std::string bye_small;
    std::string rank_days;
    std::string www_port = "8080";
};

// What passes the checks: the password state and the four numbers as typed
// (whole numbers, core/typed_number.h; anything else is refused naming the field).
struct SettingsEntry {
    PasswordChange password;
    int rank_games = 0;
    int rank_start = 0;
    int bye_small = 0;
    int rank_days = 0;
    int www_port = kDefaultWwwPort;
};

// Longest validity of games the director may set: a hundred years. 0 already
// means unlimited, so a longer one can only be a slip of the keyboard.
inline constexpr int kMostRankDays = 36500;

// Longest lock password the director may choose.
inline constexpr std::size_t kMaxPasswordLength = 15;

// Either the first failing check's message (code page 1250) or the entry.
struct SettingsCheck {
    std::string refusal;  // empty when every check passed
    SettingsEntry entry;
};

SettingsCheck check_settings_form(const SettingsForm& form);

// Writes `Config.stt`; `current_stored` is the stored password written again
// when the password edit was left untouched. Throws FileWriteError.
void save_settings_entry(const std::filesystem::path& data_dir, const SettingsEntry& entry,
                         const std::string& current_stored);

}  // namespace selvano
