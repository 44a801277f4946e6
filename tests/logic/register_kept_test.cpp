// The register kept between screens: taken while both register files are the
// ones it was read from, read again when either was changed behind the
// program's back, and never written over a newer file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "register/kept_register.h"
#include "register/player_database.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::test_now;

// Two players of the same byte length in both files, so that a change can
// keep a file's size.
const char* const kPlayers = "Jan Kowalski Kraków 123.45 2\n150 96 \nEwa Żak Łódź 100.00 0\n\n";
const char* const kDates =
    "Jan Kowalski Kraków 123.45 2\n150 2026-12-01\n96 2026-12-02\n\nEwa Żak Łódź 100.00 0\n\n";

std::vector<std::string> names(const Register& reg) {
    std::vector<std::string> out;
    for (const auto& player : reg.players)
        out.push_back(cp1250_to_utf8(player->first_name + " " + player->surname));
    return out;
}

using FileTime = std::filesystem::file_time_type;

// The smallest step of a modification time the file system keeps.
#ifdef _WIN32
constexpr auto kTimeStep = std::chrono::nanoseconds(100);
#else
constexpr auto kTimeStep = std::chrono::nanoseconds(1);
#endif

FileTime modified_time(const std::filesystem::path& path) {
    return std::filesystem::last_write_time(path);
}

void set_modified_time(const std::filesystem::path& path, FileTime when) {
    std::filesystem::last_write_time(path, when);
}

class KeptRegisterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("Zawodnicy.stt", pl(kPlayers));
        dir.write("Daty.stt", pl(kDates));
    }
    RegisterLoad load() { return load_kept_register(dir.path(), state, clock); }

    test::TempDir dir;
    FixedClock clock{test_now()};
    AppState state;
};

TEST_F(KeptRegisterTest, UnchangedFilesGiveTheKeptRegisterAsACopy) {
    const RegisterLoad first = load();
    EXPECT_TRUE(first.opened);
    const KeptRegister* kept = state.kept_register.get();
    ASSERT_NE(kept, nullptr);
    // The screen's copy is changed as a screen would change it.
    state.register_list.players[0]->rank = 555.0f;
    state.register_list.players[0]->first_name = "Janusz";
    state.register_list.players.pop_back();

    const RegisterLoad again = load();
    EXPECT_TRUE(again.opened);
    EXPECT_EQ(state.kept_register.get(), kept);
    EXPECT_EQ(names(state.register_list), (std::vector<std::string>{"Jan Kowalski", "Ewa Żak"}));
    EXPECT_FLOAT_EQ(state.register_list.players[0]->rank, 123.45f);
    EXPECT_EQ(state.register_list.players[0]->games, 2);
    EXPECT_EQ(state.register_list.players[0]->stored_games, 2);
    // The copies are the screen's own, never the kept players.
    EXPECT_NE(state.register_list.players[0].get(), kept->players[0].get());
}

// Each way a file can change behind the program's back while keeping what a
// careless check would compare.
struct Change {
    const char* name;
    std::function<void(const test::TempDir&, const std::string& file, const std::string& text)>
        apply;
};

const Change kChanges[] = {
    {"new size",
     [](const test::TempDir& dir, const std::string& file, const std::string& text) {
         dir.write(file, text + "Olaf Nowy Gdańsk 100.00 0\n\n");
     }},
    {"same size, new modification time",
     [](const test::TempDir& dir, const std::string& file, const std::string& text) {
         const FileTime old = modified_time(dir / file);
         dir.write(file, text);
         set_modified_time(dir / file, old + kTimeStep);
     }},
    {"same size and modification time, replaced by a rename",
     [](const test::TempDir& dir, const std::string& file, const std::string& text) {
         const FileTime old = modified_time(dir / file);
         dir.write("nowy.tmp", text);
         set_modified_time(dir / "nowy.tmp", old);
         std::filesystem::rename(dir / "nowy.tmp", dir / file);
     }},
};

