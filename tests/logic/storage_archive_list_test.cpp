// The archive screen's list: date order by insertion, list lines, deleting and
// re-dating, opening baza.stt, and taking tournament folders from the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "register/register_files.h"
#include "storage/archive_folders.h"
#include "storage/archive_list.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// The day the fixed clock stands on in these tests. It is computed in a function rather than held
// as a global constant.
double today() {
    return date_from_ymd(2026, 12, 15);
}

// Every date in the list tests falls in May 2026, so cases differ only by day number and compare
// in day order.
double may(int day) {
    return date_from_ymd(2026, 5, day);
}

// Builds tournaments holding only a name and a date, in the given order and unsorted. This stands
// for a list just as it was read, before any sort.
ArchiveList archive_of(const std::vector<std::pair<const char*, double>>& entries) {
    ArchiveList archive;
    for (const auto& [name, date] : entries) {
        auto tournament = std::make_unique<tournament_>();
        tournament->name = name;
        tournament->date = date;
        archive.push_back(std::move(tournament));
    }
    return archive;
}

// Each name is followed by one space, so an empty list gives "" and three entries give "A B C ",
// matching the expected strings exactly.
std::string names_of(const ArchiveList& archive) {
    std::string names;
    for (const auto& tournament : archive)
        names += tournament->name + " ";
    return names;
}

// One sort case: the label printed on failure, the entries in file order, and the names expected
// after the sort.
struct SortCase {
    const char* what;
    std::vector<std::pair<const char*, double>> read;
    const char* expected;
};

// The cases pin down where an out-of-order entry lands. It goes before the first entry after the
// head whose date is not earlier than its own. It becomes the head only if it is strictly earlier
// than the head. For example, D4 A1 E5 B2 C2: A beats head D and leads; B goes before D; C, equal
// to B, goes before B, giving A C B D E.
TEST(ArchiveSort, InsertionOrderByDate) {
    const std::vector<SortCase> cases = {
        {"a moved entry goes before others of its date",
         {{"Y", may(1)}, {"A", may(3)}, {"X", may(9)}, {"B", may(3)}},
         "Y B A X "},
        {"same dates in a row keep file order",
         {{"A", may(3)}, {"B", may(3)}, {"C", may(3)}},
         "A B C "},
        {"a moved entry never displaces a head of the same date",
         {{"H", may(3)}, {"X", may(9)}, {"T", may(3)}},
         "H T X "},
        {"an entry earlier than the head becomes the head",
         {{"H", may(3)}, {"X", may(9)}, {"T", may(2)}},
         "T H X "},
        {"reversed", {{"C", may(9)}, {"B", may(5)}, {"A", may(1)}}, "A B C "},
        // C moves after B did, so it goes before B: the sort is not stable.
        {"several out of order",
         {{"D", may(4)}, {"A", may(1)}, {"E", may(5)}, {"B", may(2)}, {"C", may(2)}},
         "A C B D E "},
        {"one entry", {{"A", may(1)}}, "A "},
        {"empty", {}, ""},
    };
    // Each case builds its own list, so no case sees another's order.
    for (const SortCase& c : cases) {
        ArchiveList archive = archive_of(c.read);
        sort_archive_by_date(archive);
        EXPECT_EQ(names_of(archive), c.expected) << c.what;
    }
}

// The number is right-aligned in three columns, so 1 gives "  1." and 123 fills the column. Short
// names are padded so dates line up. A name longer than the column is not cut and is followed by a
// single space.
TEST(ArchiveList, LinesAreNumberedFromOne) {
    ArchiveList archive =
        archive_of({{"Wiosna", may(1)}, {"Turniej_o_bardzo_dlugiej_nazwie_ponad", may(9)}});
    // Set after the list is built, since archive_of takes only string literals.
    archive[0]->name = pl("Łódź");
    const std::vector<std::string> lines = archive_lines(archive);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], pl("  1. Łódź                      2026-05-01"));
    EXPECT_EQ(lines[1], "  2. Turniej_o_bardzo_dlugiej_nazwie_ponad 2026-05-09");
    // archive_line prints the number it is given, while archive_lines numbers by position plus
    // one.
    EXPECT_EQ(archive_line(123, *archive[0]), pl("123. Łódź                      2026-05-01"));
}

