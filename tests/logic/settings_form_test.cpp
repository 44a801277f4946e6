/*
 * Tests for the settings form and the screen lock. check_settings_form turns the form's text
 * fields into a SettingsEntry or the first refusal message, and tables pin both the message texts
 * and the order of the checks. Accepted entries go through save_settings_entry and read_settings
 * to confirm what reaches the files. The lock tests hash a password into AppState and check that
 * only the exact text unlocks.
 */
#include <gtest/gtest.h>

#include "app/lock.h"
#include "app/password.h"
#include "app/settings_file.h"
#include "app/settings_form.h"
#include "core/cp1250.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// The four number fields hold values that pass. The password and port keep their SettingsForm
// defaults, which the valid rows show are accepted as they are.
SettingsForm valid_form() {
    SettingsForm form;
    form.rank_games = "60";
    form.wait_games = "10";
    form.bye_small = "200";
    form.rank_days = "0";
    return form;
}

// One row per form: the typed password and the three number fields, and the refusal expected from
// the first failing check.
struct RefusalCase {
    const char* name;
    const char* password;
    const char* rank_games;
    const char* wait_games;
    const char* bye_small;
    const char* refusal;  // UTF-8; empty when the form passes
};

class SettingsChecks : public testing::TestWithParam<RefusalCase> {};

// password_touched is set so that the typed password is always checked, even when it is empty.
TEST_P(SettingsChecks, FirstFailingCheckGivesItsMessage) {
    const RefusalCase c = GetParam();
    SettingsForm form = valid_form();
    form.password = c.password;
    form.password_touched = true;
    form.rank_games = c.rank_games;
    form.wait_games = c.wait_games;
    form.bye_small = c.bye_small;
    // The expected text goes through pl, the same conversion the fixture uses to store UTF-8 names
    // in code page 1250.
    EXPECT_EQ(check_settings_form(form).refusal, pl(c.refusal));
}

// typed is the port field text, and port is the entry value expected when the form passes.
struct PortFormCase {
    const char* typed;
    const char* refusal;  // UTF-8; empty when the form passes
    int port;
};

class PortChecks : public testing::TestWithParam<PortFormCase> {};

TEST_P(PortChecks, PortBetweenOneAnd65535) {
    SettingsForm form = valid_form();
    form.www_port = GetParam().typed;
    const SettingsCheck check = check_settings_form(form);
    EXPECT_EQ(check.refusal, pl(GetParam().refusal));
    // The entry's port is compared only when the form passed, since a refused form carries no
    // checked value.
    if (check.refusal.empty()) {
        EXPECT_EQ(check.entry.www_port, GetParam().port);
    }
}

// " 1 " is trimmed and accepted. Out-of-range numbers, text that is not a number and an empty
// field each get their own message.
INSTANTIATE_TEST_SUITE_P(
    Table, PortChecks,
    testing::Values(PortFormCase{"8080", "", 8080}, PortFormCase{" 1 ", "", 1},
                    PortFormCase{"65535", "", 65535},
                    PortFormCase{"0", "Port serwera wyników musi być liczbą od 1 do 65535.", 0},
                    PortFormCase{"65536", "Port serwera wyników musi być liczbą od 1 do 65535.", 0},
                    PortFormCase{"-8080", "Port serwera wyników musi być liczbą od 1 do 65535.", 0},
                    PortFormCase{"x", "Pole „Port serwera wyników” musi zawierać liczbę całkowitą.",
                                 0},
                    PortFormCase{"", "Proszę wypełnić pole „Port serwera wyników”.", 0}));

