// Which rows of a spreadsheet become players and why the others are refused;
// the header and column guesses; the rows added to the register as the player
// database adds typed players; the register exported and imported again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/names.h"
#include "register/player_database.h"
#include "register/player_import.h"
#include "register_test_support.h"
#include "reports/register_csv.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::test_now;

// Builds a register player with only the names, town and rating set. The rating defaults to 100.0,
// which is also what an import gives when no ranking is read.
std::unique_ptr<player_> made_player(const char* first, const char* surname, const char* town,
                                     float rank = 100.0f) {
    auto player = std::make_unique<player_>();
    player->first_name = pl(first);
    player->surname = pl(surname);
    player->town = pl(town);
    player->rank = rank;
    return player;
}

// UTF-8 view of an imported player, so expected lists can be written as readable literals. The
// defaulted == lets whole vectors be compared at once.
struct Added {
    std::string first_name, surname, town;  // UTF-8
    float rank;
    int row;
    bool operator==(const Added&) const = default;
};

// Keeps the preview's order, so a mismatch shows both which rows were taken and in what order.
std::vector<Added> added(const ImportRows& preview) {
    std::vector<Added> out;
    for (const ImportedPlayer& p : preview.players) {
        out.push_back({cp1250_to_utf8(p.first_name), cp1250_to_utf8(p.surname),
                       cp1250_to_utf8(p.town), p.rank, p.row});
    }
    return out;
}

// Returns the first refusal found for the row, or a marker text, so a row that was not refused
// fails with a readable value.
std::string reason_of(const ImportRows& preview, int row) {
    for (const ImportRefusal& refusal : preview.refused) {
        if (refusal.row == row)
            return cp1250_to_utf8(refusal.reason);
    }
    return "(not refused)";
}

TEST(PlayerImport, EveryRefusalReasonAndTheRowsTaken) {
    Register reg;
    // Jan Kowalski already in the register is what makes row 3 a refusal.
    reg.players.push_back(made_player("Jan", "Kowalski", "Kraków"));
    const std::string file =
        "Nowak Adam,Łódź,150.25\n"                      // 1 taken
        "Wiśniewska Anna Maria,Nowa Wieś,\n"            // 2 taken, blanks as typed
        "Kowalski Jan,Kraków\n"                         // 3 in the register
        "Nowak Adam,Gdańsk\n"                           // 4 repeats row 1
        ",Kraków\n"                                     // 5 no name at all
        "Zieliński,Kraków\n"                            // 6 no first name
        "Lis Ola,\n"                                    // 7 no town
        "Ørsted Hans,Kraków\n"                          // 8 outside code page 1250
        "Abacki Jan,Aaaaaaaaaabbbbbbbbbbccccccccc\n"    // 9 29 characters: taken
        "Babacki Jan,Aaaaaaaaaabbbbbbbbbbcccccccccd\n"  // 10 30 characters
        "Cabacki Jan,Kraków,abc\n"                      // 11 ranking not a number
        "Dabacki Jan,Kraków,10000\n"                    // 12 ranking too high
        "Ebacki Jan,Kraków,\"99,5\"\n"                  // 13 decimal comma
        "Lis\x01 Ala,Kraków\n"                          // 14 control character
        "  Mazur   Piotr ,  Opole \n"                   // 15 blanks around are trimmed
        "Ćwik Ola,Kraków,-5\n"                          // 16 negative ranking
        "KOWALSKI Jan,Kraków\n";                        // 17 another name, byte for byte
    // Column 0 holds surname then first names, there is no first-name column, the town is column 1
    // and the ranking column 2. Rows are numbered by file line from 1.
    const ImportRows preview =
        preview_import(file, "lista.csv", ImportColumns{0, kNoColumn, 1, 2}, reg, false);
    // Taken rows keep their file row numbers. Several first names, and spaces in a town, are
    // joined with '_'. An empty ranking gives 100.0. The quoted "99,5" reads as 99.5, and
    // "KOWALSKI" does not match the register's "Kowalski".
    const std::vector<Added> expected = {
        {"Adam", "Nowak", "Łódź", 150.25f, 1},
        {"Anna_Maria", "Wiśniewska", "Nowa_Wieś", 100.0f, 2},
        {"Jan", "Abacki", "Aaaaaaaaaabbbbbbbbbbccccccccc", 100.0f, 9},
        {"Jan", "Ebacki", "Kraków", 99.5f, 13},
        {"Piotr", "Mazur", "Opole", 100.0f, 15},
        {"Jan", "KOWALSKI", "Kraków", 100.0f, 17},
    };
    EXPECT_EQ(added(preview), expected);

    struct Refused {
        int row;
        const char* reason;
    };
    // Row 4 is refused as a repeat of row 1 although its town differs, so repeats are found by
    // name. Row 5 lists both missing parts, joined by "; ".
    const std::vector<Refused> refused = {
        {3, "zawodnik o tym imieniu i nazwisku jest już w rejestrze"},
        {4, "ten sam zawodnik co w wierszu 1"},
        {5, "brak nazwiska; brak imienia"},
        {6, "brak imienia"},
        {7, "brak miejscowości"},
        {8, "nazwisko zawiera znak U+00D8 spoza strony kodowej 1250"},
        {10, "miejscowość ma więcej niż 29 znaków"},
        {11, "ranking nie jest liczbą od 0 do 9999,99"},
        {12, "ranking nie jest liczbą od 0 do 9999,99"},
        {14, "nazwisko zawiera znak sterujący"},
        {16, "ranking nie jest liczbą od 0 do 9999,99"},
    };
    // Eleven refusals plus the six rows taken account for all seventeen rows.
    ASSERT_EQ(preview.refused.size(), refused.size());
    for (const Refused& r : refused)
        EXPECT_EQ(reason_of(preview, r.row), r.reason) << "row " << r.row;
    // The refused row's text is rebuilt from its cells, joined by ", ".
    EXPECT_EQ(preview.refused.front().text, "Kowalski Jan, Kraków");
}

