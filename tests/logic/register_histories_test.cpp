// The player database's list first, the histories of Daty.stt beside it: the
// list is there while Daty.stt is still being read, whatever needs the
// histories waits for them, a register without them is never written, and a
// Daty.stt that cannot be read or changes meanwhile is never taken as empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/errors.h"
#include "register/kept_register.h"
#include "register/player_database.h"
#include "register/register_histories.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::test_now;

// Jan holds 3 dated entries in Daty.stt but only 2 scalps in Zawodnicy.stt:
// his count of stored entries comes from Daty.stt alone.
const char* const kPlayers = "Jan Kowalski Kraków 123.45 2\n150 96 \nEwa Żak Łódź 100.00 0\n\n";
const char* const kDates =
    "Jan Kowalski Kraków 123.45 3\n120 2026-11-30\n150 2026-12-01\n96 2026-12-02\n\n"
    "Ewa Żak Łódź 100.00 0\n\n";
// The same register after another program saved a fourth game of Jan's.
const char* const kDatesLater =
    "Jan Kowalski Kraków 123.45 4\n120 2026-11-30\n150 2026-12-01\n96 2026-12-02\n"
    "99 2026-12-03\n\nEwa Żak Łódź 100.00 0\n\n";

// A reader of Daty.stt that holds the worker until the test lets it go.
class GatedReader {
  public:
    DatesReader reader() {
        return [this](const std::filesystem::path& file, FileIdentity& identity) {
            started_.set_value();
            release_.get_future().wait();
            return read_dates_file(file, identity);
        };
    }
    void wait_until_started() { started_.get_future().wait(); }
    void release() { release_.set_value(); }

  private:
    std::promise<void> started_;
    std::promise<void> release_;
};

const player_& named(const Register& reg, const std::string& first_name_utf8) {
    for (const auto& player : reg.players) {
        if (player->first_name == pl(first_name_utf8))
            return *player;
    }
    throw std::logic_error("no player " + first_name_utf8);
}

class RegisterHistoriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A case before may have left a folder in the file's place.
        std::filesystem::remove_all(dir / "Daty.stt");
        dir.write("Zawodnicy.stt", pl(kPlayers));
        dir.write("Daty.stt", pl(kDates));
    }

    test::TempDir dir;
    FixedClock clock{test_now()};
    AppState state;
    PlayerDatabase database{state, dir.path(), clock};
};

TEST_F(RegisterHistoriesTest, TheListIsThereWhileDatySttIsStillBeingRead) {
    GatedReader gate;
    const RegisterLoad load = database.open_from_menu(gate.reader());
    gate.wait_until_started();

    // Daty.stt is not read yet, and the list is whole.
    EXPECT_TRUE(load.opened);
    EXPECT_TRUE(load.error.empty());
    EXPECT_EQ(database.count(), 2);
    const std::vector<std::string> lines = database.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(cp1250_to_utf8(lines[0]).find("Kowalski Jan"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("100.00"), std::string::npos);  // two games: still waiting
    EXPECT_TRUE(histories_pending(state.register_list));
    // Nothing to tell yet: what the histories bring is told when they come.
    EXPECT_EQ(register_load_notice(state.register_list), "");

    // Without its histories the register is never written back.
    EXPECT_THROW(write_register(dir.path(), state.register_list), RegisterPartialError);
    EXPECT_THROW(register_file_contents(dir.path(), state.register_list), RegisterPartialError);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), pl(kPlayers));
    EXPECT_EQ(dir.read("Daty.stt"), pl(kDates));

    gate.release();
    EXPECT_EQ(database.wait_for_histories(), "");
    EXPECT_FALSE(histories_pending(state.register_list));
    EXPECT_FALSE(state.register_list.partial);
    EXPECT_EQ(named(state.register_list, "Jan").stored_games, 3);
    EXPECT_EQ(named(state.register_list, "Jan").games, 2);
    EXPECT_NE(state.register_list.dates_image, nullptr);
    // Read whole from unchanged files: kept for the next screen.
    ASSERT_NE(state.kept_register, nullptr);
    EXPECT_EQ(state.kept_register->players.size(), 2u);
    EXPECT_EQ(state.kept_register->players[0]->stored_games, 3);
}

