// Saving a tournament in its folder and finding it again by the typed name.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "storage/continue_tournament.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// Builds a read context like the state-format tests, with the clock set to a whole day and the
// temp folder as the data folder.
struct FilesSetup {
    Register reg = test::fixture_register();
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    FixedClock clock{date_from_ymd(2026, 12, 15)};
    ReadContext context{reg, dir.path(), prompt, clock};

    // The version-15 fixture saved as tournament `name` in the data folder.
    void place(const std::string& name, const std::string& text) const {
        // This gives the <dir>/<name>/<name>.stt layout that load_tournament looks up.
        fs::create_directory(dir / name);
        dir.write(name + "/" + name + ".stt", text);
    }
};

TEST(TournamentName, OnlyPlainFolderNamesAreSafe) {
    // Dots inside a name, blanks and underscores are all accepted.
    for (const char* name : {"Jesien_2026", "Turniej", "a..b", "Puchar Polski", "x"}) {
        EXPECT_TRUE(is_safe_tournament_name(name)) << name;
    }
    EXPECT_TRUE(is_safe_tournament_name(pl("Łódź_2026")));
    // 239 characters is accepted; the same name at 240 is refused below.
    EXPECT_TRUE(is_safe_tournament_name(std::string(239, 'n')));
    // Refused: an empty name, a leading dot or dash, names ending in .stt or .tmp, current and
    // parent folder, separators of both kinds, control characters, an embedded NUL and names that
    // are too long.
    const std::vector<std::string> unsafe = {"",
                                             ".ukryty",
                                             "-rf",
                                             "Config.stt",
                                             "Daty.tmp",
                                             "Liga\x81",
                                             ".",
                                             "..",
                                             "../Jesien",
                                             "a/b",
                                             "/etc",
                                             "a\\b",
                                             "..\\x",
                                             "a\nb",
                                             "a\tb",
                                             std::string("a\0b", 3),
                                             "a\x7f",
                                             "\x1b[0m",
                                             std::string(240, 'n')};
    for (const std::string& name : unsafe) {
        EXPECT_FALSE(is_safe_tournament_name(name)) << cp1250_to_utf8(name);
    }
}

TEST(LoadTournament, FindsTheStateFileByTheTypedName) {
    FilesSetup s;
    s.place("Jesien", test::storage_fixture("v15.stt"));
    // The loaded tournament takes its name from the typed name, since the state file itself
    // carries none.
    LoadResult result = load_tournament(s.dir.path(), "Jesien", s.context);
    ASSERT_EQ(result.status, LoadStatus::loaded);
    EXPECT_EQ(result.tournament->name, "Jesien");
    EXPECT_EQ(write_state(*result.tournament), test::storage_fixture("v15.stt"));
    // A successful load has no refusal message.
    EXPECT_EQ(load_refusal_message(result.status), "");
}

TEST(LoadTournament, RefusalsAndTheirMessages) {
    FilesSetup s;
    s.place("Jesien", test::storage_fixture("v15.stt"));
    // The typed name is not trimmed and its case is not folded, so a blank on either side or a
    // lowercase first letter finds nothing.
    const struct {
        std::string typed;
        LoadStatus status;
    } cases[] = {
        {"", LoadStatus::no_name},
        {"Jesien ", LoadStatus::not_found},  // typed as is: the extra blank finds nothing
        {" Jesien", LoadStatus::not_found},
        {"jesien", LoadStatus::not_found},
        {"Lato", LoadStatus::not_found},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load_tournament(s.dir.path(), c.typed, s.context).status, c.status) << c.typed;
    }
    EXPECT_EQ(cp1250_to_utf8(load_refusal_message(LoadStatus::no_name)),
              "Proszę podać nazwę turnieju");
    EXPECT_EQ(cp1250_to_utf8(load_refusal_message(LoadStatus::not_found)),
              "Nie ma takiego turnieju");
    // Declining has no message of its own.
    EXPECT_EQ(load_refusal_message(LoadStatus::declined), "");
    // A folder without its state file is no tournament; a folder where the
    // file should be is reported as such.
    fs::create_directory(s.dir / "Pusty");
    // Folder/Folder.stt is itself a directory, so the load must fail with a read error naming the
    // path, not report the tournament as missing.
    fs::create_directories(s.dir / "Folder" / "Folder.stt");
    EXPECT_EQ(load_tournament(s.dir.path(), "Pusty", s.context).status, LoadStatus::not_found);
    try {
        load_tournament(s.dir.path(), "Folder", s.context);
        ADD_FAILURE() << "a folder was read as a state file";
    } catch (const FileReadError& error) {
        const std::string text = cp1250_to_utf8(error.what());
        EXPECT_NE(text.find("Folder/Folder.stt"), std::string::npos) << text;
        EXPECT_NE(text.find("folder"), std::string::npos) << text;
    }
    // None of these loads asks the user anything.
    EXPECT_EQ(s.prompt.questions(), 0);
}

