// The player database operations: add, modify, delete, OK and Cancel for the
// main menu and the two tournament screens.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp1250.h"
#include "register/player_database.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::register_data;
using test::test_now;

// Builds a TypedPlayer from UTF-8 literals passed through pl, in the order first name, surname,
// town.
TypedPlayer typed(const std::string& first, const std::string& surname, const std::string& town) {
    return {pl(first), pl(surname), pl(town)};
}

// Each player as "first surname" in register order, converted to UTF-8 to compare with literals.
std::vector<std::string> names(const Register& reg) {
    std::vector<std::string> out;
    for (const auto& player : reg.players) {
        out.push_back(cp1250_to_utf8(player->first_name + " " + player->surname));
    }
    return out;
}

// Records the questions and answers them from a script (No when it runs out).
struct Questions {
    // Every question asked, in order, in UTF-8.
    std::vector<std::string> asked;
    std::vector<bool> answers;
    // The callback captures this, so it appends to and consumes this object's vectors. The object
    // must outlive every operation given the callback.
    ConfirmQuestion ask() {
        return [this](const std::string& question) {
            asked.push_back(cp1250_to_utf8(question));
            // Once the script runs out the answer is No, so a test that sets no answers declines
            // every question.
            if (answers.empty())
                return false;
            // Answers are consumed from the front, one per question, in the order the operations
            // ask them.
            const bool yes = answers.front();
            answers.erase(answers.begin());
            return yes;
        };
    }
};

// Runs the operation and returns its PlayerRefused message in UTF-8. It returns "<not refused>" if
// nothing was thrown, so EXPECT_EQ shows a missing refusal as a readable mismatch. Other
// exceptions pass through.
std::string refusal_of(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const PlayerRefused& refused) {
        return cp1250_to_utf8(refused.what());
    }
    return "<not refused>";
}

class PlayerDatabaseTest : public ::testing::Test {
  protected:
    PlayerDatabaseTest() {
        // The files are written in the constructor body, after every member including db has been
        // built. Loading happens only in the open calls each test makes.
        dir.write("Zawodnicy.stt", register_data("screen_Zawodnicy.stt"));
        dir.write("Daty.stt", register_data("screen_Daty.stt"));
        dir.write("baza.stt", register_data("screen_baza.stt"));
    }
    Register& reg() { return state.register_list; }
    // Index in db's display order of the first player with this surname, or -1. Tests use -1 as
    // "no player selected".
    int line_of(const std::string& surname) const {
        for (int i = 0; i < db.count(); ++i) {
            if (db.player_at(i)->surname == pl(surname))
                return i;
        }
        return -1;
    }

    // Declaration order matters: dir, state and clock are built before db, whose initializer
    // refers to them.
    test::TempDir dir;
    AppState state;
    FixedClock clock{test_now()};
    PlayerDatabase db{state, dir.path(), clock};
    Questions questions;
};

TEST_F(PlayerDatabaseTest, OpenFromMenuLoadsAndSorts) {
    // Set to a non-zero caller first, to show that opening from the menu resets it to 0.
    state.players_caller = 2;
    const RegisterLoad load = db.open_from_menu();
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(state.players_caller, 0);
    EXPECT_EQ(names(reg()), (std::vector<std::string>{"Jan Kowalski", "Adam Nowak", "Ewa Żak"}));
    EXPECT_EQ(db.count(), 3);
    const std::vector<std::string> lines = db.lines();
    // Jan has 12 games, Adam 3 (below RANK_START 10): shown as 100.00.
    EXPECT_EQ(lines[0], pl("Kowalski Jan              Kraków          101.25"));
    EXPECT_EQ(lines[1], pl("Nowak Adam                Poznań          100.00"));
    // With three players, index 3 is one past the end; both out-of-range indexes give nullptr
    // rather than throwing.
    EXPECT_EQ(db.player_at(3), nullptr);
    EXPECT_EQ(db.player_at(-1), nullptr);
}