// The port from the form survives save_settings_entry and comes back from read_settings.
TEST(SettingsForm, PortIsWrittenToTheFile) {
    test::TempDir dir;
    SettingsForm form = valid_form();
    form.www_port = "8123";
    const SettingsCheck check = check_settings_form(form);
    ASSERT_TRUE(check.refusal.empty());
    save_settings_entry(dir.path(), check.entry, "");
    EXPECT_EQ(read_settings(dir.path()).settings.WWW_PORT, 8123);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsChecks,
    testing::Values(RefusalCase{"valid", "", "60", "10", "200", ""},
                    RefusalCase{"password15", "abcdefghijklmno", "60", "10", "200", ""},
                    RefusalCase{"password16", "abcdefghijklmnop", "60", "10", "200",
                                "Hasło może zawierać do 15 znaków!"},
                    // Blanks around the password are trimmed before it is counted.
                    RefusalCase{"password15_blanks", "  abcdefghijklmno ", "60", "10", "200", ""},
                    // The password is checked before everything else.
                    RefusalCase{"password_first", "abcdefghijklmnop", "1", "0", "-1",
                                "Hasło może zawierać do 15 znaków!"},
                    RefusalCase{"games1", "", "1", "10", "200",
                                "Liczba gier w rankingu musi być większa od 1!"},
                    // An empty number edit is refused before anything is read,
                    // naming its field; blanks alone are empty once trimmed.
                    RefusalCase{"games_empty", "", "", "10", "200",
                                "Proszę wypełnić pole „Liczba gier w rankingu”."},
                    RefusalCase{"wait_blank", "", "60", "  ", "200",
                                "Proszę wypełnić pole „Liczba gier w poczekalni”."},
                    RefusalCase{"bye_empty", "", "60", "10", "",
                                "Proszę wypełnić pole „Liczba małych punktów za pauzę”."},
                    RefusalCase{"empty_before_password", "abcdefghijklmnop", "60", "", "200",
                                "Proszę wypełnić pole „Liczba gier w poczekalni”."},
                    RefusalCase{"games2", "", "2", "1", "0", ""},
                    RefusalCase{"games250", "", "250", "10", "200",
                                "Liczba gier w rankingu musi być mniejsza od 250!"},
                    RefusalCase{"games249", "", " 249 ", "248", "900", ""},
                    RefusalCase{"wait0", "", "60", "0", "-5",
                                "Liczba gier w poczekalni musi być większa od 0!"},
                    RefusalCase{
                        "wait_equal", "", "60", "60", "200",
                        "Liczba gier w poczekalni musi być mniejsza niż liczba gier w rankingu!"},
                    RefusalCase{"bye_negative", "", "60", "10", "-1",
                                "Liczba punktów za pauzę nie może być ujemna."},
                    RefusalCase{"bye901", "", "60", "10", "901",
                                "Liczba punktów za pauzę nie może być większa od 900."},
                    // A number is the signed whole number of the trimmed text;
                    // letters or a fraction are refused naming the field.
                    RefusalCase{"signed_and_blanks", "", " 40 ", " 5", "+7", ""},
                    RefusalCase{"games_letters", "", "40abc", "5", "7",
                                "Pole „Liczba gier w rankingu” musi zawierać liczbę całkowitą."},
                    RefusalCase{"wait_letters", "", "40", "abc", "7",
                                "Pole „Liczba gier w poczekalni” musi zawierać liczbę całkowitą."},
                    RefusalCase{"bye_fraction", "", "40", "5", "7,5",
                                "Pole „Liczba małych punktów za pauzę” musi zawierać liczbę "
                                "całkowitą."}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// An empty days field gets the fill-in message instead of passing as 0.
TEST(SettingsForm, EmptyDaysAreRefusedNotWrittenAsZero) {
    SettingsForm form = valid_form();
    form.rank_days = "";
    EXPECT_EQ(check_settings_form(form).refusal,
              pl("Proszę wypełnić pole „Termin ważności gier (w dniach)”."));
}

// Signs and blanks are accepted, and the wait_games text becomes entry.rank_start.
TEST(SettingsForm, NumbersTakenAsTyped) {
    SettingsForm form = valid_form();
    form.rank_games = " 40";
    form.wait_games = "5";
    form.bye_small = "+150";
    form.rank_days = "36500";
    const SettingsCheck check = check_settings_form(form);
    ASSERT_TRUE(check.refusal.empty());
    EXPECT_EQ(check.entry.rank_games, 40);
    EXPECT_EQ(check.entry.rank_start, 5);
    EXPECT_EQ(check.entry.bye_small, 150);
    EXPECT_EQ(check.entry.rank_days, 36500);
}

// 0 means unlimited; a negative validity or one beyond a hundred years is a
// slip, refused instead of being written.
TEST(SettingsForm, DaysOutsideTheirRangeAreRefused) {
    // 0 and 1 pass, and the range is 0..36500. 99999999999 is too large even for an int, yet it
    // gets the range message rather than the not-a-number message. "30 dni" gets the not-a-number
    // message.
    const std::pair<const char*, const char*> cases[] = {
        {"-30", "Termin ważności gier nie może być ujemny (0 oznacza bez ograniczeń)."},
        {"-1", "Termin ważności gier nie może być ujemny (0 oznacza bez ograniczeń)."},
        {"36501", "Termin ważności gier nie może przekraczać 36500 dni."},
        {"99999999999", "Termin ważności gier nie może przekraczać 36500 dni."},
        {"30 dni", "Pole „Termin ważności gier (w dniach)” musi zawierać liczbę całkowitą."},
        {"0", ""},
        {"1", ""},
    };
    for (const auto& [typed, refusal] : cases) {
        SettingsForm form = valid_form();
        form.rank_days = typed;
        EXPECT_EQ(check_settings_form(form).refusal, pl(refusal)) << typed;
    }
}

// touched and typed describe the password edit; kind and stored_typed are the PasswordChange the
// entry should carry.
struct PasswordStateCase {
    const char* name;
    bool touched;
    const char* typed;
    PasswordChange::Kind kind;
    const char* stored_typed;
};

class PasswordState : public testing::TestWithParam<PasswordStateCase> {};

TEST_P(PasswordState, FollowsTheEdit) {
    const PasswordStateCase c = GetParam();
    SettingsForm form = valid_form();
    form.password_touched = c.touched;
    form.password = c.typed;
    const SettingsCheck check = check_settings_form(form);
    ASSERT_TRUE(check.refusal.empty());
    EXPECT_EQ(check.entry.password.kind, c.kind);
    EXPECT_EQ(check.entry.password.typed, c.stored_typed);
}

// An untouched edit keeps the stored password. A touched edit that is empty or only blanks removes
// it, and typed text is set trimmed, so " Sekret " becomes "Sekret".
INSTANTIATE_TEST_SUITE_P(
    Edit, PasswordState,
    testing::Values(PasswordStateCase{"untouched", false, "", PasswordChange::Kind::keep, ""},
                    PasswordStateCase{"cleared", true, "", PasswordChange::Kind::none, ""},
                    PasswordStateCase{"blanks_only", true, "   ", PasswordChange::Kind::none, ""},
                    PasswordStateCase{"typed", true, " Sekret ", PasswordChange::Kind::set,
                                      "Sekret"}),
    [](const testing::TestParamInfo<PasswordStateCase>& param) {
        return std::string(param.param.name);
    });

// The entry goes from the form to the files. The days value is written as given and read back as
// unlimited, and the password reaches the file only hashed.
TEST(SettingsForm, SavedEntryReadsBackWithClamps) {
    test::TempDir dir;
    SettingsForm form = valid_form();
    form.rank_games = "30";
    form.wait_games = "7";
    form.bye_small = "0";
    form.password_touched = true;
    form.password = "Tajne";
    SettingsEntry entry = check_settings_form(form).entry;
    entry.rank_days = -3;  // an older file's value; the form itself refuses it
    save_settings_entry(dir.path(), entry, "");
    const StoredSettings read = read_settings(dir.path());
    EXPECT_EQ(read.settings.RANK_GAMES, 30);
    EXPECT_EQ(read.settings.RANK_START, 7);
    EXPECT_EQ(read.settings.BYE_SMALL, 0);
    EXPECT_EQ(read.settings.RANK_DAYS, 0);  // written as given, read back as unlimited
    EXPECT_NE(dir.read("Config.stt").find("RANK_DAYS -3\r\n"), std::string::npos);
    EXPECT_EQ(dir.read("Config.stt").find("Tajne"), std::string::npos);
    EXPECT_TRUE(password_matches(read.lock_password, "Tajne"));
}

// With no lock password set, unlocking with empty text succeeds and clears the locked flag.
TEST(Lock, NoPasswordUnlocksWithAnyText) {
    AppState state;
    lock(state);
    EXPECT_TRUE(state.locked);
    EXPECT_TRUE(unlock(state, ""));
    EXPECT_FALSE(state.locked);
}

// Every near miss fails, whether by letter case or by a leading or trailing blank, and leaves the
// state locked. Only the exact text unlocks.
TEST(Lock, OnlyTheExactPasswordUnlocks) {
    AppState state;
    state.lock_password = hash_password("Sekret");
    lock(state);
    for (const char* wrong : {"", "sekret", "SEKRET", "Sekret ", " Sekret"}) {
        EXPECT_FALSE(unlock(state, wrong)) << wrong;
        EXPECT_TRUE(state.locked) << wrong;
    }
    EXPECT_TRUE(unlock(state, "Sekret"));
    EXPECT_FALSE(state.locked);
}

// The message is compared in code page 1250 form, like the form refusals.
TEST(Lock, WrongPasswordMessage) {
    EXPECT_EQ(wrong_password_message(), pl("Podano błędne hasło!"));
}

}  // namespace
}  // namespace selvano
