/*
 * Tests for reading and writing the settings files. Config.stt holds a password line and four
 * numeric settings, and Serwer.stt holds only the results server port. Parameterised tables feed
 * file texts to read_settings and compare the values it returns. Other tests write files with
 * write_settings and check the exact bytes, read them back, and check that passwords are stored
 * hashed. Each test works in its own TempDir, so files never leak between cases.
 */
#include <gtest/gtest.h>

#include "app/password.h"
#include "app/settings_file.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// One row per Config.stt text: the expected RANK_GAMES, RANK_START, BYE_SMALL and RANK_DAYS after
// reading.
struct SettingsCase {
    const char* name;
    const char* file;  // nullptr: no Config.stt
    int rank_games, rank_start, bye_small, rank_days;
};

class ReadSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(ReadSettings, DefaultsAndClamps) {
    const SettingsCase c = GetParam();
    test::TempDir dir;
    // With file set to nullptr nothing is written, so read_settings runs against a directory with
    // no Config.stt.
    if (c.file != nullptr) dir.write("Config.stt", c.file);
    const StoredSettings read = read_settings(dir.path());
    EXPECT_EQ(read.settings.RANK_GAMES, c.rank_games);
    EXPECT_EQ(read.settings.RANK_START, c.rank_start);
    EXPECT_EQ(read.settings.BYE_SMALL, c.bye_small);
    EXPECT_EQ(read.settings.RANK_DAYS, c.rank_days);
    // Every file here has the PASSWORD_EMPTY line or none at all, and both read as no lock
    // password.
    EXPECT_TRUE(read.lock_password.empty());
}

// A missing or empty file gives the defaults 60, 10, 200 and 0. A number followed by other text
// keeps its leading digits: 30abc reads 30, 12.5 reads 12, and +4 reads 4. In the high row, 250
// reads as 249 and 901 as 900.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadSettings,
    testing::Values(
        SettingsCase{"missing", nullptr, 60, 10, 200, 0},
        SettingsCase{"empty", "", 60, 10, 200, 0},
        SettingsCase{"written", "PASSWORD_EMPTY _\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS 365\r\n", 40, 5, 150, 365},
        SettingsCase{"games8", "PASSWORD_EMPTY _\r\nRANK_GAMES 8\r\nRANK_START 0\r\nBYE_SMALL 1\r\nRANK_DAYS 0\r\n", 8, 7, 1, 0},
        SettingsCase{"games10", "PASSWORD_EMPTY _\r\nRANK_GAMES 10\r\nRANK_START x\r\nBYE_SMALL 1\r\nRANK_DAYS 0\r\n", 10, 10, 1, 0},
        SettingsCase{"low", "PASSWORD_EMPTY _\r\nRANK_GAMES 1\r\nRANK_START -3\r\nBYE_SMALL -1\r\nRANK_DAYS 1\r\n", 60, 10, 200, 0},
        SettingsCase{"high", "PASSWORD_EMPTY _\r\nRANK_GAMES 250\r\nRANK_START 249\r\nBYE_SMALL 901\r\nRANK_DAYS -7\r\n", 249, 10, 900, 0},
        SettingsCase{"start_equal_games", "PASSWORD_EMPTY _\r\nRANK_GAMES 20\r\nRANK_START 20\r\nBYE_SMALL 0\r\nRANK_DAYS 2\r\n", 20, 10, 0, 2},
        SettingsCase{"leading_number", "PASSWORD_EMPTY _\r\nRANK_GAMES 30abc\r\nRANK_START +4\r\nBYE_SMALL 12.5\r\nRANK_DAYS 9x\r\n", 30, 4, 12, 9},
        // Keys are taken only in their written order; a swapped pair falls back.
        SettingsCase{"swapped", "PASSWORD_EMPTY _\r\nRANK_START 5\r\nRANK_GAMES 40\r\nBYE_SMALL 150\r\nRANK_DAYS 3\r\n", 60, 10, 150, 3},
        SettingsCase{"cut_short", "PASSWORD_EMPTY _\r\nRANK_GAMES 40\r\n", 40, 10, 200, 0},
        SettingsCase{"lf_only", "PASSWORD_EMPTY _\nRANK_GAMES 40\nRANK_START 5\nBYE_SMALL 150\nRANK_DAYS 3\n", 40, 5, 150, 3}),
    [](const testing::TestParamInfo<SettingsCase>& param_info) { return std::string(param_info.param.name); });