TEST_F(KeptRegisterTest, AFileChangedBehindTheProgramsBackIsReadAgain) {
    struct Source {
        const char* file;
        int rank_days;  // 0 reads Zawodnicy.stt, 1 or more Daty.stt
        const char* text;
    };
    const Source sources[] = {{"Zawodnicy.stt", 0, kPlayers}, {"Daty.stt", 30, kDates}};
    for (const Source& source : sources) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(source.file) + ": " + change.name);
            SetUp();
            state = AppState{};
            state.settings.RANK_DAYS = source.rank_days;
            load();
            ASSERT_NE(state.kept_register, nullptr);
            // Same length: "Ewa Żak Łódź" becomes "Iza Bąk Łódź".
            std::string text = source.text;
            text.replace(text.find("Ewa Żak"), std::string("Ewa Żak").size(), "Iza Bąk");
            change.apply(dir, source.file, pl(text));
            load();
            const std::vector<std::string> got = names(state.register_list);
            ASSERT_GE(got.size(), 2u);
            EXPECT_EQ(got[1], "Iza Bąk");
        }
    }
}

TEST_F(KeptRegisterTest, OtherSettingsOrAnotherDayReadTheFilesAgain) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"RANK_GAMES", [&] { state.settings.RANK_GAMES = 1; }},
        {"RANK_DAYS", [&] { state.settings.RANK_DAYS = 10; }},
        {"the day", [&] { clock.set(test_now() + 20); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        state = AppState{};
        clock.set(test_now());
        state.settings.RANK_DAYS = 30;
        load();
        ASSERT_EQ(state.register_list.players[0]->games, 2);
        const KeptRegister* kept = state.kept_register.get();
        change();
        load();
        EXPECT_NE(state.kept_register.get(), kept);
        // Each change leaves fewer of Jan's two games counting.
        EXPECT_LT(state.register_list.players[0]->games, 2);
    }
}

TEST_F(KeptRegisterTest, APartialOrMissingRegisterIsNotKept) {
    dir.write("Zawodnicy.stt", pl("Jan Kowalski Kraków 123.45 2\n150 xx \n"));
    const RegisterLoad partial = load();
    EXPECT_FALSE(partial.error.empty());
    EXPECT_TRUE(state.register_list.partial);
    EXPECT_EQ(state.kept_register, nullptr);
    // Asked again, the fault is reported again.
    EXPECT_FALSE(load().error.empty());
    EXPECT_TRUE(state.register_list.partial);

    std::filesystem::remove(dir / "Zawodnicy.stt");
    std::filesystem::remove(dir / "Daty.stt");
    EXPECT_FALSE(load().opened);
    EXPECT_EQ(state.kept_register, nullptr);
}

// The director keeps the program open while the files are replaced (a backup
// put back, another copy of the program): the player database saves the
// register read from the new files, never the kept one.
TEST_F(KeptRegisterTest, AKeptRegisterIsNeverWrittenOverANewerFile) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        SetUp();
        state = AppState{};
        PlayerDatabase database(state, dir.path(), clock);
        database.open_from_menu();
        database.cancel();
        ASSERT_NE(state.kept_register, nullptr);

        std::string players = kPlayers;
        players.replace(players.find("Ewa Żak"), std::string("Ewa Żak").size(), "Iza Bąk");
        std::string dates = kDates;
        dates.replace(dates.find("Ewa Żak"), std::string("Ewa Żak").size(), "Iza Bąk");
        change.apply(dir, "Zawodnicy.stt", pl(players));
        change.apply(dir, "Daty.stt", pl(dates));

        database.open_from_menu();
        database.add({"Adam", "Nowak", "Opole"});
        ASSERT_TRUE(database.confirm().closed);
        const std::string written = cp1250_to_utf8(dir.read("Zawodnicy.stt"));
        EXPECT_NE(written.find("Iza Bąk"), std::string::npos) << written;
        EXPECT_EQ(written.find("Ewa Żak"), std::string::npos) << written;
        EXPECT_NE(written.find("Adam Nowak"), std::string::npos) << written;
        const std::string written_dates = cp1250_to_utf8(dir.read("Daty.stt"));
        EXPECT_NE(written_dates.find("Iza Bąk"), std::string::npos) << written_dates;
        EXPECT_EQ(written_dates.find("Ewa Żak"), std::string::npos) << written_dates;
    }
}

