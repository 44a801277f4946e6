// One name rule for every way a tournament name reaches the disk: typed at
// the start, saved, typed to continue, used by the reports, written to and
// read from the archive. Each entry point takes exactly the names the rule
// takes, and a refused name creates, reads and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/tournament_paths.h"
#include "register/register_files.h"
#include "reports/tournament_folder.h"
#include "setup/setup_refusal.h"
#include "setup/tournament_name.h"
#include "storage/continue_tournament.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

struct NameCase {
    std::string name;  // code page 1250
    bool accepted;
};

std::vector<NameCase> name_cases() {
    return {
        {"Liga", true},
        {"Liga.2026", true},
        {"Liga-2026", true},
        {"a..b", true},
        {pl("Puchar_Łodzi"), true},
        {std::string(239, 'x'), true},           // the most bytes a name may take
        {std::string(119, '\xB3') + "a", true},  // 239 bytes on disk
        {std::string(240, 'x'), false},
        {std::string(120, '\xB3'), false},  // 240 bytes on disk
        {std::string(300, 'x'), false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"-rf", false},
        {"Config.stt", false},
        {"Daty.tmp", false},
        {"Zawodnicy.stt", false},
        {"baza.stt", false},
        {"Ranking.txt", false},
        {"kopia", false},  // the rebuild's backup folder
        {"a/b", false},
        {"..\\x", false},
        {"Li\x01ga", false},
        {"Liga\x7f", false},
        // Bytes the code page leaves without a letter: all would be one folder.
        {"Liga\x81", false},
        {"Liga\x83", false},
        {"Liga\x88", false},
        {"Liga\x90", false},
        {"Liga\x98", false},
        // What Windows refuses in a file name, refused everywhere so that a
        // tournament folder can be copied to a Windows machine.
        {"CON", false},
        {"con", false},
        {"Nul", false},
        {"AUX", false},
        {"PRN", false},
        {"COM1", false},
        {"com9", false},
        {"LPT1", false},
        {"lpt9", false},
        {"CON.txt", false},
        {"NUL.stt", false},
        {"COM1 .x", false},
        {"AUX ", false},
        {"Liga.", false},
        {"Liga:1", false},
        {"Liga*", false},
        {"Liga?", false},
        {"Liga\"A\"", false},
        {"<Liga>", false},
        {"A|B", false},
        {"Liga\x1f", false},
        // Only the device names themselves, not names that begin with one.
        {"CONTRA", true},
        {"Console.2026", true},
        {"KOPIA", false},  // one folder with "kopia" on Windows
        {"config.stt", false},
        {"DATY.TMP", false},
        {"COM10", true},
        {"COM", true},
        {"LPT", true},
        {"Nullo", true},
        {"Aux_Cup", true},
        {pl("Puchar_Łodzi_2026_(finał)"), true},
    };
}

std::string shown(const std::string& name) {
    return cp1250_to_utf8(name.substr(0, 40)) + " (" + std::to_string(name.size()) + " bytes)";
}

class TournamentNameRule : public ::testing::Test {
  protected:
    Register reg = test::fixture_register();
    test::ScriptedPrompt prompt;
    FixedClock clock{date_from_ymd(2026, 12, 15)};
    std::unique_ptr<tournament_> tournament = read_fixture();

    std::unique_ptr<tournament_> read_fixture() {
        ReadContext context{reg, "/nonexistent", prompt, clock};
        StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
        return std::move(read_state_file(in, "Liga", context).tournament);
    }
};

