// The tournament's web pages: the golden tournament's pages compared byte for
// byte with hand-written files (tests/data/web), the escaping, the
// cross-table's cells, and the pages written with every round's reports
// through the same save.
#include <gtest/gtest.h>

#include <map>

#include "reports/cross_table.h"
#include "reports/csv_export.h"
#include "reports/html_writer.h"
#include "reports/report_model.h"
#include "reports/web_pages.h"
#include "round/cancellation.h"
#include "round/correction.h"
#include "round/rebuild.h"
#include "round/standings_export.h"
#include "web_test_support.h"

namespace selvano {
namespace {

using test::golden_page;
using test::WebTournament;

// After three rounds the pages are compared byte for byte with the golden ones, and SCOPED_TRACE
// names the page in any failure. The loop then checks that every round, not just the last, still
// has its three pages.
TEST(WebPages, GoldenTournamentAfterThreeRounds) {
    WebTournament t;
    t.play_three_rounds();
    for (const char* file : {"index.html", "styl.css", "runda-3-rozstawienie.html",
                             "runda-3-wyniki.html", "runda-3-klasyfikacja.html", "tabela.html"}) {
        SCOPED_TRACE(file);
        EXPECT_SAME_TEXT(golden_page(file), t.page(file));
    }
    for (int round = 1; round <= 3; ++round) {
        EXPECT_TRUE(std::filesystem::exists(t.www / pairing_page_name(round)));
        EXPECT_TRUE(std::filesystem::exists(t.www / results_page_name(round)));
        EXPECT_TRUE(std::filesystem::exists(t.www / standings_page_name(round)));
    }
}

// Opening round 1 writes the pages at once. The index row links the pairing with the state trwa
// and an empty last cell. No cross-table link appears before a round is accepted, and the pairing
// page shows the bye.
TEST(WebPages, TheOpenRoundIsLinkedAsGoingOnWithItsPairing) {
    WebTournament t;
    test::ScriptedRandom random{1, 0, 1};
    open_round(t.f.state, pair_danish(t.f.state, random), random, t.dir.path());
    const std::string index = t.page("index.html");
    EXPECT_NE(index.find("<tr><td class=\"liczba\">1</td><td><a "
                         "href=\"runda-1-rozstawienie.html\">Rozstawienie</a></td><td>trwa</td>"
                         "<td></td></tr>"),
              std::string::npos)
        << index;
    EXPECT_EQ(index.find("tabela.html"), std::string::npos) << "no round accepted yet";
    EXPECT_NE(t.page("runda-1-rozstawienie.html").find("<td>PAUZA</td>"), std::string::npos);
}

// A cancelled round is no longer shown as being played: the index is back to
// the accepted rounds and the cancelled pairing is gone from the pages.
TEST(WebPages, ACancelledRoundLeavesThePages) {
    WebTournament t;
    t.play_three_rounds();
    test::ScriptedRandom random{1, 0, 1};
    open_round(t.f.state, pair_danish(t.f.state, random), random, t.dir.path());
    // Checked first so that the index's return to the golden text shows the cancel rewrote it.
    ASSERT_NE(t.page("index.html").find("trwa"), std::string::npos);
    const CancelResult cancelled = cancel_round(t.f.state, t.dir.path());
    EXPECT_TRUE(cancelled.failures.empty()) << cancelled.failures.text();
    EXPECT_SAME_TEXT(golden_page("index.html"), t.page("index.html"));
    // The cancelled round 4's pairing page is removed, while round 3's stays.
    EXPECT_FALSE(std::filesystem::exists(t.www / pairing_page_name(4)));
    EXPECT_TRUE(std::filesystem::exists(t.www / pairing_page_name(3)));
}

// html_escape replaces <, >, &, the double quote and the apostrophe, and escapes an existing
// entity again so the name shows as typed. It also converts code page 1250 to UTF-8 and leaves
// empty text empty.
TEST(WebPages, EscapingShowsEveryNameAsTyped) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"<b>&\"", "&lt;b&gt;&amp;&quot;"},
        {"O'Neil", "O&#39;Neil"},
        {"a&amp;b", "a&amp;amp;b"},
        {"Łódź", "Łódź"},  // code page 1250 in, UTF-8 out
        {"Żak & Łódź's <", "Żak &amp; Łódź&#39;s &lt;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(html_escape(pl(c.typed)), c.written) << c.typed;

    // The tournament name, surname, first name and town are all markup; no page may carry it as
    // tags.
    test::TournamentFixture f("<b>&\"");
    f.add("<b>&\"", "<i>", 100, "<script>");
    const std::vector<participant_*> ordered{f.tournament().participants[0].get()};
    // Every tournament page made for the ended tournament is searched for the raw tags.
    for (const WebPage& page :
         tournament_pages(f.tournament(), ordered, WebIndex{.round_open = false, .ended = true})) {
        EXPECT_EQ(page.html.find("<b>"), std::string::npos) << page.file;
        EXPECT_EQ(page.html.find("<i>"), std::string::npos) << page.file;
    }
    // Round 1 has a single entry on the bye with no score; element 1 of round_pages is the
    // standings page, as its title shows.
    const std::string standings = round_pages(f.tournament(), round_{1, {1}, {kNoScore}}, ordered,
                                              ReportMode::at_acceptance)[1]
                                      .html;
    EXPECT_NE(standings.find("<title>&lt;b&gt;&amp;&quot; po 1 rundzie</title>"),
              std::string::npos);
    EXPECT_NE(standings.find("<td>&lt;b&gt;&amp;&quot; &lt;i&gt;</td>"), std::string::npos);
    EXPECT_NE(standings.find("<td>&lt;script&gt;</td>"), std::string::npos);
    // The town is escaped as well, so no script tag opens anywhere in the page.
    EXPECT_EQ(standings.find("<script"), std::string::npos);
}

// half_points_text takes points counted in halves and prints one decimal. So 21 gives 10.5, and -1
// gives -0.5, which keeps its sign though the whole part is 0.
TEST(HalfPoints, ShownWithOneDecimalAndTheirSign) {
    const std::pair<int, const char*> cases[] = {
        {0, "0.0"}, {1, "0.5"}, {2, "1.0"}, {21, "10.5"}, {-1, "-0.5"}, {-4, "-2.0"}, {-7, "-3.5"}};
    for (const auto& [half, text] : cases)
        EXPECT_EQ(half_points_text(half), text) << half;
}

// Round 1 pairs A with B at 5:7, with C on the bye; round 2 pairs D with A at 9:9, with B on the
// bye; then C withdraws. A cell is the opponent's number, then + for a win, - for a loss or = for
// a draw, then own score and the opponent's, so A's round 1 cell is 2- 5:7. A round an entry was
// not in (D's first, C's second) is an empty cell.
TEST(CrossTable, LateEntrantsWithdrawnAndUnscoredTables) {
    test::TournamentFixture f;
    for (const char* surname : {"A", "B", "C", "D"})
        f.add("Jan", surname);
    tournament_& t = f.tournament();
    // Round 1 without D (joined later), round 2 with C gone and D in.
    t.rounds.push_back(std::make_unique<round_>(round_{1, {1, 2, 3}, {5, 7, kNoScore}}));
    t.rounds.push_back(std::make_unique<round_>(round_{2, {4, 1, 2}, {9, 9, kNoScore}}));
    t.rounds_played = 2;
    f.withdraw(3);
    // merge_withdrawn keeps withdrawn entries in the order, so C still has a row: four in all.
    std::vector<participant_*> ordered = merge_withdrawn(t);
    const ReportTable table = cross_table(t, ordered);
    ASSERT_EQ(table.headings,
              (std::vector<std::string>{"Miejsce", "Nr", "Zawodnik", "1", "2", "RAZEM", "p-ty"}));
    // Cells are keyed by the Nr column, row[1], and hold the two round columns, row[3] and row[4].
    std::map<std::string, std::vector<std::string>> cells;
    for (const auto& row : table.rows)
        cells[row[1]] = {row[3], row[4]};
    EXPECT_EQ(cells["1"], (std::vector<std::string>{"2- 5:7", "4= 9:9"}));
    EXPECT_EQ(cells["2"], (std::vector<std::string>{"1+ 7:5", "PAUZA"}));
    EXPECT_EQ(cells["3"], (std::vector<std::string>{"PAUZA", ""}));
    EXPECT_EQ(cells["4"], (std::vector<std::string>{"", "1= 9:9"}));
    EXPECT_EQ(table.rows.size(), 4u);
}

// Table 1 of round 1 is corrected to 200:250 and the history rebuilt, which rewrites the round 1
// results page and the cross-table. The two cells show entry 3 beating entry 4 250:200 and entry 4
// losing to entry 3 200:250.
TEST(WebPages, CorrectionRewritesThePagesOfEveryRound) {
    WebTournament t;
    t.play_three_rounds();
    correct_stored_table(t.f.state, 1, 1, "200", "250");
    const RebuildResult rebuilt = rebuild_from_history(t.f.state, t.dir.path());
    ASSERT_TRUE(rebuilt.failures.empty()) << rebuilt.failures.text();
    EXPECT_NE(t.page("runda-1-wyniki.html").find("<td class=\"liczba\">200 : 250</td>"),
              std::string::npos);
    EXPECT_NE(t.page("tabela.html").find("<td>4+ 250:200</td>"), std::string::npos);
    EXPECT_NE(t.page("tabela.html").find("<td>3- 200:250</td>"), std::string::npos);
}

// Two table scores are entered before acceptance is tried. The failure names the index under the
// tournament's www folder.
TEST(WebPages, APageThatCannotBeWrittenIsReportedAndTheSaveWaits) {
    WebTournament t;
    test::ScriptedRandom random{1, 0, 1};
    open_round(t.f.state, pair_danish(t.f.state, random), random, t.dir.path());
    enter_table_scores(t.f.state, 0, "350", "350");
    enter_table_scores(t.f.state, 1, "410", "-15");
    // A folder in the place of the index: the page cannot replace it.
    std::filesystem::remove(t.www / "index.html");
    std::filesystem::create_directory(t.www / "index.html");
    const AcceptanceResult accepted = accept_round(t.f.state, t.dir.path());
    ASSERT_FALSE(accepted.failures.empty());
    EXPECT_NE(accepted.failures.text().find(pl("Puchar_Łodzi/www/index.html")), std::string::npos)
        << accepted.failures.text();
    // Nothing of the round's save was replaced: no text report, no page.
    EXPECT_FALSE(std::filesystem::exists(t.www / results_page_name(1)));
    EXPECT_FALSE(std::filesystem::exists(t.www.parent_path() / pl("Puchar_Łodzi1W.txt")));
}

// After three rounds, final_pages gives two pages: the final standings at kFinalPage, then the
// histories. The index of an ended tournament links both.
TEST(WebPages, TheEndAddsTheFinalPagesAndLinksThem) {
    WebTournament t;
    t.play_three_rounds();
    const std::vector<participant_*> ordered = merge_withdrawn(t.f.tournament());
    const std::vector<WebPage> pages = final_pages(t.f.tournament(), ordered);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].file, kFinalPage);
    EXPECT_NE(pages[0].html.find("<title>Puchar_Łodzi - klasyfikacja końcowa</title>"),
              std::string::npos);
    // Nowak (1): a draw with rank 140, a loss to rank 100, the bye of round 3: (140 + 50) / 2.
    const std::string& histories = pages[1].html;
    // A history heading gives the place and name, then the rank and town in parentheses.
    EXPECT_NE(histories.find("<h2>1. Adam Nowak (152, Kraków)</h2>"), std::string::npos);
    // Round 3's bye row leaves the table and number empty and names PAUZA as the opponent.
    EXPECT_NE(histories.find("<tr><td class=\"liczba\">3</td><td class=\"liczba\"></td><td "
                             "class=\"liczba\"></td><td>PAUZA</td>"),
              std::string::npos);
    // The mean scalp closes the history and prints with two decimals.
    EXPECT_NE(histories.find("<p>RANKING: 95.00</p>"), std::string::npos) << histories;
    const WebPage index = index_page(t.f.tournament(), {.round_open = false, .ended = true});
    EXPECT_NE(index.html.find("href=\"klasyfikacja-koncowa.html\""), std::string::npos);
    EXPECT_NE(index.html.find("href=\"historie.html\""), std::string::npos);
}