// The last argument, -3, is the validity in days. The written file has exactly five
// CRLF-terminated lines in a fixed key order.
TEST(WriteSettings, FiveCrLfLinesInOrder) {
    test::TempDir dir;
    write_settings(dir.path(), {PasswordChange::Kind::none, ""}, "", 40, 5, 150, -3);
    EXPECT_EQ(dir.read("Config.stt"),
              "PASSWORD_EMPTY _\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS -3\r\n");
    // No Config.tmp is left in the directory once the write finishes.
    EXPECT_FALSE(dir.exists("Config.tmp"));
    // The page server's default port makes no file of its own.
    EXPECT_FALSE(dir.exists("Serwer.stt"));
    // A negative validity is written as typed and read back as unlimited.
    EXPECT_EQ(read_settings(dir.path()).settings.RANK_DAYS, 0);
}

// server_file is the full Serwer.stt text, and port is the value expected after reading.
struct PortCase {
    const char* name;
    const char* server_file;  // Serwer.stt, none when empty
    int port;
};

class ReadPort : public testing::TestWithParam<PortCase> {};

// The port is read from a file of its own; Config.stt is read as ever, and a
// port line left in it by hand changes nothing.
TEST_P(ReadPort, ServerFileOrTheDefault) {
    test::TempDir dir;
    dir.write("Config.stt", std::string("PASSWORD_EMPTY _\r\nRANK_GAMES 40\r\nRANK_START 5\r\n"
                                        "BYE_SMALL 150\r\nRANK_DAYS 365\r\nWWW_PORT 7000\r\n"));
    // An empty server_file writes no Serwer.stt, which is the case of a directory that never had
    // one.
    if (*GetParam().server_file != '\0')
        dir.write("Serwer.stt", GetParam().server_file);
    const Settings read = read_settings(dir.path()).settings;
    EXPECT_EQ(read.WWW_PORT, GetParam().port);
    EXPECT_EQ(read.RANK_GAMES, 40);
    EXPECT_EQ(read.RANK_DAYS, 365);
}

// Only 1..65535 is accepted, and anything else gives 8080. A different key is ignored, and a line
// after WWW_PORT does not spoil the value before it.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadPort,
    testing::Values(PortCase{"older_file", "", 8080}, PortCase{"set", "WWW_PORT 9000\r\n", 9000},
                    PortCase{"lowest", "WWW_PORT 1\r\n", 1},
                    PortCase{"highest", "WWW_PORT 65535\r\n", 65535},
                    PortCase{"zero", "WWW_PORT 0\r\n", 8080},
                    PortCase{"too_high", "WWW_PORT 65536\r\n", 8080},
                    PortCase{"negative", "WWW_PORT -80\r\n", 8080},
                    PortCase{"not_a_number", "WWW_PORT abc\r\n", 8080},
                    PortCase{"other_key", "WWW_HOST 9000\r\n", 8080},
                    PortCase{"later_line", "WWW_PORT 9001\r\nNEWER_KEY 1\r\n", 9001}),
    [](const testing::TestParamInfo<PortCase>& param_info) { return std::string(param_info.param.name); });

