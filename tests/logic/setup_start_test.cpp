/*
 * Tests starting a tournament and the setup steps around it. start_tournament writes the tidied
 * name back through its string argument and checks the name and the field. It then seeds the
 * field, numbers participants from 1, clears their scores and the round state, stores the clock's
 * date and creates the tournament folder in the working directory. The tests check that a refused
 * start leaves the tournament unnamed. Name rules are also tested directly through
 * check_tournament_name and tidy_tournament_name. open_setup and cancel_setup are tested for how
 * they load and discard the register and the current tournament.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/cp1250.h"
#include "core/dates.h"
#include "setup/field.h"
#include "setup/setup_refusal.h"
#include "setup/start.h"
#include "setup/tournament_name.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

class StartTest : public testing::Test {
  protected:
    // The clock stands half a day past the start of its date, and the stored tournament date is
    // expected to drop that fraction.
    StartTest() : clock(date_from_ymd(2026, 12, 15) + 0.5) {
        state.current_tournament = std::make_unique<tournament_>();
        // Joining order A, B, C; seeding order C (ranked, 170), A (ranked, 150), B (waiting room).
        add("Adam", "Abacki", 150.0f, 30);
        add("Bogdan", "Babacki", 190.0f, 5);
        add("Cezary", "Cabacki", 170.0f, 20);
    }

    // Texts are stored as given here, and every player gets the same town, since these tests do
    // not compare towns.
    void add(const char* first, const char* surname, float rating, int games) {
        auto player = std::make_unique<player_>();
        player->first_name = first;
        player->surname = surname;
        player->town = "Opole";
        player->rank = rating;
        player->games = games;
        state.register_list.players.push_back(std::move(player));
    }

    void field_of(int size) {
        for (int line = 0; line < size; ++line)
            add_to_field(state, line);
    }

    // The refusal's text in UTF-8, empty when the start went through.
    std::string start(std::string& name) {
        // The name is passed by reference because start_tournament writes the tidied name back,
        // even when it then refuses.
        try {
            start_tournament(state, dir.path(), clock, name);
        } catch (const SetupRefusal& refusal) {
            return cp1250_to_utf8(refusal.what());
        }
        return "";
    }

    tournament_& tournament() { return *state.current_tournament; }

    // The working directory for the tournament folder. Tests check that it is empty to prove that
    // no folder was created.
    test::TempDir dir;
    FixedClock clock;
    AppState state;
};

// Scores and the round state are set to nonzero values first, so the test proves the start clears
// them. The blank in the name becomes an underscore in both the caller's string and the
// tournament, and the new folder is created empty.
TEST_F(StartTest, SeedsNumbersAndResetsTheField) {
    field_of(3);
    for (auto& participant : tournament().participants) {
        participant->games = 4;
        participant->big_points = 6;
        participant->small_points = 300;
        participant->first_seats = 2;
        participant->eq_big = 1;
        participant->eq_small = 5;
    }
    state.round_open = true;
    state.score_array = {1, 2};
    std::string name = "Mistrzostwa Klubu 2008";
    EXPECT_EQ(start(name), "");
    EXPECT_EQ(name, "Mistrzostwa_Klubu_2008");
    EXPECT_EQ(tournament().name, "Mistrzostwa_Klubu_2008");
    EXPECT_EQ(format_date(tournament().date), "2026-12-15");
    EXPECT_EQ(tournament().date, date_from_ymd(2026, 12, 15));
    EXPECT_EQ(tournament().rounds_played, 0);
    EXPECT_FALSE(state.round_open);
    EXPECT_TRUE(state.score_array.empty());

    // The 170 and 150 ratings are ranked and the 5-game player waits, so numbers 1 to 3 follow
    // that seeded order.
    const char* expected[] = {"Cezary", "Adam", "Bogdan"};
    ASSERT_EQ(tournament().count(), 3);
    for (int i = 0; i < 3; ++i) {
        const participant_& participant = *tournament().participants[static_cast<size_t>(i)];
        EXPECT_EQ(participant.player->first_name, expected[i]);
        EXPECT_EQ(participant.number, i + 1);
        EXPECT_EQ(participant.games, 0);
        EXPECT_EQ(participant.big_points, 0);
        EXPECT_EQ(participant.small_points, 0);
        EXPECT_EQ(participant.first_seats, 0);
        EXPECT_EQ(participant.eq_big, 0);
        EXPECT_EQ(participant.eq_small, 0);
    }
    EXPECT_TRUE(fs::is_directory(dir / "Mistrzostwa_Klubu_2008"));
    EXPECT_TRUE(fs::is_empty(dir / "Mistrzostwa_Klubu_2008"));
}

// Numbers come from the seeded position, not the joining position.
TEST_F(StartTest, ParticipantAddedFirstButSeededThirdGetsNumberThree) {
    add_to_field(state, 1);  // Bogdan: waiting room
    add_to_field(state, 0);
    add_to_field(state, 2);
    std::string name = "Liga";
    ASSERT_EQ(start(name), "");
    EXPECT_EQ(tournament().participants[2]->player->first_name, "Bogdan");
    EXPECT_EQ(tournament().participants[2]->number, 3);
}

// An empty name is refused before numbering, so the first participant keeps number 0.
TEST_F(StartTest, EmptyNameIsRefusedAndNothingStarts) {
    field_of(2);
    std::string name;
    EXPECT_EQ(start(name), "Proszę podać nazwę turnieju");
    EXPECT_EQ(tournament().participants[0]->number, 0);
    EXPECT_TRUE(tournament().name.empty());
}

// Tidying happens before the field-size check, so the caller already sees underscores even though
// the start is refused and no folder appears.
TEST_F(StartTest, TooSmallFieldIsRefusedButTheNameKeepsItsUnderscores) {
    field_of(1);
    std::string name = "Turniej Jesienny";
    EXPECT_EQ(start(name), "W turnieju musi brać udział przynajmniej dwóch zawodników");
    EXPECT_EQ(name, "Turniej_Jesienny");
    EXPECT_TRUE(tournament().name.empty());
    EXPECT_FALSE(fs::exists(dir / "Turniej_Jesienny"));
}

// The tab becomes an underscore, and the 251-character result is cut to its first 199: 150 a's,
// the underscore and 48 b's.
TEST_F(StartTest, NameIsCutTo199Characters) {
    field_of(2);
    std::string name = std::string(150, 'a') + "\t" + std::string(100, 'b');
    ASSERT_EQ(start(name), "");
    EXPECT_EQ(name.size(), 199u);
    EXPECT_EQ(name, std::string(150, 'a') + "_" + std::string(48, 'b'));
    EXPECT_EQ(tournament().name, name);
}

// Names that could leave the working directory or cannot be one folder name
// are refused at the start: nothing starts and nothing is created.
struct RefusedName {
    std::string name;  // code page 1250, as typed
    const char* message;
};

// Combines the fixture with parameters, so every refused name runs against a two-player field.
class RefusedNames : public StartTest, public testing::WithParamInterface<RefusedName> {};

// The working directory must stay empty, so not even a partly made folder may be left.
TEST_P(RefusedNames, NothingStartsAndNothingIsCreated) {
    field_of(2);
    std::string name = GetParam().name;
    EXPECT_EQ(start(name), GetParam().message) << cp1250_to_utf8(GetParam().name);
    EXPECT_TRUE(tournament().name.empty());
    EXPECT_EQ(tournament().participants[0]->number, 0);
    EXPECT_EQ(tournament().participants[0]->player->first_name, "Adam");  // not seeded
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Expected refusal texts in UTF-8, shared by the table below.
const char* const kSlash = "Nazwa turnieju nie może zawierać znaków „/” ani „\\”.";
const char* const kControl = "Nazwa turnieju nie może zawierać znaków sterujących.";
const char* const kLeading = "Nazwa turnieju nie może zaczynać się od kropki ani od łącznika.";
const char* const kTooLong =
    "Nazwa turnieju jest za długa, by nazwać nią folder i pliki turnieju - proszę ją skrócić.";

// The cases cover both kinds of path separator, names starting with a dot or hyphen (including the
// dot-only names), control bytes (including an embedded zero byte), names too long once stored as
// UTF-8, and the names of the program's own files. The 240-byte case is one byte over the largest
// accepted name.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedNames,
    testing::Values(
        RefusedName{"../Liga", kSlash}, RefusedName{"Liga/2026", kSlash},
        RefusedName{"/tmp/Liga", kSlash}, RefusedName{"..\\Liga", kSlash},
        RefusedName{"Liga\\2026", kSlash}, RefusedName{".", kLeading}, RefusedName{"..", kLeading},
        RefusedName{".Liga", kLeading}, RefusedName{"-rf", kLeading},
        RefusedName{"- Liga", kLeading}, RefusedName{std::string("Li\0ga", 5), kControl},
        RefusedName{"Liga\x1b[31m", kControl}, RefusedName{"Liga\x7f", kControl},
        RefusedName{"Liga\x01", kControl},
        // 199 Polish letters take 398 bytes on disk.
        RefusedName{std::string(199, '\xB9'), kTooLong},
        RefusedName{std::string(120, 'a') + std::string(60, '\x84'), kTooLong},
        RefusedName{std::string(120, '\xB9'), kTooLong},  // 240 bytes on disk
        RefusedName{"baza.stt", "Nazwa turnieju nie może być nazwą pliku programu (baza.stt)."},
        RefusedName{"Ranking.txt",
                    "Nazwa turnieju nie może być nazwą pliku programu (Ranking.txt)."},
        RefusedName{"Daty.tmp", "Nazwa turnieju nie może być nazwą pliku programu (Daty.tmp)."},
        // A folder in the journal's place would stop every save of several files.
        RefusedName{"Zapis.jrn", "Nazwa turnieju nie może być nazwą pliku programu (Zapis.jrn)."}),
    [](const testing::TestParamInfo<RefusedName>& param) {
        return "name" + std::to_string(param.index);
    });

// Inner dots, and a hyphen after the first character, are allowed. The last two entries sit
// exactly at the character limit and at the limit of bytes on disk.
TEST(TournamentName, AcceptedNames) {
    const std::string accepted[] = {
        "Liga",
        "Mistrzostwa_Klubu_2008",
        pl("Puchar_Łodzi_ĄĘŚŻŹ"),
        "Liga.2026",
        "Liga-2026",
        "Liga..2026",  // a trailing dot is refused (Windows drops it), inner ones are not
        "a..b",
        std::string(199, 'x'),           // 199 bytes on disk
        std::string(119, '\xB9') + "a",  // 239 bytes on disk: the most a name may take
    };
    for (const std::string& name : accepted) {
        EXPECT_NO_THROW(check_tournament_name(name)) << cp1250_to_utf8(name);
    }
}

// Tidying swaps each space, tab, newline and carriage return for an underscore and cuts the result
// to 199 characters. It does not trim, and an empty name stays empty.
TEST(TournamentName, TidyReplacesBlanksAndCuts) {
    EXPECT_EQ(tidy_tournament_name(" a\tb\nc\rd "), "_a_b_c_d_");
    EXPECT_EQ(tidy_tournament_name(std::string(300, 'z')).size(), 199u);
    EXPECT_EQ(tidy_tournament_name(""), "");
}

// The folder and the state file inside it both take the tournament name converted to UTF-8, and
// the state file adds .stt.
TEST(TournamentName, FolderAndStateFileOnDiskAreUtf8) {
    const fs::path folder = tournament_folder("/data", pl("Puchar_Łodzi"));
    EXPECT_EQ(folder, test::utf8_path("/data/Puchar_Łodzi"));
    EXPECT_EQ(tournament_state_file("/data", pl("Puchar_Łodzi")),
              test::utf8_path("/data/Puchar_Łodzi/Puchar_Łodzi.stt"));
}

// A folder that already holds the name's state file counts as a saved tournament. The start is
// refused and the file is left untouched.
TEST_F(StartTest, SavedTournamentOfTheSameNameIsNotReplaced) {
    fs::create_directory(dir / "Liga");
    dir.write("Liga/Liga.stt", "saved");
    field_of(2);
    std::string name = "Liga";
    EXPECT_EQ(start(name),
              "Turniej o nazwie Liga już istnieje w katalogu roboczym - proszę podać inną nazwę.");
    EXPECT_TRUE(tournament().name.empty());
    EXPECT_EQ(dir.read("Liga/Liga.stt"), "saved");
}

// A folder without the state file is reused, and the files already in it are kept.
TEST_F(StartTest, FolderWithoutAStateFileIsReused) {
    fs::create_directory(dir / "Liga");
    dir.write("Liga/Liga1R.txt", "pairing of an abandoned round");
    field_of(2);
    std::string name = "Liga";
    EXPECT_EQ(start(name), "");
    EXPECT_EQ(tournament().name, "Liga");
    EXPECT_TRUE(dir.exists("Liga/Liga1R.txt"));
}

// A plain file in the folder's place makes folder creation fail. Only the fixed start of the
// message is compared, and the file keeps its content.
TEST_F(StartTest, FileInThePlaceOfTheFolderIsRefused) {
    dir.write("Liga", "not a folder");
    field_of(2);
    std::string name = "Liga";
    const std::string refusal = start(name);
    EXPECT_EQ(refusal.rfind("Nie można utworzyć folderu turnieju Liga (", 0), 0u) << refusal;
    EXPECT_TRUE(tournament().name.empty());
    EXPECT_EQ(dir.read("Liga"), "not a folder");
}

// Copies a hand-written file of tests/data/setup into the data folder.
void copy_setup_data(const test::TempDir& dir, const std::string& source,
                     const std::string& target) {
    // SELVANO_TEST_DATA gives the source data folder. copy_file with default options throws if the
    // target already exists.
    fs::copy_file(fs::path(SELVANO_TEST_DATA) / "setup" / source, dir / target);
}

// open_setup replaces the previous tournament with a fresh, unnamed one dated by the clock. It
// resets players_caller and the open round, reads RANK_START 5 from the settings file and leaves
// the register sorted by surname.
TEST(OpenSetup, FreshTournamentSortedRegisterAndSettingsFromTheFile) {
    test::TempDir dir;
    copy_setup_data(dir, "Zawodnicy.stt", "Zawodnicy.stt");
    copy_setup_data(dir, "Config.stt", "Config.stt");
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.75);
    AppState state;
    state.current_tournament = std::make_unique<tournament_>();
    state.current_tournament->name = "Stary";
    state.players_caller = 1;
    state.round_open = true;

    const RegisterLoad load = open_setup(state, dir.path(), clock);
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(state.settings.RANK_START, 5);
    ASSERT_NE(state.current_tournament, nullptr);
    EXPECT_EQ(state.current_tournament->name, "");
    EXPECT_EQ(state.current_tournament->date, date_from_ymd(2026, 12, 15));
    EXPECT_EQ(state.current_tournament->count(), 0);
    EXPECT_EQ(state.current_tournament->rounds_played, 0);
    EXPECT_EQ(state.players_caller, 0);
    EXPECT_FALSE(state.round_open);
    std::string surnames;
    for (const auto& player : state.register_list.players)
        surnames += player->surname + ",";
    EXPECT_EQ(cp1250_to_utf8(surnames), "Ćwik,Kowalska,Nowak,Zieliński,");
}

// Without a register file the load reports not opened and the register stays empty. The default
// RANK_START of 10 remains, and a current tournament is still created.
TEST(OpenSetup, MissingRegisterGivesAnEmptyList) {
    test::TempDir dir;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    AppState state;
    const RegisterLoad load = open_setup(state, dir.path(), clock);
    EXPECT_FALSE(load.opened);
    EXPECT_TRUE(state.register_list.players.empty());
    EXPECT_EQ(state.settings.RANK_START, 10);
    ASSERT_NE(state.current_tournament, nullptr);
}

// A faulty record ends the reading. The player read before it is kept, the list is flagged
// partial, and the load still counts as opened but carries an error text.
TEST(OpenSetup, FaultyRecordKeepsThePlayersBeforeItAndTellsWhy) {
    test::TempDir dir;
    copy_setup_data(dir, "faulty/Zawodnicy.stt", "Zawodnicy.stt");
    FixedClock clock(date_from_ymd(2026, 12, 15));
    AppState state;
    const RegisterLoad load = open_setup(state, dir.path(), clock);
    EXPECT_TRUE(load.opened);
    EXPECT_NE(load.error, "");
    ASSERT_EQ(state.register_list.players.size(), 1u);
    EXPECT_EQ(state.register_list.players[0]->surname, "Nowak");
    EXPECT_TRUE(state.register_list.partial);
}

// Cancelling drops the current tournament, field included, and empties the register.
TEST_F(StartTest, CancelLeavesNothingBehind) {
    field_of(3);
    cancel_setup(state);
    EXPECT_EQ(state.current_tournament, nullptr);
    EXPECT_TRUE(state.register_list.players.empty());
}

}  // namespace
}  // namespace selvano
