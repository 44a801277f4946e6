// The limits of the fields of every file, writer and reader together: the
// largest value a reader accepts is written back by the writer to the same
// text, and the next one is refused with the file and the line. The program
// never writes a file it would refuse to read.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "app/settings_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "storage/state_format.h"
#include "storage/state_reader.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// The float range as the writers print it ("%.2f" of FLT_MAX), and 2^128, the
// first number past it.
const std::string kFloatMax = "340282346638528859811704183484516925440";
const std::string kPastFloat = "340282366920938463463374607431768211456";

// Reads `text` as one kind of file and writes it back; throws FileFormatError
// (with the reader's message) when the reader refuses it.
using RoundTrip = std::function<std::string(const std::string& text)>;

std::string players_file_round_trip(const std::string& text) {
    test::TempDir dir;
    dir.write("Zawodnicy.stt", text);
    Register reg;
    FixedClock clock{test::test_now()};
    load_register(dir.path(), Settings{}, clock, reg);
    if (reg.partial)
        throw FileFormatError(reg.load_error);
    write_register(dir.path(), reg);
    return dir.read("Zawodnicy.stt");
}

std::string dates_file_round_trip(const std::string& text) {
    test::TempDir dir;
    dir.write("Daty.stt", text);
    Register reg;
    Settings settings;
    settings.RANK_DAYS = 36500;
    FixedClock clock{test::test_now()};
    load_register(dir.path(), settings, clock, reg);
    if (reg.partial)
        throw FileFormatError(reg.load_error);
    write_register(dir.path(), reg);
    return dir.read("Daty.stt");
}

std::string state_file_round_trip(const std::string& text) {
    Register reg = test::fixture_register();
    test::ScriptedPrompt prompt;
    FixedClock clock{test::test_now()};
    ReadContext context{reg, "/nonexistent", prompt, clock};
    StateStream in(text, "Jesien/Jesien.stt");
    StateRead read = read_state_file(in, "Jesien", context);
    return write_state(*read.tournament);
}

std::string archive_round_trip(const std::string& text) {
    Register reg = test::fixture_register();
    test::ScriptedPrompt prompt;
    FixedClock clock{test::test_now()};
    ReadContext context{reg, "/nonexistent", prompt, clock};
    StateStream in(text, "baza.stt");
    const auto archive = read_archive(in, context);
    std::string out;
    for (const auto& tournament : *archive)
        out += archive_entry(*tournament);
    return out;
}

std::string replace_line(const std::string& text, int line, const std::string& with) {
    std::istringstream in(text);
    std::string out, current;
    for (int i = 1; std::getline(in, current); ++i)
        out += (i == line ? with : current) + "\n";
    return out;
}

std::string scalp_line(int count, const std::string& scalp = "100") {
    std::string line;
    for (int i = 0; i < count; ++i)
        line += scalp + " ";
    return line;
}

struct LimitCase {
    std::string field;
    RoundTrip round_trip;
    std::string largest;  // read, written and read back to the same text
    std::string next;     // refused
    std::string named;    // what the refusal names besides the file
};