// With a port argument, Serwer.stt gets a single CRLF line, while Config.stt keeps its five lines
// without a port.
TEST(WriteSettings, PortReadsBackAsWritten) {
    test::TempDir dir;
    write_settings(dir.path(), {PasswordChange::Kind::none, ""}, "", 60, 10, 200, 0, 9090);
    EXPECT_EQ(read_settings(dir.path()).settings.WWW_PORT, 9090);
    EXPECT_EQ(dir.read("Serwer.stt"), "WWW_PORT 9090\r\n");
    EXPECT_EQ(dir.read("Config.stt"),
              "PASSWORD_EMPTY _\r\nRANK_GAMES 60\r\nRANK_START 10\r\nBYE_SMALL 200\r\nRANK_DAYS 0\r\n");
    // Back to the default, the file says so rather than staying at 9090.
    write_settings(dir.path(), {PasswordChange::Kind::none, ""}, "", 60, 10, 200, 0, 8080);
    // Writing 8080 again replaces the 9090 in Serwer.stt, so the read returns 8080 from the file
    // rather than from a fallback.
    EXPECT_EQ(read_settings(dir.path()).settings.WWW_PORT, 8080);
}

TEST(WriteSettings, NewPasswordIsStoredHashedAndChecks) {
    test::TempDir dir;
    write_settings(dir.path(), {PasswordChange::Kind::set, "Sekret1"}, "", 60, 10, 200, 0);
    const std::string file = dir.read("Config.stt");
    EXPECT_EQ(file.find("Sekret1"), std::string::npos);  // never as typed
    // rfind with position 0 tests for a prefix: the line must start with the argon2id form.
    ASSERT_EQ(file.rfind("PASSWORD $argon2id$", 0), 0u) << file;

    const StoredSettings read = read_settings(dir.path());
    EXPECT_TRUE(is_stored_password(read.lock_password));
    EXPECT_TRUE(check_password(read.lock_password, "Sekret1"));
    EXPECT_FALSE(check_password(read.lock_password, "sekret1"));  // case matters
    EXPECT_FALSE(check_password(read.lock_password, "Sekret1 "));  // not trimmed
    EXPECT_FALSE(check_password(read.lock_password, ""));

    // Keeping writes the same stored form again.
    write_settings(dir.path(), {PasswordChange::Kind::keep, ""}, read.lock_password, 60, 10, 200, 0);
    // The keep kind with the already stored form reproduces the earlier file byte for byte.
    EXPECT_EQ(dir.read("Config.stt"), file);
}

// A PASSWORD line holding plain text is accepted on reading, turned into the stored form, and
// still checks against the same text.
TEST(ReadSettings, PasswordAsTypedByAnEarlierEditionStillLocks) {
    test::TempDir dir;
    dir.write("Config.stt", "PASSWORD tajne\r\nRANK_GAMES 60\r\nRANK_START 10\r\nBYE_SMALL 200\r\nRANK_DAYS 0\r\n");
    const StoredSettings read = read_settings(dir.path());
    EXPECT_TRUE(is_stored_password(read.lock_password));
    EXPECT_NE(read.lock_password, "tajne");
    EXPECT_TRUE(check_password(read.lock_password, "tajne"));
    EXPECT_FALSE(check_password(read.lock_password, "Tajne"));

    // The next write stores it hashed.
    write_settings(dir.path(), {PasswordChange::Kind::keep, ""}, read.lock_password, 60, 10, 200, 0);
    // Writing back with keep removes the plain text from the file.
    EXPECT_EQ(dir.read("Config.stt").find("tajne"), std::string::npos);
}

// An empty stored password accepts every input, including an empty one.
TEST(CheckPassword, AnyTextUnlocksWithoutPassword) {
    EXPECT_TRUE(check_password("", ""));
    EXPECT_TRUE(check_password("", "whatever"));
}

// load_settings replaces the lock password in the state; PASSWORD_EMPTY clears an older value.
TEST(LoadSettings, IntoTheApplicationState) {
    test::TempDir dir;
    dir.write("Config.stt", "PASSWORD_EMPTY _\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS 365\r\n");
    AppState state;
    state.lock_password = "old";
    load_settings(dir.path(), state);
    EXPECT_TRUE(state.lock_password.empty());
    EXPECT_EQ(state.settings.RANK_GAMES, 40);
    EXPECT_EQ(state.settings.RANK_DAYS, 365);
}

}  // namespace
}  // namespace selvano