// Fields are checked in the order first name, surname, town, and the first empty one decides the
// message. No refused add changes the count.
TEST_F(PlayerDatabaseTest, EmptyEditsAreRefusedInOrder) {
    db.open_from_menu();
    struct Case {
        TypedPlayer player;
        const char* message;
    };
    const Case cases[] = {
        {typed("", "", ""), "Proszę podać imię zawodnika"},
        {typed("", "Kowal", "Kraków"), "Proszę podać imię zawodnika"},
        {typed("Jan", "", ""), "Proszę podać nazwisko zawodnika"},
        {typed("Jan", "Kowal", ""), "Proszę podać miejscowość"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal_of([&] { db.add(c.player); }), c.message);
    }
    EXPECT_EQ(db.count(), 3);
}

// Spaces, tabs and vertical tabs become underscores, so each field is one token. The 35-letter
// surname is cut to its first 29 letters. A new player starts at rank 100 with no games.
TEST_F(PlayerDatabaseTest, TypedNamesAreEnteredAsOneToken) {
    db.open_from_menu();
    const player_& added =
        db.add(typed("Anna Maria", "Abcdefghijklmnopqrstuvwxyzabcdefghi", "Nowa\tWieś\vDolna"));
    EXPECT_EQ(added.first_name, "Anna_Maria");
    EXPECT_EQ(added.surname, "Abcdefghijklmnopqrstuvwxyzabc");
    EXPECT_EQ(added.town, pl("Nowa_Wieś_Dolna"));
    EXPECT_FLOAT_EQ(added.rank, 100.0f);
    EXPECT_EQ(added.games, 0);
    EXPECT_EQ(added.stored_games, 0);
    // The returned reference is the register's own player, which sorts first by surname.
    EXPECT_EQ(db.player_at(0), &added);            // sorted in
    EXPECT_TRUE(db.added_during_visit().empty());  // tracked only for tournament screens
}

// Without a question callback, a namesake from another town is added without asking. It lands
// after the existing Jan Kowalski.
TEST_F(PlayerDatabaseTest, SameNameTwiceIsAccepted) {
    db.open_from_menu();
    db.add(typed("Jan", "Kowalski", "Gdańsk"));
    EXPECT_EQ(names(reg())[0], "Jan Kowalski");
    EXPECT_EQ(names(reg())[1], "Jan Kowalski");
    EXPECT_EQ(reg().players[1]->town, pl("Gdańsk"));  // after the earlier one
}