// What the database's OK wrote is what the next screen gets, and what a screen
// changed without saving is not.
TEST_F(KeptRegisterTest, TheNextScreenGetsWhatWasSavedNotWhatWasDropped) {
    PlayerDatabase database(state, dir.path(), clock);
    database.open_from_menu();
    database.add({"Adam", "Nowak", "Opole"});
    database.cancel();
    database.open_from_menu();
    EXPECT_EQ(database.count(), 2);

    database.add({"Adam", "Nowak", "Opole"});
    ASSERT_TRUE(database.confirm().closed);
    database.open_from_menu();
    EXPECT_EQ(database.count(), 3);
    EXPECT_NE(state.kept_register, nullptr);
}

// The register read at the start on a thread of its own: the first screen
// takes it while it matches the files, the settings and the day, and reads
// the files otherwise, exactly as for a register kept by an earlier screen.
TEST_F(KeptRegisterTest, TheRegisterReadAtTheStartServesTheFirstScreenOnlyWhileItMatches) {
    struct Case {
        const char* name;
        std::function<void()> after_read;  // before the first screen
        const char* second;                // the second player the screen must show
    };
    const auto rename_eve = [this] {
        std::string text = kPlayers;
        text.replace(text.find("Ewa Żak"), std::string("Ewa Żak").size(), "Iza Bąk");
        const auto path = dir / "Zawodnicy.stt";
        const auto when = modified_time(path);
        dir.write("Zawodnicy.stt", pl(text));
        set_modified_time(path, when);  // same size, same time: only the change time differs
    };
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, "Ewa Żak"},
        {"a file changed", rename_eve, "Iza Bąk"},
        {"other settings", [this] { state.settings.RANK_GAMES = 1; }, "Ewa Żak"},
        {"another day", [this] { clock.set(test_now() + 1); }, "Ewa Żak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state = AppState{};
        clock.set(test_now());
        preload_register(dir.path(), state, state.settings, clock.now());
        ASSERT_TRUE(state.register_preload.valid());
        state.register_preload.wait();
        c.after_read();
        EXPECT_TRUE(load().opened);
        EXPECT_FALSE(state.register_preload.valid()) << "taken once";
        const std::vector<std::string> got = names(state.register_list);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], c.second);
        ASSERT_NE(state.kept_register, nullptr);
        EXPECT_EQ(state.kept_register->rank_games, state.settings.RANK_GAMES);
        // Whatever served the first screen is kept for the next.
        const KeptRegister* taken = state.kept_register.get();
        EXPECT_TRUE(load().opened);
        EXPECT_EQ(state.kept_register.get(), taken);
        EXPECT_FLOAT_EQ(state.register_list.players[0]->rank, 123.45f);
    }
}

// A faulty register read at the start is dropped: the screen reads the files
// and reports the fault as always; forgetting drops a read still under way.
TEST_F(KeptRegisterTest, AFaultyOrForgottenRegisterReadAtTheStartIsNotKept) {
    dir.write("Zawodnicy.stt", pl("Jan Kowalski Kraków 123.45 2\n150 xx \n"));
    preload_register(dir.path(), state, state.settings, clock.now());
    state.register_preload.wait();
    EXPECT_FALSE(load().error.empty());
    EXPECT_TRUE(state.register_list.partial);
    EXPECT_EQ(state.kept_register, nullptr);

    SetUp();
    preload_register(dir.path(), state, state.settings, clock.now());
    forget_kept_register(state);
    EXPECT_FALSE(state.register_preload.valid());
    EXPECT_EQ(state.kept_register, nullptr);
    EXPECT_TRUE(load().opened);
    EXPECT_EQ(names(state.register_list), (std::vector<std::string>{"Jan Kowalski", "Ewa Żak"}));
}

}  // namespace
}  // namespace selvano