TEST(PlayerImport, FirstNameColumnHeaderAndSemicolons) {
    // Semicolons separate the fields, and the ranking uses a decimal comma.
    const std::string file =
        pl("Lp;Imię;Nazwisko;Miasto;Ranking\n"
           "1;Jan;Kowalski;Kraków;150,5\n"
           "2;Anna Maria;Nowak-Żak;Łódź;\n"
           "3;;Lis;Opole;\n");
    const CsvTable table = read_csv(file, "lista.csv");
    ASSERT_TRUE(looks_like_header(table));
    const ImportColumns columns = guess_columns(table, true);
    // Guessed from the titles: surname column 2, first-name column 1, town 3, ranking 4; the "Lp"
    // column is left out.
    EXPECT_EQ(columns, (ImportColumns{2, 1, 3, 4}));
    // With a header, the first data line is row 2.
    const ImportRows preview = preview_import(table, true, columns, Register{});
    const std::vector<Added> expected = {
        {"Jan", "Kowalski", "Kraków", 150.5f, 2},
        {"Anna_Maria", "Nowak-Żak", "Łódź", 100.0f, 3},
    };
    EXPECT_EQ(added(preview), expected);
    EXPECT_EQ(reason_of(preview, 4), "brak imienia");
    // Titles are numbered from 1 and carry the header text.
    EXPECT_EQ(column_titles(table, true),
              (std::vector<std::string>{"Kolumna 1: Lp", "Kolumna 2: Imię", "Kolumna 3: Nazwisko",
                                        "Kolumna 4: Miasto", "Kolumna 5: Ranking"}));
}

TEST(PlayerImport, HeaderWhenTheFirstRowLooksLikeOne) {
    struct Case {
        const char* file;
        bool header;
        ImportColumns columns;
    };
    // The first two files have title rows, and their columns follow the titles even when the town
    // comes first. "A,B,R" counts as a header but names no ranking column. Rows that are all data
    // have no header, and a single row is data.
    const std::vector<Case> cases = {
        {"Nazwisko i imię,Miejscowość,Ranking,Ranking zaokrąglony\nKowalski Jan,Kraków,150,150\n",
         true,
         {0, kNoColumn, 1, 2}},
        {"Miejscowość,Zawodnik\nKraków,Kowalski Jan\n", true, {1, kNoColumn, 0, kNoColumn}},
        {"Kowalski Jan,Kraków\nNowak Adam,Łódź\n", false, {0, kNoColumn, 1, kNoColumn}},
        {"A,B,R\nKowalski Jan,Kraków,150\nNowak Adam,Łódź,120.5\n",
         true,
         {0, kNoColumn, 1, kNoColumn}},
        {"Kowalski Jan,Kraków,150\nNowak Adam,Łódź,120\n", false, {0, kNoColumn, 1, kNoColumn}},
        {"Kowalski Jan,Kraków\n", false, {0, kNoColumn, 1, kNoColumn}},
    };
    for (const Case& c : cases) {
        const CsvTable table = read_csv(c.file, "x.csv");
        EXPECT_EQ(looks_like_header(table), c.header) << c.file;
        EXPECT_EQ(guess_columns(table, c.header), c.columns) << c.file;
    }
}