std::vector<LimitCase> limit_cases() {
    const std::string v15 = test::storage_fixture("v15.stt");
    // Line 10 of the fixture: the record line of Anna Nowak, the override last.
    const std::string record = "2 140 2 2 5 790 2 15 ";
    const std::string archive_header = "Jesien_2026 2026-11-07\n";  // the date of the entry
    const std::string separator = "----------\n";
    const std::string name29(29, 'x');
    return {
        {"Zawodnicy.stt rating", players_file_round_trip,
         "Jan Kowalski Opole " + kFloatMax + ".00 0\n\n",
         "Jan Kowalski Opole " + kPastFloat + ".00 0\n\n", "ranking"},
        {"Zawodnicy.stt negative rating", players_file_round_trip,
         "Jan Kowalski Opole -" + kFloatMax + ".00 0\n\n",
         "Jan Kowalski Opole -" + kPastFloat + ".00 0\n\n", "ranking"},
        {"Zawodnicy.stt names", players_file_round_trip,
         name29 + " " + name29 + " " + name29 + " 100.00 0\n\n",
         name29 + "y " + name29 + " " + name29 + " 100.00 0\n\n", "29"},
        {"Zawodnicy.stt scalp count", players_file_round_trip,
         "Jan Kowalski Opole 100.00 300\n" + scalp_line(300) + "\n",
         "Jan Kowalski Opole 100.00 301\n" + scalp_line(301) + "\n", "301"},
        {"Zawodnicy.stt scalp", players_file_round_trip,
         "Jan Kowalski Opole 100.00 2\n2147483647 -2147483648 \n",
         "Jan Kowalski Opole 100.00 2\n2147483648 -2147483648 \n", "2147483648"},
        {"Daty.stt rating", dates_file_round_trip,
         "Jan Kowalski Opole " + kFloatMax + ".00 1\n100 2026-12-01\n\n",
         "Jan Kowalski Opole " + kPastFloat + ".00 1\n100 2026-12-01\n\n", "ranking"},
        {"Daty.stt scalp", dates_file_round_trip,
         "Jan Kowalski Opole 100.00 1\n-2147483648 2026-12-01\n\n",
         "Jan Kowalski Opole 100.00 1\n-2147483649 2026-12-01\n\n", "-2147483649"},
        {"Daty.stt names", dates_file_round_trip,
         name29 + " " + name29 + " " + name29 + " 100.00 0\n\n",
         name29 + " " + name29 + " " + name29 + "y 100.00 0\n\n", "29"},
        // A typed rating is at most 9999.99 (the float nearest to it), at
        // least 100, or none (-1); the next float on either side is refused.
        {"state file rating override", state_file_round_trip,
         replace_line(v15, 10, record + "9999.990234"),
         replace_line(v15, 10, record + "9999.991211"), "wiersz 10"},
        {"state file lowest override", state_file_round_trip,
         replace_line(v15, 10, record + "100.000000"), replace_line(v15, 10, record + "99.999992"),
         "wiersz 10"},
        {"state file no override", state_file_round_trip,
         replace_line(v15, 10, record + "-1.000000"), replace_line(v15, 10, record + "-1.000001"),
         "wiersz 10"},
        {"state file tournament rank", state_file_round_trip,
         replace_line(v15, 10, "2 10000 2 2 5 790 2 15 155.500000"),
         replace_line(v15, 10, "2 10001 2 2 5 790 2 15 155.500000"), "wiersz 10"},
        {"state file points", state_file_round_trip,
         replace_line(v15, 10, "2 140 2 2 5 2147483647 2 15 155.500000"),
         replace_line(v15, 10, "2 140 2 2 5 2147483648 2 15 155.500000"), "wiersz 10"},
        // A tournament in play keeps a score from before score entry had its
        // range; the archive holds none beyond it.
        {"state file score", state_file_round_trip,
         replace_line(v15, 5, "420 310 365 365 -2147483648 "),
         replace_line(v15, 5, "420 310 365 365 -2147483649 "), "wiersz 5"},
        {"archive score", archive_round_trip,
         archive_header + replace_line(v15, 5, "420 310 365 99999 -2147483646 ") + separator,
         archive_header + replace_line(v15, 5, "420 310 365 100000 -2147483646 ") + separator,
         "wiersz 6"},
        {"archive lowest score", archive_round_trip,
         archive_header + replace_line(v15, 5, "-99999 310 365 365 -2147483646 ") + separator,
         archive_header + replace_line(v15, 5, "-100000 310 365 365 -2147483646 ") + separator,
         "wiersz 6"},
        {"archive rating override", archive_round_trip,
         archive_header + replace_line(v15, 10, record + "9999.990234") + separator,
         archive_header + replace_line(v15, 10, record + "9999.991211") + separator, "wiersz 11"},
    };
}