// A namesake in the same town is added only when the director says so; a
// namesake elsewhere is no question. Letter case and blanks do not hide one.
TEST_F(PlayerDatabaseTest, SameNameAndTownAsksFirst) {
    db.open_from_menu();
    const std::string question =
        "W rejestrze jest już zawodnik Jan Kowalski (Kraków). Dodać "
        "drugiego zawodnika o tym samym imieniu, nazwisku i miejscowości?";
    const struct {
        TypedPlayer typed;
        bool answer;
        bool asked;
        int count_after;
    } cases[] = {
        {typed("Jan", "Kowalski", "Kraków"), false, true, 3},
        {typed("jan", "KOWALSKI", "kraków"), false, true, 3},
        {typed("Jan", "Kowalski", "Gdańsk"), false, false, 4},
        {typed("Jan", "Kowalski", "Kraków"), true, true, 5},
    };
    // Case by case: an exact match and a case-only variant are asked and declined, leaving 3.
    // Gdańsk is not asked and gives 4. A Yes adds the namesake for 5.
    for (const auto& c : cases) {
        questions.asked.clear();
        questions.answers = {c.answer};
        // With a callback, add returns a pointer, nullptr when the director declines; without one
        // it returns a reference.
        const player_* added = db.add(c.typed, questions.ask());
        ASSERT_EQ(questions.asked.size(), c.asked ? 1u : 0u) << c.typed.town;
        if (c.asked) {
            EXPECT_EQ(questions.asked[0], question);
        }
        EXPECT_EQ(added != nullptr, !c.asked || c.answer);
        EXPECT_EQ(db.count(), c.count_after);
    }
    EXPECT_TRUE(db.has_unsaved_changes());
    // An empty edit is refused before anything is asked.
    questions.asked.clear();
    // The empty surname is refused before the same-town check could ask anything.
    EXPECT_EQ(refusal_of([&] { db.add(typed("Jan", "", "Kraków"), questions.ask()); }),
              "Proszę podać nazwisko zawodnika");
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(PlayerDatabaseTest, ModifyAsksAndKeepsTheFirstOldName) {
    db.open_from_menu();
    // Index -1 is refused before any question is asked.
    EXPECT_EQ(refusal_of([&] { db.modify(-1, typed("A", "B", "C"), questions.ask()); }),
              "Proszę wybrać zawodnika.");
    EXPECT_TRUE(questions.asked.empty());

    // No: nothing changes.
    EXPECT_FALSE(db.modify(line_of("Kowalski"), typed("Jan", "Kowal", "Kraków"), questions.ask()));
    EXPECT_EQ(questions.asked.back(),
              "Na pewno chcesz zmienić dane wybranego zawodnika (Jan Kowalski)?");
    EXPECT_FALSE(reg().players[0]->name_changed);

    // Yes with an empty edit: refused after the question, nothing changes.
    questions.answers = {true};
    // Here the question comes first and the empty field is refused only after the Yes, still
    // leaving the player unchanged.
    EXPECT_EQ(refusal_of([&] {
                  db.modify(line_of("Kowalski"), typed("Jan", "", "Kraków"), questions.ask());
              }),
              "Proszę podać nazwisko zawodnika");
    EXPECT_EQ(reg().players[0]->surname, "Kowalski");
    EXPECT_FALSE(reg().players[0]->name_changed);

    // One Yes for each of the two modifies.
    questions.answers = {true, true};
    ASSERT_TRUE(db.modify(line_of("Kowalski"), typed("Jan", "Zet", "Kraków"), questions.ask()));
    ASSERT_TRUE(db.modify(line_of("Zet"), typed("Janusz", "Zet", "Opole"), questions.ask()));
    const player_& jan = *db.player_at(line_of("Zet"));
    // After Jan Kowalski becomes Jan Zet and then Janusz Zet, the old name is still the first one,
    // Kowalski. The intermediate Zet is not kept.
    EXPECT_EQ(jan.old_first_name, "Jan");
    EXPECT_EQ(jan.old_surname, "Kowalski");
    EXPECT_TRUE(jan.name_changed);
    EXPECT_EQ(jan.town, "Opole");
    EXPECT_EQ(jan.games, 12);  // rating, scalps and dates stay
    EXPECT_FLOAT_EQ(jan.rank, 101.25f);
    // The register is re-sorted by surname after the rename, so Zet falls between Nowak and Żak.
    EXPECT_EQ(names(reg()), (std::vector<std::string>{"Adam Nowak", "Janusz Zet", "Ewa Żak"}));
}

TEST_F(PlayerDatabaseTest, DeleteAsksAndRemoves) {
    db.open_from_menu();
    EXPECT_EQ(refusal_of([&] { db.remove(-1, questions.ask()); }),
              "Proszę wybrać zawodnika do usunięcia.");
    // With no scripted answer the question is declined, remove returns false and the count stays
    // 3.
    EXPECT_FALSE(db.remove(line_of("Nowak"), questions.ask()));
    EXPECT_EQ(questions.asked.back(), "Na pewno usunąć wybranego zawodnika (Adam Nowak)?");
    EXPECT_EQ(db.count(), 3);
    questions.answers = {true};
    EXPECT_TRUE(db.remove(line_of("Nowak"), questions.ask()));
    EXPECT_EQ(names(reg()), (std::vector<std::string>{"Jan Kowalski", "Ewa Żak"}));
}

TEST_F(PlayerDatabaseTest, DeletingTheOnlyPlayerLeavesAnEmptyRegister) {
    // A one-player register with no Daty.stt, to check that deleting down to zero and adding again
    // works.
    dir.write("Zawodnicy.stt", "Jan Kowal Opole 100.00 0\n\n");
    std::filesystem::remove(dir / "Daty.stt");
    db.open_from_menu();
    questions.answers = {true};
    db.remove(0, questions.ask());
    EXPECT_EQ(db.count(), 0);
    db.add(typed("Ewa", "Nowak", "Opole"));
    EXPECT_EQ(names(reg()), (std::vector<std::string>{"Ewa Nowak"}));
}

TEST_F(PlayerDatabaseTest, TournamentScreensMayOnlyAdd) {
    // Both tournament callers are recorded in players_caller. Modify and remove are refused
    // outright, before any question.
    for (int caller : {kCallerChangeOfField, kCallerNewTournament}) {
        db.open_from_tournament(caller);
        EXPECT_EQ(state.players_caller, caller);
        EXPECT_EQ(refusal_of([&] { db.modify(0, typed("A", "B", "C"), questions.ask()); }),
                  "Nie wolno modyfikować danych zawodników w trakcie trwania turnieju.");
        EXPECT_EQ(refusal_of([&] { db.remove(0, questions.ask()); }),
                  "Nie wolno usuwać zawodników w trakcie trwania turnieju.");
        EXPECT_TRUE(questions.asked.empty());
    }
}

TEST_F(PlayerDatabaseTest, OkFromMenuWritesFilesRenamesInArchiveAndDiscards) {
    db.open_from_menu();
    // Three Yes answers for the two modifies and the remove; the add without a callback asks
    // nothing.
    questions.answers = {true, true, true};
    db.modify(line_of("Kowalski"), typed("Jan", "Kowalczyk", "Kraków"), questions.ask());
    db.modify(line_of("Kowalczyk"), typed("Janusz", "Kowalczyk", "Kraków"), questions.ask());
    db.remove(line_of("Nowak"), questions.ask());
    db.add(typed("Aaron", "Abacki", "Opole"));

    // A successful menu OK writes the files, updates the archive and clears the in-memory
    // register.
    const ConfirmOutcome outcome = db.confirm();
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_TRUE(reg().players.empty());

    // Zawodnicy.stt in register order; Daty.stt keeps its old records in file
    // order (Jan's twelve entries now under his newest name), drops Adam and
    // adds Aaron at the end.
    EXPECT_SAME_TEXT(pl("Aaron Abacki Opole 100.00 0\n\n"
                        "Janusz Kowalczyk Kraków 101.25 12\n"
                        "100 110 120 90 80 100 100 105 95 100 130 80 \n"
                        "Ewa Żak Łódź 100.00 0\n\n"),
                     dir.read("Zawodnicy.stt"));
    EXPECT_SAME_TEXT(pl("Janusz Kowalczyk Kraków 101.25 12\n"
                        "100 2026-01-10\n110 2026-01-10\n120 2026-02-10\n90 2026-02-10\n"
                        "80 2026-03-10\n100 2026-03-10\n100 2026-04-10\n105 2026-04-10\n"
                        "95 2026-05-10\n100 2026-05-10\n130 2026-06-10\n80 2026-06-10\n\n"
                        "Ewa Żak Łódź 100.00 0\n\n"
                        "Aaron Abacki Opole 100.00 0\n\n"),
                     dir.read("Daty.stt"));
    // Jan Kowalski's lines follow him; Jan Kowalskiewicz's stay.
    EXPECT_SAME_TEXT(pl("Turniej_Grudniowy\n2026-12-01\nJanusz Kowalczyk\nKraków\n"
                        "Jan Kowalskiewicz\nEwa Żak\n"),
                     dir.read("baza.stt"));
}

// A change of town alone still sets name_changed. The archive's name lines are equal before and
// after, so baza.stt comes out byte for byte as it was, while Daty.stt carries the new town.
TEST_F(PlayerDatabaseTest, TownOnlyChangeStillRewritesTheArchiveLine) {
    db.open_from_menu();
    questions.answers = {true};
    db.modify(line_of("Kowalski"), typed("Jan", "Kowalski", "Gdańsk"), questions.ask());
    EXPECT_TRUE(db.player_at(line_of("Kowalski"))->name_changed);
    EXPECT_TRUE(db.confirm().closed);
    EXPECT_EQ(dir.read("baza.stt"), register_data("screen_baza.stt"));
    EXPECT_NE(dir.read("Daty.stt").find(pl("Jan Kowalski Gdańsk 101.25 12\n")), std::string::npos);
}

TEST_F(PlayerDatabaseTest, CancelFromMenuWritesNothing) {
    db.open_from_menu();
    questions.answers = {true};
    db.remove(0, questions.ask());
    db.add(typed("Aaron", "Abacki", "Opole"));
    // Cancel from the menu clears the register and writes none of the files.
    db.cancel();
    EXPECT_TRUE(reg().players.empty());
    EXPECT_EQ(dir.read("Zawodnicy.stt"), register_data("screen_Zawodnicy.stt"));
    EXPECT_EQ(dir.read("Daty.stt"), register_data("screen_Daty.stt"));
}

TEST_F(PlayerDatabaseTest, CancelFromTournamentTakesOutExactlyTheVisitsPlayers) {
    Settings settings;
    // The register is loaded beforehand, as a tournament screen finds it. Open from the tournament
    // then works on it as loaded.
    load_register(dir.path(), settings, clock, reg());
    db.open_from_tournament(kCallerNewTournament);
    std::vector<const player_*> before;
    for (const auto& player : reg().players)
        before.push_back(player.get());

    db.add(typed("Aaron", "Abacki", "Opole"));
    db.add(typed("Zenon", "Żmuda", "Opole"));
    db.add(typed("Jan", "Kowalski", "Opole"));
    EXPECT_EQ(db.count(), 6);
    EXPECT_EQ(db.added_during_visit().size(), 3u);
    db.cancel();
    std::vector<const player_*> after;
    for (const auto& player : reg().players)
        after.push_back(player.get());
    // Pointers, not names, are compared. Cancel removes exactly the three added objects, and the
    // added "Jan Kowalski" namesake must not take out the original.
    EXPECT_EQ(after, before);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), register_data("screen_Zawodnicy.stt"));
}