TEST(ArchiveList, DeleteAndDateChange) {
    ArchiveList archive = archive_of({{"A", may(1)}, {"B", may(3)}, {"C", may(9)}});
    // An index equal to the size, or a negative one, is refused for deleting and re-dating alike,
    // and the list is left as it was.
    EXPECT_FALSE(delete_from_archive(archive, 3));
    EXPECT_FALSE(delete_from_archive(archive, -1));
    EXPECT_FALSE(change_archive_date(archive, 3, may(2)));
    EXPECT_EQ(names_of(archive), "A B C ");

    // A later day moves the tournament down at once.
    ASSERT_TRUE(change_archive_date(archive, 0, may(5)));
    // A at May 5 lands between B (May 3) and C (May 9).
    EXPECT_EQ(names_of(archive), "B A C ");
    // After the move A sits at index 1, and its stored date is the new one.
    EXPECT_EQ(format_date(archive[1]->date), "2026-05-05");
    // An earlier day than the head makes it the head.
    ASSERT_TRUE(change_archive_date(archive, 2, may(1)));
    EXPECT_EQ(names_of(archive), "C B A ");

    // Index 1 is now B, so removing it leaves C and A in order.
    ASSERT_TRUE(delete_from_archive(archive, 1));
    EXPECT_EQ(names_of(archive), "C A ");
    // Discarding drops every entry, leaving the list empty rather than partly cleared.
    discard_archive(archive);
    EXPECT_TRUE(archive.empty());
}

// A data folder with the fixture register written to its files.
struct ArchiveFolder {
    // Delegates to the other constructor with the shared fixture register.
    ArchiveFolder() : ArchiveFolder(test::fixture_register()) {}
    // The register files are written in the constructor body, after the temp dir member exists, so
    // anything opened later finds them on disk.
    explicit ArchiveFolder(Register reg) { write_register(dir.path(), reg); }