TEST(LoadTournament, NamesLeavingTheWorkingDirectoryFindNothing) {
    // Valid state files wait where <work>/<name>/<name>.stt leads for each unsafe name.
    test::TempDir root;
    // root/work is the data folder; each file below sits where joining the data folder with an
    // unchecked name would lead.
    const fs::path work = root / "work";
    fs::create_directories(work / "a");
    fs::create_directory(root / "evil");
    const std::string text = test::storage_fixture("v15.stt");
    root.write("evil.stt", text);       // "../evil": work/../evil/../evil.stt
    root.write("...stt", text);         // "..": work/../...stt
    root.write("work/..stt", text);     // ".": work/./..stt
    root.write("work/a/...stt", text);  // "a/..": work/a/../a/...stt
    const std::vector<std::string> reachable = {"../evil", "..", ".", "a/.."};
    for (const std::string& name : reachable) {
        // Each path really reaches a file, so a not_found below can only come from the check on
        // the name.
        ASSERT_TRUE(fs::is_regular_file(work / name / (name + ".stt"))) << name;
    }

    Register reg = test::fixture_register();
    test::ScriptedPrompt prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ReadContext context{reg, work, prompt, clock};
    std::vector<std::string> names = reachable;
    // Adds an absolute path, a backslash, a newline, a control byte and a deep climb out of the
    // tree.
    for (const char* name : {"/etc/passwd", "a\\b", "ev\nil", "\x01", "../../../../../../tmp/x"}) {
        names.push_back(name);
    }
    // Every name must give not_found with no tournament.
    for (const std::string& name : names) {
        LoadResult result = load_tournament(work, name, context);
        EXPECT_EQ(result.status, LoadStatus::not_found) << cp1250_to_utf8(name);
        EXPECT_EQ(result.tournament, nullptr);
    }
    EXPECT_EQ(prompt.questions(), 0);
}

TEST(LoadTournament, TypedNameIsCutTo199Characters) {
    FilesSetup s;
    const std::string name(199, 'n');
    s.place(name, test::storage_fixture("v15.stt"));
    // The typed name of 202 characters is cut to its first 199, which matches the placed folder;
    // the tournament takes the cut name.
    LoadResult result = load_tournament(s.dir.path(), name + "XYZ", s.context);
    ASSERT_EQ(result.status, LoadStatus::loaded);
    EXPECT_EQ(result.tournament->name, name);
}