TEST_F(PlayerDatabaseTest, OkFromTournamentAppendsTheVisitsPlayersInRegisterOrder) {
    Settings settings;
    load_register(dir.path(), settings, clock, reg());
    db.open_from_tournament(kCallerNewTournament);
    db.add(typed("Zenon", "Żmuda", "Opole"));
    // Added in the order Żmuda, Abacki, but appended in register order: Abacki before Żmuda.
    db.add(typed("Aaron", "Abacki", "Opole"));
    const ConfirmOutcome outcome = db.confirm();
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.problem, "");
    // The three loaded players plus the two added.
    EXPECT_EQ(db.count(), 5);  // the register stays loaded
    EXPECT_EQ(names(reg())[0], "Aaron Abacki");
    EXPECT_TRUE(db.added_during_visit().empty());
    const std::string tail = pl("Aaron Abacki Opole 100.00 0\n\nZenon Żmuda Opole 100.00 0\n\n");
    EXPECT_SAME_TEXT(register_data("screen_Zawodnicy.stt") + tail, dir.read("Zawodnicy.stt"));
    EXPECT_SAME_TEXT(register_data("screen_Daty.stt") + tail, dir.read("Daty.stt"));

    // A second visit appends only its own player.
    db.open_from_tournament(kCallerChangeOfField);
    // The second visit starts with an empty added_during_visit, so only Ewa Abacka is appended
    // after the earlier tail.
    db.add(typed("Ewa", "Abacka", "Opole"));
    EXPECT_TRUE(db.confirm().closed);
    EXPECT_SAME_TEXT(register_data("screen_Daty.stt") + tail + "Ewa Abacka Opole 100.00 0\n\n",
                     dir.read("Daty.stt"));
}