TEST_F(RegisterHistoriesTest, WithRankDaysTheListComesFromDatySttAndIsLoadedWhole) {
    state.settings.RANK_DAYS = 30;
    database.open_from_menu();
    EXPECT_FALSE(histories_pending(state.register_list));
    EXPECT_FALSE(state.register_list.partial);
    EXPECT_EQ(named(state.register_list, "Jan").stored_games, 3);
}

// Each operation that changes or saves the register, started while Daty.stt
// is held back, waits for the histories: done without them it would change
// the register under the worker's feet or save a partial register.
TEST_F(RegisterHistoriesTest, EveryChangeAndTheSaveWaitForTheHistories) {
    const auto yes = [](const std::string&) { return true; };
    struct Action {
        const char* name;
        std::function<void(PlayerDatabase&)> run;
        int players_after;
    };
    const std::vector<Action> actions = {
        {"add",
         [](PlayerDatabase& db) {
             db.add({"Adam", "Nowak", "Opole"});
         },
         3},
        {"add with a question",
         [yes](PlayerDatabase& db) {
             db.add({"Adam", "Nowak", "Opole"}, yes);
         },
         3},
        {"import",
         [](PlayerDatabase& db) {
             db.add_imported({{0, "Adam", "Nowak", "Opole", 120.0f}});
         },
         3},
        {"modify",
         [yes](PlayerDatabase& db) {
             db.modify(1, {"Iza", "Bąk", "Łódź"}, yes);
         },
         2},
        {"remove", [yes](PlayerDatabase& db) { db.remove(1, yes); }, 1},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        SetUp();
        state = AppState{};
        GatedReader gate;
        database.open_from_menu(gate.reader());
        gate.wait_until_started();
        auto running = std::async(std::launch::async, [&] { action.run(database); });
        gate.release();
        running.get();
        EXPECT_FALSE(histories_pending(state.register_list));
        EXPECT_FALSE(state.register_list.partial) << state.register_list.load_error;
        EXPECT_EQ(database.count(), action.players_after);
        EXPECT_EQ(named(state.register_list, "Jan").stored_games, 3);
    }

    // OK: the register is saved with Jan's three dated entries.
    SetUp();
    state = AppState{};
    GatedReader gate;
    database.open_from_menu(gate.reader());
    gate.wait_until_started();
    auto saving = std::async(std::launch::async, [&] { return database.confirm(); });
    gate.release();
    const ConfirmOutcome outcome = saving.get();
    EXPECT_TRUE(outcome.closed) << cp1250_to_utf8(outcome.problem);
    const std::string dates = cp1250_to_utf8(dir.read("Daty.stt"));
    EXPECT_NE(dates.find("Jan Kowalski Kraków 123.45 3\n120 2026-11-30\n"), std::string::npos)
        << dates;
}