// Each history section is made in the cells of the one before it: a
// participant who never played shows byes only, nothing of the games or the
// mean scalp of the participants before him.
TEST(WebPages, AHistoryWithoutGamesShowsNothingOfTheOneBefore) {
    // C is given no games, so both of his rounds can only appear as byes.
    test::TournamentFixture f;
    participant_& a = f.add("Jan", "A", 150);
    participant_& b = f.add("Jan", "B", 140);
    f.add("Jan", "C", 100);
    append_game(a, {2, 1, 140, 300, 250, 7, 0, 0});
    append_game(b, {1, 1, 150, 250, 300, 7, 0, 0});
    append_game(a, {2, 2, 140, 200, 200, 3, 0, 0});
    append_game(b, {1, 2, 150, 200, 200, 3, 0, 0});
    f.tournament().rounds_played = 2;
    const std::vector<participant_*> ordered = merge_withdrawn(f.tournament());
    const std::string histories = final_pages(f.tournament(), ordered)[1].html;
    // A's row against B: opponent, rank 140, + for the win, points 300:250, and a scalp of 190.
    EXPECT_NE(histories.find("<td>Jan B</td><td class=\"liczba\">140</td><td>+</td>"
                             "<td class=\"liczba\">300:250</td><td class=\"liczba\">190</td>"),
              std::string::npos)
        << histories;
    const std::string heading = "<h2>3. Jan C (100, Miasto)</h2>";
    // Everything after C's heading is compared, so his section must hold only the two bye rows and
    // no mean-scalp line before the page closes.
    const size_t c = histories.find(heading);
    ASSERT_NE(c, std::string::npos) << histories;
    const std::string bye =
        "<td class=\"liczba\"></td><td class=\"liczba\"></td><td>PAUZA</td>"
        "<td class=\"liczba\"></td><td></td><td class=\"liczba\"></td><td "
        "class=\"liczba\"></td></tr>\n";
    EXPECT_EQ(histories.substr(c + heading.size()),
              "\n<div class=\"tabela\">\n<table>\n<thead>\n<tr><th class=\"liczba\">Runda</th>"
              "<th class=\"liczba\">Stół</th><th class=\"liczba\">Nr</th>"
              "<th>Przeciwnik</th><th class=\"liczba\">Ranking</th><th>Wynik</th>"
              "<th class=\"liczba\">Punkty</th><th class=\"liczba\">Skalp</th></tr>\n</thead>\n"
              "<tbody>\n<tr><td class=\"liczba\">1</td>" +
                  bye + "<tr><td class=\"liczba\">2</td>" + bye +
                  "</tbody>\n</table>\n</div>\n</body>\n</html>\n");
}