TEST_F(PlayerDatabaseTest, PartialRegisterRefusesOkAndKeepsTheFiles) {
    // The "x" in the rank field makes the load partial. The three good players are still loaded.
    const std::string broken = register_data("screen_Zawodnicy.stt") + "Jan Nowy Opole x 0\n\n";
    dir.write("Zawodnicy.stt", broken);
    const RegisterLoad load = db.open_from_menu();
    EXPECT_TRUE(reg().partial);
    EXPECT_NE(cp1250_to_utf8(partial_register_notice(reg())).find("Zawodnicy.stt"),
              std::string::npos);
    EXPECT_EQ(db.count(), 3);
    db.add(typed("Aaron", "Abacki", "Opole"));
    ConfirmOutcome outcome = db.confirm();
    EXPECT_FALSE(outcome.closed);
    // A partial register refuses OK, with a problem text containing "naprawić". The edits stay on
    // screen, hence 4.
    EXPECT_NE(cp1250_to_utf8(outcome.problem).find("naprawić"), std::string::npos);
    EXPECT_EQ(db.count(), 4);  // still on the screen with the edits

    // From a tournament screen the visit's players are not appended either.
    db.open_from_tournament(kCallerNewTournament);
    db.add(typed("Ewa", "Abacka", "Opole"));
    outcome = db.confirm();
    EXPECT_FALSE(outcome.closed);
    EXPECT_NE(cp1250_to_utf8(outcome.problem).find("naprawić"), std::string::npos);
    db.cancel();
    // Cancelling the tournament visit takes out Ewa Abacka and leaves the menu's four players.
    // Both files still hold their original bytes.
    EXPECT_EQ(db.count(), 4);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), broken);
    EXPECT_EQ(dir.read("Daty.stt"), register_data("screen_Daty.stt"));
}

