// The load screen's list of saved tournaments, and the folder a typed name means.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/cp1250.h"
#include "core/dates.h"
#include "storage/ended_tournament.h"
#include "storage/saved_tournaments.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// A state file "VERSION 15" with the given date, as the fixture holds it otherwise.
std::string state_dated(const std::string& date) {
    std::string text = test::storage_fixture("v15.stt");
    const std::string fixture_date = "2026-11-07";
    text.replace(text.find(fixture_date), fixture_date.size(), date);
    return text;
}

// Places "<folder>/<folder>.stt" (folder given in UTF-8, as on disk).
void place(const test::TempDir& dir, const std::string& folder, const std::string& text) {
    fs::create_directory(dir / folder);
    dir.write(folder + "/" + folder + ".stt", text);
}

std::vector<std::string> listed(const fs::path& data_dir) {
    std::vector<std::string> out;
    for (const SavedTournament& each : list_saved_tournaments(data_dir))
        out.push_back(cp1250_to_utf8(each.name) + " " + each.date);
    return out;
}

// A tournament counts as ended while its final classification is not older
// than its state file; a save after the end (a continuation) takes the mark away.
TEST(SavedTournaments, EndedWhileTheFinalClassificationIsTheNewerFile) {
    test::TempDir dir;
    place(dir, "Jesien", state_dated("2026-11-07"));
    place(dir, "Zima", state_dated("2026-12-14"));
    place(dir, "Wiosna", state_dated("2026-04-01"));
    const auto now = fs::file_time_type::clock::now();
    dir.write("Jesien/Jesien.txt", "klasyfikacja");
    fs::last_write_time(dir / "Jesien" / "Jesien.stt", now - std::chrono::hours(1));
    fs::last_write_time(dir / "Jesien" / "Jesien.txt", now - std::chrono::hours(1));
    dir.write("Wiosna/Wiosna.txt", "klasyfikacja");
    fs::last_write_time(dir / "Wiosna" / "Wiosna.txt", now - std::chrono::hours(2));
    fs::last_write_time(dir / "Wiosna" / "Wiosna.stt", now);
    dir.write("Zima/ZimaHH.txt", "historie");  // another report is no end

    std::vector<std::string> ended;
    for (const SavedTournament& each : list_saved_tournaments(dir.path())) {
        if (each.ended)
            ended.push_back(each.name);
    }
    EXPECT_EQ(ended, std::vector<std::string>{"Jesien"});
    EXPECT_TRUE(tournament_ended(dir.path(), "Jesien"));
    EXPECT_FALSE(tournament_ended(dir.path(), "Wiosna"));
    EXPECT_FALSE(tournament_ended(dir.path(), "Zima"));
    EXPECT_FALSE(tournament_ended(dir.path(), "Brak"));
}

TEST(SavedTournaments, NewestDateFirstUndatedLast) {
    test::TempDir dir;
    place(dir, "Jesien", state_dated("2026-11-07"));
    place(dir, "Zima", state_dated("2026-12-14"));
    place(dir, "Stary", test::storage_fixture("v14.stt"));  // no date in the older forms
    place(dir, "Bez_wersji", test::storage_fixture("noversion.stt"));
    place(dir, "Łódź_Open", state_dated("2026-12-01"));
    place(dir, "Puchar", state_dated("2026-12-01"));
    // Same date: the later save first, then by name.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(dir / "Puchar" / "Puchar.stt", now - std::chrono::hours(1));
    fs::last_write_time(dir / "Łódź_Open/Łódź_Open.stt", now);
    fs::last_write_time(dir / "Stary" / "Stary.stt", now - std::chrono::hours(2));
    fs::last_write_time(dir / "Bez_wersji" / "Bez_wersji.stt", now - std::chrono::hours(3));

    EXPECT_EQ(
        listed(dir.path()),
        (std::vector<std::string>{"Zima 2026-12-14", "Łódź_Open 2026-12-01", "Puchar 2026-12-01",
                                  "Jesien 2026-11-07", "Stary ", "Bez_wersji "}));
}

TEST(SavedTournaments, OnlyFoldersHoldingTheirStateFile) {
    test::TempDir dir;
    place(dir, "Liga", state_dated("2026-12-14"));
    fs::create_directory(dir / "Pusty");  // no state file
    fs::create_directory(dir / "Inny");   // a state file of another name
    dir.write("Inny/Liga.stt", state_dated("2026-12-14"));
    fs::create_directories(dir / "Folder" / "Folder.stt");  // a folder where the file should be
    dir.write("baza.stt", "");  // files of the directory are no tournaments
    dir.write("Zawodnicy.stt", "");
    place(dir, "Zepsuty", "VERSION 15\n1 2 0 2026-13-45\n");  // a date that is no day
    place(dir, "Krótki", "VER");

    EXPECT_EQ(listed(dir.path()),
              (std::vector<std::string>{"Liga 2026-12-14", "Krótki ", "Zepsuty "}));
}

TEST(SavedTournaments, MissingDirectoryListsNothing) {
    test::TempDir dir;
    EXPECT_TRUE(list_saved_tournaments(dir / "nie_ma").empty());
}

TEST(SavedName, BlanksFindTheTournamentSavedWithUnderscores) {
    test::TempDir dir;
    place(dir, "Puchar_Zimy_2026", state_dated("2026-12-14"));
    place(dir, "Liga", state_dated("2026-12-14"));
    place(dir, "Dwa slowa", state_dated("2026-12-14"));  // a folder made by hand, blank and all
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Puchar Zimy 2026", "Puchar_Zimy_2026"},
        {"Puchar_Zimy 2026", "Puchar_Zimy_2026"},
        {"Puchar\tZimy 2026", "Puchar_Zimy_2026"},
        {"Liga", "Liga"},
        {"Liga ", "Liga "},  // "Liga_" is no tournament either: the name stays as typed
        {"Dwa slowa", "Dwa slowa"},
        {"Nie ma", "Nie ma"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saved_name_for(dir.path(), c.typed), c.saved) << c.typed;
}

TEST(SavedName, LoadingByATypedNameWithBlanksKeepsTheSavedName) {
    test::TempDir dir;
    place(dir, "Puchar_Zimy", test::storage_fixture("v15.stt"));
    Register reg = test::fixture_register();
    test::ScriptedPrompt prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ReadContext context{reg, dir.path(), prompt, clock};
    LoadResult result = load_tournament(dir.path(), "Puchar Zimy", context);
    ASSERT_EQ(result.status, LoadStatus::loaded);
    // Saved again under its folder, not under a new one with blanks.
    EXPECT_EQ(result.tournament->name, "Puchar_Zimy");
}

}  // namespace
}  // namespace selvano