    // The state file lies inside a folder named after the tournament, which must exist first.
    // Binary mode keeps the content's line ends as given.
    void tournament(const std::string& name, const std::string& content) const {
        const fs::path path = state_file_path(dir.path(), name);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // The fixture tournament on another day.
    static std::string dated(const char* day) {
        // Only the first "2026-11-07" is replaced: the date on the counts line just after "VERSION
        // 15". The day must be ten characters long to keep the layout. If the fixture lacked that
        // date, find would give npos and replace would throw std::out_of_range.
        std::string content = test::storage_fixture("v15.stt");
        content.replace(content.find("2026-11-07"), 10, day);
        return content;
    }

    test::TempDir dir;
    test::ScriptedPrompt prompt;
    // A quarter of a day past today(), so the clock stands inside today rather than at its start.
    FixedClock clock{today() + 0.25};
    AppState state;
};

// With no baza.stt the open still succeeds: the archive list is replaced by an empty one and the
// register is loaded all the same.
TEST(ArchiveOpen, MissingArchiveIsAnEmptyList) {
    ArchiveFolder f;
    // Pre-filled so the test shows the old list is dropped, not kept.
    f.state.archive_list = archive_of({{"Stary", may(1)}});
    EXPECT_EQ(open_archive(f.state, f.dir.path(), f.prompt, f.clock), ArchiveOpen::opened);
    EXPECT_TRUE(f.state.archive_list.empty());
    EXPECT_EQ(f.state.register_list.players.size(), 5u);
}

TEST(ArchiveOpen, ReadsAndSortsTheArchive) {
    ArchiveFolder f;
    f.dir.write("baza.stt", test::storage_fixture("baza.stt"));
    // Answers the single date question, asked for the entry that stores no date.
    f.prompt.date_answers.push_back(date_from_ymd(2025, 4, 13));
    ASSERT_EQ(open_archive(f.state, f.dir.path(), f.prompt, f.clock), ArchiveOpen::opened);
    // The file holds Jesien_2026 first; after the sort the 2025 entry comes before it.
    EXPECT_EQ(names_of(f.state.archive_list), "Wiosna_2025 Jesien_2026 ");
    // Participants point into the register the screen loaded.
    const player_* linked = f.state.archive_list[1]->participants[0]->player;
    bool inRegister = false;
    for (const auto& player : f.state.register_list.players)
        inRegister = inRegister || player.get() == linked;
    EXPECT_TRUE(inRegister);
}

TEST(ArchiveOpen, DeclinedPlayerDropsTheWholeArchive) {
    // A register without one player the archive names, so reading it asks exactly one player
    // question.
    ArchiveFolder f(test::make_register({{"Marek", "Mazur", "Radom"},
                                         {"Jan", "Kowalski", "Warszawa"},
                                         {"Łukasz", "Zieliński", "Łódź"},
                                         {"Ewa", "Lis", "Gdańsk"}}));
    f.dir.write("baza.stt", test::storage_fixture("baza.stt"));
    const std::string before = f.dir.read("baza.stt");
    f.prompt.player_answers.push_back(test::skip_tournament());
    EXPECT_EQ(open_archive(f.state, f.dir.path(), f.prompt, f.clock), ArchiveOpen::declined);
    EXPECT_TRUE(f.state.archive_list.empty());
    EXPECT_EQ(f.prompt.player_questions.size(), 1u);
    // Declining leaves baza.stt byte for byte as it was.
    EXPECT_EQ(f.dir.read("baza.stt"), before);
}

// The third line "2 x" is not a valid round line. The open throws instead of returning a status,
// and the message names the file.
TEST(ArchiveOpen, DamagedArchiveIsAnErrorNamingIt) {
    ArchiveFolder f;
    f.dir.write("baza.stt", "Jesien 2026-11-07\nVERSION 15\n2 x");
    try {
        open_archive(f.state, f.dir.path(), f.prompt, f.clock);
        ADD_FAILURE() << "a damaged baza.stt was taken";
    } catch (const FileFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("baza.stt"), std::string::npos);
    }
    EXPECT_TRUE(f.state.archive_list.empty());
}

TEST(ArchiveFolders, AddsEveryTournamentFolderOnceInDateOrder) {
    ArchiveFolder f;
    // The read context shares the register that load_register fills next and the prompt whose
    // questions are counted below.
    ReadContext context{f.state.register_list, f.dir.path(), f.prompt, f.clock};
    load_register(f.dir.path(), f.state.settings, f.clock, f.state.register_list);
    f.tournament("Zima", ArchiveFolder::dated("2026-01-10"));
    f.tournament("Lato", ArchiveFolder::dated("2026-07-04"));
    f.tournament("Jesien_2026", ArchiveFolder::dated("2026-11-07"));
    // Each of the next entries must be skipped without a problem report: an empty folder, a loose
    // file and a name with a space.
    fs::create_directory(f.dir / "pusty");      // a folder with no state file
    f.dir.write("notatki.stt", "nie turniej");  // a file, not a folder
    fs::create_directory(f.dir / "Dwa slowa");  // a name that cannot be one token
    fs::copy_file(state_file_path(f.dir.path(), "Zima"), f.dir / "Dwa slowa" / "Dwa slowa.stt");
    // Jesien_2026 is already listed, so its folder must not be added a second time.
    f.state.archive_list = archive_of({{"Jesien_2026", date_from_ymd(2026, 11, 7)}});

    // Lato was ended without ranking (its final classification lies beside
    // it); Jesien_2026, ended with ranking, is in baza.stt and not taken in.
    f.dir.write("Lato/Lato.txt", "klasyfikacja");
    f.dir.write("Jesien_2026/Jesien_2026.txt", "klasyfikacja");

    // Only Zima and Lato are new, hence two added.
    AutomaticLoad load = add_all_tournament_folders(f.state.archive_list, f.dir.path(), context);
    EXPECT_EQ(load.added, 2);
    EXPECT_TRUE(load.problems.empty());
    // The list ends in date order: January, July, November.
    EXPECT_EQ(names_of(f.state.archive_list), "Zima Lato Jesien_2026 ");
    EXPECT_EQ(load.ended_without_ranking, std::vector<std::string>{"Lato"});
    // The fixture tournament keeps its four participants when taken from a folder.
    EXPECT_EQ(f.state.archive_list[0]->count(), 4);

    // The second time nothing is new.
    load = add_all_tournament_folders(f.state.archive_list, f.dir.path(), context);
    EXPECT_EQ(load.added, 0);
    EXPECT_EQ(names_of(f.state.archive_list), "Zima Lato Jesien_2026 ");
    EXPECT_EQ(f.prompt.questions(), 0);
}