TEST(PlayerImport, FirstNamesBeforeTheSurnameWhenAsked) {
    // With first_name_first, the last word is the surname and the words before it are first names.
    // The lone "Kowalski" therefore has no first name.
    const std::string file = "Jan Maria Nowak-Żak,Kraków\nAdam  Lis ,Opole\nKowalski,Łódź\n";
    ImportColumns columns;
    columns.first_name_first = true;
    const ImportRows rows = preview_import(file, "x.csv", columns, Register{}, false);
    const std::vector<Added> expected = {
        {"Jan_Maria", "Nowak-Żak", "Kraków", 100.0f, 1},
        {"Adam", "Lis", "Opole", 100.0f, 2},
    };
    EXPECT_EQ(added(rows), expected);
    EXPECT_EQ(reason_of(rows, 3), "brak imienia");
}

TEST(PlayerImport, ColumnsPastTheEndOfARowReadAsEmpty) {
    // Town column 5 and ranking column 7 are beyond a one-cell row. Both read as empty, and the
    // only refusal is the missing town.
    const ImportRows preview = preview_import("Kowalski Jan\n", "x.csv",
                                              ImportColumns{0, kNoColumn, 5, 7}, Register{}, false);
    EXPECT_TRUE(preview.players.empty());
    EXPECT_EQ(reason_of(preview, 1), "brak miejscowości");
}

// The database edits state.register_list and saves into dir, with the same fixed clock as the load
// tests.
class ImportIntoDatabase : public ::testing::Test {
  protected:
    test::TempDir dir;
    FixedClock clock{test_now()};
    AppState state;
    PlayerDatabase database{state, dir.path(), clock};

    // Accepts the guessed header and columns, as a user taking the defaults would.
    ImportRows preview(const std::string& file) {
        const CsvTable table = read_csv(file, "x.csv");
        const bool header = looks_like_header(table);
        return preview_import(table, header, guess_columns(table, header), state.register_list);
    }
};

TEST_F(ImportIntoDatabase, RowsJoinTheVisitAndOkAppendsThemWithTheirRanking) {
    state.register_list.players.push_back(made_player("Jan", "Kowalski", "Kraków"));
    database.open_from_tournament(kCallerNewTournament);
    const CsvTable table = read_csv("Żak Ewa,Łódź,150.25\nAbacki Adam,Opole,\n", "x.csv");
    database.add_imported(
        preview_import(table, false, ImportColumns{0, kNoColumn, 1, 2}, state.register_list)
            .players);
    // One register player plus the two imported.
    ASSERT_EQ(database.count(), 3);
    // Abacki is at position 0, ahead of Kowalski.
    EXPECT_EQ(cp1250_to_utf8(database.player_at(0)->surname), "Abacki");
    EXPECT_EQ(database.added_during_visit().size(), 2u);
    EXPECT_TRUE(database.has_unsaved_changes());
    // Confirming closes the dialog and writes Zawodnicy.stt. The imported players appear with
    // their ranking to two decimals and zero games, and the empty ranking gives 100.00.
    ASSERT_TRUE(database.confirm().closed);
    EXPECT_EQ(cp1250_to_utf8(dir.read("Zawodnicy.stt")),
              "Adam Abacki Opole 100.00 0\n\nEwa Żak Łódź 150.25 0\n\n");
}

// Cancelling must remove the imported row and leave only the player the register held before.
TEST_F(ImportIntoDatabase, CancelTakesTheImportedRowsOutAgain) {
    state.register_list.players.push_back(made_player("Jan", "Kowalski", "Kraków"));
    database.open_from_tournament(kCallerChangeOfField);
    database.add_imported(preview("Aaron Abacki,Opole\n").players);
    database.cancel();
    ASSERT_EQ(state.register_list.players.size(), 1u);
    EXPECT_EQ(cp1250_to_utf8(state.register_list.players[0]->surname), "Kowalski");
}