// The CSV export writes the standings and the cross-table into the tournament folder and returns
// their paths relative to the base folder; both files match golden files byte for byte.
TEST(StandingsCsv, GoldenTournamentAfterThreeRounds) {
    WebTournament t;
    t.play_three_rounds();
    const StandingsExport exported = export_standings_csv(t.f.state, t.dir.path());
    ASSERT_TRUE(exported.failures.empty()) << exported.failures.text();
    EXPECT_EQ(exported.files,
              (std::vector<std::string>{pl("Puchar_Łodzi/Puchar_Łodzi_klasyfikacja.csv"),
                                        pl("Puchar_Łodzi/Puchar_Łodzi_tabela.csv")}));
    const std::filesystem::path folder = t.www.parent_path();
    EXPECT_SAME_TEXT(golden_page("klasyfikacja.csv"),
                     test::read_bytes(folder / test::utf8_path("Puchar_Łodzi_klasyfikacja.csv")));
    EXPECT_SAME_TEXT(golden_page("tabela.csv"),
                     test::read_bytes(folder / test::utf8_path("Puchar_Łodzi_tabela.csv")));
}

// csv_text quotes a field that holds a comma or a quote and doubles each quote inside it. Rows end
// in CRLF, code page 1250 text comes out as UTF-8, and an empty field stays bare.
TEST(StandingsCsv, FieldsWithCommasAndQuotesAreQuoted) {
    test::TournamentFixture f;
    f.add("Jan", "Kos", 100, "A,\"B\"");
    ReportTable table;
    table.headings = {"Zawodnik", "Miasto"};
    table.rows = {{"Jan Kos", f.tournament().participants[0]->player->town}, {pl("Łódź"), ""}};
    EXPECT_EQ(csv_text(table), "Zawodnik,Miasto\r\nJan Kos,\"A,\"\"B\"\"\"\r\nŁódź,\r\n");
}

// A folder in place of the cross-table CSV: the export lists no files and names the blocked one,
// and the standings CSV is not written either.
TEST(StandingsCsv, AFileThatCannotBeWrittenIsNamedAndNeitherIsReplaced) {
    WebTournament t;
    t.play_three_rounds();
    const std::filesystem::path folder = t.www.parent_path();
    std::filesystem::create_directory(folder / test::utf8_path("Puchar_Łodzi_tabela.csv"));
    const StandingsExport exported = export_standings_csv(t.f.state, t.dir.path());
    EXPECT_TRUE(exported.files.empty());
    ASSERT_FALSE(exported.failures.empty());
    EXPECT_NE(exported.failures.text().find(pl("Puchar_Łodzi_tabela.csv")), std::string::npos)
        << exported.failures.text();
    EXPECT_FALSE(
        std::filesystem::exists(folder / test::utf8_path("Puchar_Łodzi_klasyfikacja.csv")));
}

}  // namespace
}  // namespace selvano