TEST_F(PlayerDatabaseTest, FailedWriteKeepsTheScreenAndRetryIsSafe) {
    db.open_from_menu();
    questions.answers = {true};
    db.modify(line_of("Kowalski"), typed("Jan", "Kowalczyk", "Kraków"), questions.ask());
    // A folder named Zawodnicy.tmp makes writing Zawodnicy.stt fail.
    std::filesystem::create_directory(dir / "Zawodnicy.tmp");

    ConfirmOutcome outcome = db.confirm();
    EXPECT_FALSE(outcome.closed);
    // The problem names Zawodnicy.stt, and the screen stays open with its edits.
    EXPECT_NE(cp1250_to_utf8(outcome.problem).find("Zawodnicy.stt"), std::string::npos);
    EXPECT_EQ(dir.read("Zawodnicy.stt"), register_data("screen_Zawodnicy.stt"));
    EXPECT_EQ(db.count(), 3);
    // The register files and the archive change together: none knows the new
    // name yet, so the old one is still looked for at the retry.
    EXPECT_TRUE(db.player_at(line_of("Kowalczyk"))->name_changed);
    EXPECT_EQ(dir.read("Daty.stt"), register_data("screen_Daty.stt"));
    EXPECT_EQ(dir.read("baza.stt").find("Jan Kowalczyk\n"), std::string::npos);

    std::filesystem::remove(dir / "Zawodnicy.tmp");
    outcome = db.confirm();
    EXPECT_TRUE(outcome.closed);
    const std::string daty = dir.read("Daty.stt");
    // rfind at position 0 checks that Daty.stt begins with Jan's renamed record.
    EXPECT_EQ(daty.rfind(pl("Jan Kowalczyk Kraków 101.25 12\n"), 0), 0u) << daty;
    EXPECT_NE(dir.read("Zawodnicy.stt").find("Kowalczyk"), std::string::npos);
    EXPECT_NE(dir.read("baza.stt").find("Jan Kowalczyk\n"), std::string::npos);
}

}  // namespace
}  // namespace selvano