TEST_F(TournamentNameRule, EveryEntryPointTakesTheSameNames) {
    for (const NameCase& c : name_cases()) {
        SCOPED_TRACE(shown(c.name));
        EXPECT_EQ(tournament_name_problem(c.name).empty(), c.accepted);
        EXPECT_EQ(is_safe_tournament_name(c.name), c.accepted);
        if (c.accepted) {
            EXPECT_NO_THROW(check_tournament_name(c.name));
        } else {
            EXPECT_THROW(check_tournament_name(c.name), SetupRefusal);
            EXPECT_THROW(tournament_folder("/data", c.name), TournamentNameError);
        }

        test::TempDir dir;
        tournament->name = c.name;
        if (c.accepted) {
            save_tournament(dir.path(), *tournament);
            write_round_report(dir.path(), c.name, 1, "W", "raport\n");
            EXPECT_TRUE(fs::is_regular_file(tournament_state_file(dir.path(), c.name)));
        } else {
            EXPECT_THROW(save_tournament(dir.path(), *tournament), FileWriteError);
            EXPECT_THROW(write_round_report(dir.path(), c.name, 1, "W", "raport\n"),
                         FileWriteError);
            EXPECT_THROW(make_tournament_folder(dir.path(), c.name), FileWriteError);
            EXPECT_TRUE(fs::is_empty(dir.path())) << "a refused name created something";
        }

        write_register(dir.path(), reg);  // the players of the state file
        // Continue by name: a refused name is not looked for, even where a
        // state file would be found under it.
        if (!c.accepted && c.name.find('/') == std::string::npos && c.name != "." &&
            c.name != ".." && c.name.size() < 200 && !fs::exists(dir / cp1250_to_utf8(c.name))) {
            const fs::path folder = dir / cp1250_to_utf8(c.name);
            // Windows itself refuses some of these folders ("a:b", "CON"):
            // then there is nothing to be found under the name anyway.
            std::error_code refused;
            if (fs::create_directories(folder, refused) && fs::is_directory(folder)) {
                dir.write(cp1250_to_utf8(c.name) + "/" + cp1250_to_utf8(c.name) + ".stt",
                          test::storage_fixture("v15.stt"));
            }
        }
        ReadContext context{reg, dir.path(), prompt, clock};
        if (c.name.size() <= kTypedNameLength) {
            const LoadResult loaded = load_tournament(dir.path(), c.name, context);
            EXPECT_EQ(loaded.status, c.accepted ? LoadStatus::loaded : LoadStatus::not_found);
            AppState state;
            EXPECT_EQ(continue_tournament(state, dir.path(), c.name, prompt, clock),
                      c.accepted ? LoadStatus::loaded : LoadStatus::not_found);
        }

        // The archive: written only under a name it can be read back with.
        if (c.accepted) {
            const std::string entry = archive_entry(*tournament);
            StateStream in(entry, "baza.stt");
            const auto archive = read_archive(in, context);
            ASSERT_TRUE(archive.has_value());
            ASSERT_EQ(archive->size(), 1u);
            EXPECT_EQ(archive->front()->name, c.name);
        } else {
            EXPECT_THROW(archive_entry(*tournament), Error);
            tournament->name = "Liga";
            std::string entry = archive_entry(*tournament);
            entry.replace(0, 4, c.name);
            StateStream in(entry, "baza.stt");
            EXPECT_THROW(read_archive(in, context), FileFormatError);
        }
    }
    EXPECT_EQ(prompt.questions(), 0);
}

TEST_F(TournamentNameRule, RefusedArchiveAppendLeavesTheArchiveReadable) {
    test::TempDir dir;
    tournament->name = "Liga";
    append_to_archive(dir.path(), *tournament);
    const std::string before = dir.read("baza.stt");
    tournament->name = std::string(300, 'x');
    EXPECT_THROW(append_to_archive(dir.path(), *tournament), Error);
    EXPECT_EQ(dir.read("baza.stt"), before);
    ReadContext context{reg, dir.path(), prompt, clock};
    const auto archive = read_archive_file(dir.path(), context);
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(archive->size(), 1u);
}

TEST_F(TournamentNameRule, LastArchiveEntryMayLackItsSeparator) {
    tournament->name = "Liga";
    const std::string entry = archive_entry(*tournament);
    const std::string separator = "----------\n";
    ASSERT_EQ(entry.substr(entry.size() - separator.size()), separator);
    const std::string without = entry.substr(0, entry.size() - separator.size());
    ReadContext context{reg, "/nonexistent", prompt, clock};
    {
        StateStream in(entry + without, "baza.stt");
        const auto archive = read_archive(in, context);
        ASSERT_TRUE(archive.has_value());
        EXPECT_EQ(archive->size(), 2u);
    }
    {  // Elsewhere the separator is still required.
        StateStream in(without + entry, "baza.stt");
        EXPECT_THROW(read_archive(in, context), FileFormatError);
    }
}

}  // namespace
}  // namespace selvano