// Export, import into an empty register, save, load, export again: the same bytes.
TEST_F(ImportIntoDatabase, ExportImportExportGivesTheSameBytes) {
    Register original;
    original.players.push_back(made_player("Jan", "Kowalski", "Kraków", 150.25f));
    original.players.push_back(made_player("Ewa", "Żak", "Łódź"));
    // A town with a comma and quotes forces CSV quoting, and the diacritics and '_' must also
    // survive the round trip.
    original.players.push_back(made_player("Zoë", "Ćwik-Łań", "Wola,\"Duża\"", 99.5f));
    original.players.push_back(made_player("Anna_Maria", "Śliwa", "Nowa_Wieś", 1234.56f));
    // Both exports are taken from sorted registers, so their row order matches.
    sort_register(original.players);
    const std::string first = register_csv(original, state.settings);

    database.open_from_menu();
    const ImportRows rows = preview(first);
    // A refusal here would mean the export wrote something the import rejects.
    ASSERT_TRUE(rows.refused.empty()) << cp1250_to_utf8(rows.refused.front().reason);
    database.add_imported(rows.players);
    // After the import, the register must export the same bytes before any file is written.
    EXPECT_EQ(register_csv(state.register_list, state.settings), first);

    ASSERT_TRUE(database.confirm().closed);
    Register reloaded;
    // Reloading from the saved files exercises the save and the load as well as the CSV.
    ASSERT_TRUE(load_register(dir.path(), state.settings, clock, reloaded).opened);
    sort_register(reloaded.players);
    EXPECT_EQ(register_csv(reloaded, state.settings), first);
}

TEST(RegisterExport, TitlesValuesAndCategories) {
    Settings settings;
    // RANK_START 2: Jan's two games put him in the ranking, while Ewa's one game leaves her in the
    // waiting category.
    settings.RANK_START = 2;
    Register reg;
    // 150.496 is printed as 150.50 and rounded to 151.
    auto ranked = made_player("Jan", "Kowalski", "Kraków", 150.496f);
    ranked->games = 2;
    ranked->stored_games = 2;
    auto waiting = made_player("Ewa", "Żak", "Łódź", 120.0f);
    waiting->games = 1;
    waiting->stored_games = 1;
    auto dropped = made_player("Adam", "Nowak", "Opole");
    // No current games but four stored ones: the player has dropped out of the ranking. The Games
    // column shows 0, not the stored count.
    dropped->stored_games = 4;
    reg.players.push_back(std::move(ranked));
    reg.players.push_back(std::move(waiting));
    reg.players.push_back(std::move(dropped));
    reg.players.push_back(made_player("Ola", "Lis", "Wola,Duża"));
    // Lines end in CRLF, and the town containing a comma is quoted.
    EXPECT_EQ(register_csv(reg, settings),
              "Nazwisko i imię,Miejscowość,Ranking,Ranking zaokrąglony,Gry,Kategoria\r\n"
              "Kowalski Jan,Kraków,150.50,151,2,RANKING\r\n"
              "Żak Ewa,Łódź,120.00,120,1,POCZEKALNIA\r\n"
              "Nowak Adam,Opole,100.00,100,0,WYPADLI Z RANKINGU\r\n"
              "Lis Ola,\"Wola,Duża\",100.00,100,0,BEZ GIER\r\n");
}

TEST(RegisterExport, WrittenThroughAWorkFileAndRefusedNamingTheFile) {
    test::TempDir dir;
    Register reg;
    reg.players.push_back(made_player("Jan", "Kowalski", "Kraków"));
    // Existing content must be replaced, and no work file may remain afterwards.
    dir.write("rejestr.csv", "old");
    export_register(dir / "rejestr.csv", reg, Settings{});
    EXPECT_EQ(dir.read("rejestr.csv"),
              "Nazwisko i imię,Miejscowość,Ranking,Ranking zaokrąglony,Gry,Kategoria\r\n"
              "Kowalski Jan,Kraków,100.00,100,0,BEZ GIER\r\n");
    EXPECT_FALSE(dir.exists("rejestr.csv.tmp"));
    try {
        // The folder does not exist, so the write must fail with FileWriteError naming the file.
        export_register(dir / "brak" / "rejestr.csv", reg, Settings{});
        ADD_FAILURE() << "written into a missing folder";
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("rejestr.csv"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace selvano