TEST(FieldLimits, LargestValueRoundTripsAndTheNextIsRefused) {
    for (const LimitCase& c : limit_cases()) {
        SCOPED_TRACE(c.field);
        EXPECT_SAME_TEXT(c.largest, c.round_trip(c.largest));
        try {
            c.round_trip(c.next);
            ADD_FAILURE() << "the value past the limit was taken";
        } catch (const FileFormatError& error) {
            const std::string text = cp1250_to_utf8(error.what());
            const std::string file = c.field.substr(0, c.field.find(' '));
            EXPECT_NE(text.find(file == "state"     ? "Jesien.stt"
                                : file == "archive" ? "baza.stt"
                                                    : file),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text << "\nlacks: " << c.named;
        }
    }
}

std::string fuzz_seed(const std::string& target, const std::string& name) {
    std::ifstream in(std::string(SELVANO_TEST_DATA) + "/../../fuzz/corpus/" + target + "/" + name,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing seed " << target << "/" << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Found by fuzzing: an override with more digits than a float can hold was
// read as infinity and written back as "inf", which no reader takes.
TEST(FieldLimits, OverrideTooLargeForAFloatIsRefused) {
    const struct {
        const char* target;
        RoundTrip round_trip;
        const char* line;
    } seeds[] = {
        {"read_state", state_file_round_trip, "wiersz 10"},
        {"read_archive", archive_round_trip, "wiersz 11"},
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.target);
        try {
            seed.round_trip(fuzz_seed(seed.target, "override_too_large.stt"));
            ADD_FAILURE() << "the override was taken";
        } catch (const FileFormatError& error) {
            const std::string text = cp1250_to_utf8(error.what());
            EXPECT_NE(text.find(seed.line), std::string::npos) << text;
            EXPECT_NE(text.find("ranking nadany ręcznie"), std::string::npos) << text;
        }
    }
}

TEST(FieldLimits, WritersRefuseWhatNoReaderTakes) {
    Register reg = test::fixture_register();
    reg.players[0]->rank = std::numeric_limits<float>::infinity();
    test::TempDir dir;
    dir.write("Zawodnicy.stt", "kept\n");
    EXPECT_THROW(write_register(dir.path(), reg), Error);
    EXPECT_THROW(append_players(dir.path(), reg, {reg.players[0].get()}), Error);
    reg.players[0]->rank = 100;
    reg.players[1]->town = std::string(30, 'x');
    EXPECT_THROW(write_register(dir.path(), reg), Error);
    reg.players[1]->town = "Opole";
    reg.players[2]->surname = "Dwa wyrazy";
    EXPECT_THROW(write_register(dir.path(), reg), Error);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), "kept\n");
    EXPECT_FALSE(dir.exists("Daty.stt"));

    test::ScriptedPrompt prompt;
    Register players = test::fixture_register();
    FixedClock clock{test::test_now()};
    ReadContext context{players, "/nonexistent", prompt, clock};
    StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
    StateRead read = read_state_file(in, "Jesien", context);
    read.tournament->name = "Jesien";
    read.tournament->participants[0]->rank_override = std::numeric_limits<float>::infinity();
    EXPECT_THROW(write_state(*read.tournament), Error);
    EXPECT_THROW(archive_entry(*read.tournament), Error);
}

// The settings reader keeps a value out of range at its limit instead of
// refusing the file; what the writer puts down reads back as written.
TEST(FieldLimits, SettingsReadBackAsWritten) {
    test::TempDir dir;
    write_settings(dir.path(), {PasswordChange::Kind::none, {}}, {}, 249, 248, 900, 36500);
    const std::string written = dir.read(kSettingsFile);
    const StoredSettings read = read_settings(dir.path());
    EXPECT_EQ(read.settings.RANK_GAMES, 249);
    EXPECT_EQ(read.settings.RANK_START, 248);
    EXPECT_EQ(read.settings.BYE_SMALL, 900);
    EXPECT_EQ(read.settings.RANK_DAYS, 36500);
    write_settings(dir.path(), {PasswordChange::Kind::keep, {}}, read.lock_password,
                   read.settings.RANK_GAMES, read.settings.RANK_START, read.settings.BYE_SMALL,
                   read.settings.RANK_DAYS);
    EXPECT_EQ(dir.read(kSettingsFile), written);

    dir.write(kSettingsFile,
              "PASSWORD_EMPTY _\r\nRANK_GAMES 250\r\nRANK_START 10\r\nBYE_SMALL 901\r\n"
              "RANK_DAYS 2147483648\r\n");
    const StoredSettings past = read_settings(dir.path());
    EXPECT_EQ(past.settings.RANK_GAMES, 249);
    EXPECT_EQ(past.settings.BYE_SMALL, 900);
    EXPECT_EQ(past.settings.RANK_DAYS, 2147483647);
}

// Found by fuzzing: a stored password word holding a NUL byte was cut at the
// NUL when written, so the next read gave another password.
TEST(FieldLimits, StoredPasswordWithANulReadsBackTheSame) {
    test::TempDir dir;
    const std::string word = std::string("$argon2id$v=19$m=65536,t=2,p=1$abc") + '\0' + "def";
    dir.write(kSettingsFile, "PASSWORD " + word +
                                 "\r\nRANK_GAMES 60\r\nRANK_START 10\r\n"
                                 "BYE_SMALL 200\r\nRANK_DAYS 0\r\n");
    const StoredSettings first = read_settings(dir.path());
    ASSERT_EQ(first.lock_password, word);
    write_settings(dir.path(), {PasswordChange::Kind::keep, {}}, first.lock_password, 60, 10, 200,
                   0);
    EXPECT_EQ(read_settings(dir.path()).lock_password, word);
}

}  // namespace
}  // namespace selvano