TEST(ArchiveFolders, FoldersAreVisitedInNameOrderAndFaultsReported) {
    // No Ewa Lis in the register: every folder asks about her, in name order.
    ArchiveFolder f(test::make_register({{"Marek", "Mazur", "Radom"},
                                         {"Jan", "Kowalski", "Warszawa"},
                                         {"Łukasz", "Zieliński", "Łódź"},
                                         {"Anna", "Nowak", "Kraków"}}));
    // This register lacks Ewa Lis, so each readable folder raises one player question.
    load_register(f.dir.path(), f.state.settings, f.clock, f.state.register_list);
    ReadContext context{f.state.register_list, f.dir.path(), f.prompt, f.clock};
    // Folders are created out of name order, to show the visit order comes from the names.
    for (const char* name : {"C_turniej", "A_turniej", "B_turniej"})
        f.tournament(name, ArchiveFolder::dated("2026-03-01"));
    // The round line "1 x" is damaged. The failure is collected as a problem naming the file, and
    // the loop goes on.
    f.tournament("Zepsuty", "VERSION 15\n2 4 1 2026-11-07\n1 x");
    // Answers in visit order: A chooses a player, B is declined, C chooses a player.
    f.prompt.player_answers = {test::choose(0), test::skip_tournament(), test::choose(0)};

    AutomaticLoad load = add_all_tournament_folders(f.state.archive_list, f.dir.path(), context);
    ASSERT_EQ(f.prompt.player_questions.size(), 3u);
    EXPECT_NE(f.prompt.player_questions[0].message.find("A_turniej"), std::string::npos);
    EXPECT_NE(f.prompt.player_questions[1].message.find("B_turniej"), std::string::npos);
    EXPECT_NE(f.prompt.player_questions[2].message.find("C_turniej"), std::string::npos);
    // The declined one is not added; the later added one is at the front of
    // the same date, since each is put at the front before the sort.
    EXPECT_EQ(load.added, 2);
    EXPECT_EQ(names_of(f.state.archive_list), "C_turniej A_turniej ");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("Zepsuty/Zepsuty.stt"), std::string::npos);
}

// "." and "..", a missing folder and a name already in the list are all skipped. Only the first
// Wiosna is added.
TEST(ArchiveFolders, SingleFolderRules) {
    ArchiveFolder f;
    load_register(f.dir.path(), f.state.settings, f.clock, f.state.register_list);
    ReadContext context{f.state.register_list, f.dir.path(), f.prompt, f.clock};
    f.tournament("Wiosna", ArchiveFolder::dated("2026-04-01"));
    ArchiveList archive;
    EXPECT_EQ(add_tournament_folder(archive, f.dir.path(), ".", context).status,
              FolderAdd::skipped);
    EXPECT_EQ(add_tournament_folder(archive, f.dir.path(), "..", context).status,
              FolderAdd::skipped);
    EXPECT_EQ(add_tournament_folder(archive, f.dir.path(), "Brak", context).status,
              FolderAdd::skipped);
    EXPECT_EQ(add_tournament_folder(archive, f.dir.path(), "Wiosna", context).status,
              FolderAdd::added);
    EXPECT_EQ(add_tournament_folder(archive, f.dir.path(), "Wiosna", context).status,
              FolderAdd::skipped);
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0]->name, "Wiosna");
    EXPECT_EQ(format_date(archive[0]->date), "2026-04-01");
}

}  // namespace
}  // namespace selvano