// The list first ends as the whole load does: the same counts, the same fault
// naming the same file, the same warning.
TEST_F(RegisterHistoriesTest, TheHistoriesJoinedAreWhatTheWholeLoadReads) {
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> dates;
        bool partial;
    };
    const std::vector<Case> cases = {
        {"whole", [](const test::TempDir&) {}, false},
        {"no Daty.stt", [](const test::TempDir& d) { std::filesystem::remove(d / "Daty.stt"); },
         false},
        {"Daty.stt a folder: cannot be read",
         [](const test::TempDir& d) {
             std::filesystem::remove(d / "Daty.stt");
             std::filesystem::create_directory(d / "Daty.stt");
         },
         true},
        {"a faulty record",
         [](const test::TempDir& d) {
             d.write("Daty.stt", pl("Jan Kowalski Kraków 123.45 3\n120 2026-11-30\nxx\n"));
         },
         true},
        {"a date that is no day",
         [](const test::TempDir& d) {
             d.write("Daty.stt", pl("Jan Kowalski Kraków 123.45 1\n120 2026-02-30\n\n"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.dates(dir);
        Register whole;
        load_register(dir.path(), Settings{}, clock, whole);

        Register first;
        const RegisterLoad load = load_register_list_first(dir.path(), Settings{}, clock, first);
        EXPECT_TRUE(load.error.empty());
        ASSERT_TRUE(join_histories(first).has_value());
        EXPECT_EQ(first.partial, c.partial) << cp1250_to_utf8(first.load_error);
        EXPECT_EQ(first.partial, whole.partial);
        EXPECT_EQ(first.load_error, whole.load_error);
        EXPECT_EQ(first.load_warning, whole.load_warning);
        if (c.partial) {
            EXPECT_NE(first.load_error.find("Daty.stt"), std::string::npos) << first.load_error;
        }
        ASSERT_EQ(first.players.size(), whole.players.size());
        for (size_t i = 0; i < first.players.size(); ++i)
            EXPECT_EQ(first.players[i]->stored_games, whole.players[i]->stored_games) << i;
        EXPECT_EQ(first.dates_image != nullptr, whole.dates_image != nullptr);
    }
}

// A Daty.stt that cannot be read is never an empty history: the director is
// told when an action needs it, naming the file, and OK saves nothing.
TEST_F(RegisterHistoriesTest, AnUnreadableDatyStttIsToldWhenNeededAndTheSaveRefused) {
    std::filesystem::remove(dir / "Daty.stt");
    std::filesystem::create_directory(dir / "Daty.stt");
    const RegisterLoad load = database.open_from_menu();
    EXPECT_TRUE(load.error.empty());
    EXPECT_EQ(database.count(), 2);

    const std::string notice = database.wait_for_histories();
    EXPECT_NE(notice.find("Daty.stt"), std::string::npos) << cp1250_to_utf8(notice);
    // Told once.
    EXPECT_EQ(database.wait_for_histories(), "");

    database.add({"Adam", "Nowak", "Opole"});
    const ConfirmOutcome outcome = database.confirm();
    EXPECT_FALSE(outcome.closed);
    EXPECT_NE(outcome.problem.find("Daty.stt"), std::string::npos)
        << cp1250_to_utf8(outcome.problem);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), pl(kPlayers));
    EXPECT_EQ(state.kept_register, nullptr);
}

// A file replaced while the histories are read: what the worker read stands
// for the file it read, the register is not kept, and the next screen reads
// the files as they are.
TEST_F(RegisterHistoriesTest, AFileChangedDuringTheLoadIsNotKeptAndIsReadAgain) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        int jan_stored;  // what the joined histories say
    };
    std::string players_later = kPlayers;
    players_later.replace(players_later.find("Ewa Żak"), std::string("Ewa Żak").size(), "Iza Bąk");
    const std::vector<Case> cases = {
        {"Daty.stt", "Daty.stt", kDatesLater, 4},
        {"Zawodnicy.stt", "Zawodnicy.stt", players_later, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state = AppState{};
        GatedReader gate;
        database.open_from_menu(gate.reader());
        gate.wait_until_started();
        const std::filesystem::path target = dir / c.file;
        dir.write("nowy.tmp", pl(c.text));
        std::filesystem::rename(dir / "nowy.tmp", target);
        gate.release();

        EXPECT_EQ(database.wait_for_histories(), "");
        EXPECT_EQ(named(state.register_list, "Jan").stored_games, c.jan_stored);
        EXPECT_EQ(state.kept_register, nullptr);
        database.cancel();

        // The next screen reads both files as they are now.
        load_kept_register(dir.path(), state, clock);
        const Register& reg = state.register_list;
        ASSERT_EQ(reg.players.size(), 2u);
        EXPECT_EQ(named(reg, "Jan").stored_games, c.jan_stored);
        EXPECT_EQ(cp1250_to_utf8(reg.players[1]->first_name),
                  std::string(c.file) == "Zawodnicy.stt" ? "Iza" : "Ewa");
    }
}

// Leaving the screen while Daty.stt is still being read: the histories are
// awaited, so the worker never outlives the players it belongs to, and the
// register read whole is kept for the next screen.
TEST_F(RegisterHistoriesTest, CancelWaitsAndKeepsTheRegisterForTheNextScreen) {
    GatedReader gate;
    database.open_from_menu(gate.reader());
    gate.wait_until_started();
    auto leaving = std::async(std::launch::async, [&] { database.cancel(); });
    gate.release();
    leaving.get();
    EXPECT_TRUE(state.register_list.players.empty());
    ASSERT_NE(state.kept_register, nullptr);
    load_kept_register(dir.path(), state, clock);
    EXPECT_EQ(named(state.register_list, "Jan").stored_games, 3);
}

}  // namespace
}  // namespace selvano