TEST(SaveTournament, ReplacesTheStateFileInTheTournamentFolder) {
    FilesSetup s;
    s.place("Wzor", test::storage_fixture("v15.stt"));
    LoadResult loaded = load_tournament(s.dir.path(), "Wzor", s.context);
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    tournament_& t = *loaded.tournament;
    // Renaming makes the save below write to a folder that does not exist yet.
    t.name = "Jesien";

    save_tournament(s.dir.path(), t);  // the folder is created
    EXPECT_TRUE(test::same_text(test::storage_fixture("v15.stt"), s.dir.read("Jesien/Jesien.stt")));

    t.rounds_played = 3;
    save_tournament(s.dir.path(), t);  // an existing folder is fine; the file is replaced
    // "VERSION 15\n" is 11 characters and "3 4 1 20" is 8 more; the new rounds_played 3 now opens
    // the header line.
    EXPECT_EQ(s.dir.read("Jesien/Jesien.stt").substr(0, 19), "VERSION 15\n3 4 1 20");
    // After the save the work file is gone and the folder holds the state file alone.
    EXPECT_FALSE(s.dir.exists("Jesien/Jesien.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir / "Jesien"), fs::directory_iterator()), 1);
}

TEST(SaveTournament, FailedSaveKeepsThePreviousState) {
    FilesSetup s;
    s.place("Jesien", test::storage_fixture("v15.stt"));
    LoadResult loaded = load_tournament(s.dir.path(), "Jesien", s.context);
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    loaded.tournament->rounds_played = 7;
    // A directory named like the work file blocks it, so the save throws and the old state file
    // must stay byte for byte the fixture.
    fs::create_directory(s.dir / "Jesien" / "Jesien.tmp");  // the work file cannot be made
    EXPECT_THROW(save_tournament(s.dir.path(), *loaded.tournament), FileWriteError);
    EXPECT_EQ(s.dir.read("Jesien/Jesien.stt"), test::storage_fixture("v15.stt"));
}

TEST(SaveTournament, RefusesNamesThatAreNoFolder) {
    FilesSetup s;
    s.place("Wzor", test::storage_fixture("v15.stt"));
    LoadResult loaded = load_tournament(s.dir.path(), "Wzor", s.context);
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    // Each name is refused before anything is created.
    for (const char* name : {"", "..", "../Jesien", "a/b"}) {
        loaded.tournament->name = name;
        EXPECT_THROW(save_tournament(s.dir.path(), *loaded.tournament), FileWriteError) << name;
    }
    // The data folder still holds only Wzor, and "../Jesien" made nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(s.dir.path().parent_path() / "Jesien"));
}

// Register files of the fixture players, in file order (not name order).
void write_register_files(const test::TempDir& dir) {
    // Each entry is followed by an empty line; Anna Nowak is fourth, so she lands at index 3.
    dir.write("Zawodnicy.stt", pl("Marek Mazur Radom 100.00 0\n\n"
                                  "Jan Kowalski Warszawa 150.00 0\n\n"
                                  "Łukasz Zieliński Łódź 120.00 0\n\n"
                                  "Anna Nowak Kraków 140.00 0\n\n"
                                  "Ewa Lis Gdańsk 100.00 0\n\n"));
}

TEST(ContinueTournament, LoadsTheRegisterAfreshAndTheTournament) {
    test::TempDir dir;
    write_register_files(dir);
    fs::create_directory(dir / "Jesien");
    dir.write("Jesien/Jesien.stt", test::storage_fixture("v15.stt"));
    AppState state;
    // Stale state: an old register, an empty tournament, an open round and pairs, so the test can
    // see every part replaced or cleared.
    state.register_list = test::make_register({{"Stary", "Gracz", "Nigdzie"}});
    state.current_tournament = std::make_unique<tournament_>();
    state.round_open = true;
    state.pair_array = {1, 2};
    test::ScriptedPrompt prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));

    ASSERT_EQ(continue_tournament(state, dir.path(), "Jesien", prompt, clock), LoadStatus::loaded);
    ASSERT_NE(state.current_tournament, nullptr);
    const tournament_& t = *state.current_tournament;
    EXPECT_EQ(t.name, "Jesien");
    EXPECT_EQ(t.rounds_played, 2);
    ASSERT_EQ(state.register_list.players.size(), 5u);
    EXPECT_EQ(state.register_list.players[0]->surname, "Mazur");  // file order kept
    // The fixture's first participant links to Anna Nowak at index 3 of the freshly read register,
    // not to the old one.
    EXPECT_EQ(t.participants[0]->player, state.register_list.players[3].get());
    EXPECT_EQ(t.withdrawn[0].participant->player, state.register_list.players[0].get());
    EXPECT_FALSE(state.round_open);
    EXPECT_TRUE(state.pair_array.empty());
    EXPECT_EQ(prompt.questions(), 0);

    // Loading again replaces both the tournament and the register.
    const std::string first_text = write_state(t);
    ASSERT_EQ(continue_tournament(state, dir.path(), "Jesien", prompt, clock), LoadStatus::loaded);
    EXPECT_EQ(write_state(*state.current_tournament), first_text);
    EXPECT_EQ(state.register_list.players.size(), 5u);
    EXPECT_EQ(state.current_tournament->participants[0]->player,
              state.register_list.players[3].get());
}

// The register keeps its file order when a tournament is continued; a name
// held by several players links to the first of them in that order.
TEST(ContinueTournament, DuplicateNamesLinkToTheFirstInTheRegisterFile) {
    test::TempDir dir;
    // Eight entries with repeats: Ewa Lis at 0 and 6, Jan Kowalski at 1 and 3, Anna Nowak at 5 and
    // 7; each link goes to the lower index.
    dir.write("Zawodnicy.stt", pl("Ewa Lis Hel 100.00 0\n\n"
                                  "Jan Kowalski Opole 150.00 0\n\n"
                                  "Marek Mazur Radom 100.00 0\n\n"
                                  "Jan Kowalski Warszawa 150.00 0\n\n"
                                  "Łukasz Zieliński Łódź 120.00 0\n\n"
                                  "Anna Nowak Kraków 140.00 0\n\n"
                                  "Ewa Lis Gdańsk 100.00 0\n\n"
                                  "Anna Nowak Sopot 140.00 0\n\n"));
    fs::create_directory(dir / "Jesien");
    dir.write("Jesien/Jesien.stt", test::storage_fixture("v15.stt"));
    AppState state;
    test::ScriptedPrompt prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ASSERT_EQ(continue_tournament(state, dir.path(), "Jesien", prompt, clock), LoadStatus::loaded);
    const auto& players = state.register_list.players;
    ASSERT_EQ(players.size(), 8u);
    const tournament_& t = *state.current_tournament;
    EXPECT_EQ(t.participants[0]->player, players[5].get());  // Anna Nowak of Kraków
    EXPECT_EQ(t.participants[1]->player, players[1].get());  // Jan Kowalski of Opole
    EXPECT_EQ(t.participants[2]->player, players[4].get());
    EXPECT_EQ(t.participants[3]->player, players[0].get());  // Ewa Lis of Hel
    EXPECT_EQ(t.withdrawn[0].participant->player, players[2].get());
    EXPECT_EQ(prompt.questions(), 0);
}

