/*
 * Checks the settings screen's texts in three passes and stops at the first failure: every number
 * edit must be filled, every one must be a whole number, then the ranges are checked in a fixed
 * order. A form that passes becomes a SettingsEntry, with the password edit turned into a
 * PasswordChange. save_settings_entry then hands that entry to write_settings.
 */
#include "app/settings_form.h"

#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "core/cp1250.h"
#include "core/text_format.h"
#include "core/typed_number.h"

namespace selvano {

SettingsCheck check_settings_form(const SettingsForm& form) {
    SettingsCheck result;
    // An empty number edit is refused before anything is read from it.
    const std::pair<const std::string*, const char*> numbers[] = {
        {&form.rank_games, "Liczba gier w rankingu"},
        {&form.wait_games, "Liczba gier w poczekalni"},
        {&form.bye_small, "Liczba małych punktów za pauzę"},
        {&form.rank_days, "Termin ważności gier (w dniach)"},
        {&form.www_port, "Port serwera wyników"},
    };
    // The empty check runs over all five edits before any of them is parsed, so an empty field is
    // reported as unfilled rather than as not a number.
    for (const auto& [text, field] : numbers) {
        if (trimmed_edit(*text).empty()) {
            result.refusal = pl("Proszę wypełnić pole „") + pl(field) + pl("”.");
            return result;
        }
    }
    // Letters are a slip, never a setting of 0.
    int* const values[] = {&result.entry.rank_games, &result.entry.rank_start,
                           &result.entry.bye_small, &result.entry.rank_days,
                           &result.entry.www_port};
    // The two arrays are paired by index, so the edit named for the waiting room fills rank_start.
    static_assert(std::size(values) == std::size(numbers));
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        const std::optional<int> value = typed_integer(*numbers[i].first);
        if (!value) {
            result.refusal = not_a_whole_number(pl(numbers[i].second));
            return result;
        }
        *values[i] = *value;
    }
    // The password is trimmed before the length check, so spaces around it neither count nor are
    // stored; size counts bytes, which is one per character in code page 1250.
    const std::string_view password = trimmed_edit(form.password);
    SettingsEntry& entry = result.entry;

    // The checks in the order the director meets them; the first one fails.
    if (password.size() > kMaxPasswordLength) {
        result.refusal = pl("Hasło może zawierać do 15 znaków!");
    } else if (entry.rank_games <= 1) {
        // The bounds 2 to 249 match the clamp read_config_file applies to RANK_GAMES when it reads
        // the file.
        result.refusal = pl("Liczba gier w rankingu musi być większa od 1!");
    } else if (entry.rank_games >= 250) {
        result.refusal =
            strprintf("%s%d!", pl("Liczba gier w rankingu musi być mniejsza od ").c_str(), 250);
    } else if (entry.rank_start <= 0) {
        result.refusal = pl("Liczba gier w poczekalni musi być większa od 0!");
    } else if (entry.rank_start >= entry.rank_games) {
        // rank_start is compared with the rank_games just accepted, so with 60 games the waiting
        // room may be 1 to 59.
        result.refusal =
            pl("Liczba gier w poczekalni musi być mniejsza niż liczba gier w rankingu!");
    } else if (entry.bye_small < 0) {
        result.refusal = pl("Liczba punktów za pauzę nie może być ujemna.");
    } else if (entry.bye_small > 900) {
        // The range 0 to 900 matches the clamp read_config_file applies to BYE_SMALL.
        result.refusal = pl("Liczba punktów za pauzę nie może być większa od 900.");
    } else if (entry.rank_days < 0) {
        result.refusal = pl("Termin ważności gier nie może być ujemny (0 oznacza bez ograniczeń).");
    } else if (entry.rank_days > kMostRankDays) {
        result.refusal =
            strprintf("%s%d%s", pl("Termin ważności gier nie może przekraczać ").c_str(),
                      kMostRankDays, pl(" dni.").c_str());
    } else if (entry.www_port < 1 || entry.www_port > kMaxPort) {
        result.refusal = pl("Port serwera wyników musi być liczbą od 1 do 65535.");
    }
    if (!result.refusal.empty())
        return result;

    // An untouched edit keeps the stored password whatever the edit shows. A touched edit left
    // empty removes the password, which write_settings writes as PASSWORD_EMPTY, and any other
    // text sets a new one.
    if (!form.password_touched) {
        entry.password.kind = PasswordChange::Kind::keep;
    } else if (password.empty()) {
        entry.password.kind = PasswordChange::Kind::none;
    } else {
        entry.password.kind = PasswordChange::Kind::set;
        entry.password.typed = std::string(password);
    }
    return result;
}

void save_settings_entry(const std::filesystem::path& data_dir, const SettingsEntry& entry,
                         const std::string& current_stored) {
    write_settings(data_dir, entry.password, current_stored, entry.rank_games, entry.rank_start,
                   entry.bye_small, entry.rank_days, entry.www_port);
}

}  // namespace selvano