TEST(ContinueTournament, RefusedOrDamagedFileLeavesTheStateAlone) {
    test::TempDir dir;
    write_register_files(dir);
    fs::create_directory(dir / "Zly");
    // Zly holds a state file that the reader refuses with a format error.
    dir.write("Zly/Zly.stt", "VERSION 15\n1 2 0 2026-11-07\n1 2\n1 2\n");
    AppState state;
    state.register_list = test::make_register({{"Stary", "Gracz", "Nigdzie"}});
    state.current_tournament = std::make_unique<tournament_>();
    tournament_* before = state.current_tournament.get();
    test::ScriptedPrompt prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15));

    EXPECT_EQ(continue_tournament(state, dir.path(), "", prompt, clock), LoadStatus::no_name);
    EXPECT_EQ(continue_tournament(state, dir.path(), "Brak", prompt, clock), LoadStatus::not_found);
    // "../Zly" is refused as a name, so it gives not_found without reading anything.
    EXPECT_EQ(continue_tournament(state, dir.path(), "../Zly", prompt, clock),
              LoadStatus::not_found);
    EXPECT_THROW(continue_tournament(state, dir.path(), "Zly", prompt, clock), FileFormatError);
    // None of the four calls replaced the tournament or the register, including the one that
    // threw.
    EXPECT_EQ(state.current_tournament.get(), before);
    ASSERT_EQ(state.register_list.players.size(), 1u);
    EXPECT_EQ(state.register_list.players[0]->surname, "Gracz");
}

TEST(ContinueTournament, DecliningAPlayerLeavesNoTournamentAndNoRegister) {
    test::TempDir dir;
    // The register holds only Jan Kowalski, so reading the fixture meets a player it cannot link
    // and asks about him; the queued skip answers.
    dir.write("Zawodnicy.stt", "Jan Kowalski Warszawa 150.00 0\n\n");
    fs::create_directory(dir / "Jesien");
    dir.write("Jesien/Jesien.stt", test::storage_fixture("v15.stt"));
    AppState state;
    state.current_tournament = std::make_unique<tournament_>();
    test::ScriptedPrompt prompt;
    prompt.player_answers.push_back(test::skip_tournament());
    FixedClock clock(date_from_ymd(2026, 12, 15));

    EXPECT_EQ(continue_tournament(state, dir.path(), "Jesien", prompt, clock),
              LoadStatus::declined);
    // Unlike the refusals above, declining leaves neither a tournament nor a register.
    EXPECT_EQ(state.current_tournament, nullptr);
    EXPECT_TRUE(state.register_list.players.empty());
    // The first declined player ends the read, so only one question is asked.
    EXPECT_EQ(prompt.player_questions.size(), 1u);
}

TEST(ContinueTournament, SavedAndContinuedTournamentIsTheSame) {
    test::TempDir dir;
    write_register_files(dir);
    fs::create_directory(dir / "Wzor");
    // The version-14 fixture asks for its date once, answered by the queued date.
    dir.write("Wzor/Wzor.stt", test::storage_fixture("v14.stt"));
    AppState state;
    test::ScriptedPrompt prompt;
    prompt.date_answers.push_back(date_from_ymd(2026, 11, 7));
    FixedClock clock(date_from_ymd(2026, 12, 15));
    ASSERT_EQ(continue_tournament(state, dir.path(), "Wzor", prompt, clock), LoadStatus::loaded);
    state.current_tournament->name = "Jesien";
    // The save writes version 15 with that date, so the second load asks nothing; the shared
    // prompt's count stays at one.
    save_tournament(dir.path(), *state.current_tournament);

    AppState fresh;
    ASSERT_EQ(continue_tournament(fresh, dir.path(), "Jesien", prompt, clock), LoadStatus::loaded);
    EXPECT_TRUE(test::same_text(write_state(*state.current_tournament),
                                write_state(*fresh.current_tournament)));
    EXPECT_EQ(prompt.date_questions.size(), 1u);  // version 15 carries its date
}

}  // namespace
}  // namespace selvano
