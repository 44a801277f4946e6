// Playing rounds from the screens: "Nowa runda" and the Danish system, the
// score panel with its Enter-key flow, and "Akceptuj wyniki rundy" with its
// question; the action panel, the reports and the state file after each step.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "core/user_prompt.h"
#include "play_fixture.h"
#include "round/score_entry.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/start.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/new_round_screen.h"
#include "ui/round_acceptance.h"
#include "ui/score_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Reading the saved state back must not ask anything.
class NoQuestions final : public UserPrompt {
  public:
    // Each override of NoQuestions only sets the asked flag and hands back a neutral answer: a
    // default-constructed answer here, the given date, "no" to a confirmation. loadSaved can then
    // tell afterwards whether loading needed the user at all.
    MissingPlayerAnswer ask_missing_player(const std::string&,
                                           const std::vector<std::string>&) override {
        asked = true;
        return {};
    }
    double ask_date(double initial, const std::string&) override {
        asked = true;
        return initial;
    }
    bool confirm(const std::string&) override {
        asked = true;
        return false;
    }
    void report(const std::string&) override { asked = true; }
    // Starts false and is read by loadSaved after loading; any prompt call during load_tournament
    // turns it true and makes the load count as failed.
    bool asked = false;
};

// Before the first round there is nothing to correct.
const QStringList kFirstRoundButtons =
    sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj", "PrintReports",
            "HallScreen", "CsvExport", "BackToMenu"});
// Between rounds after at least one accepted round, the panel offers everything from before the
// first round plus RoundRepairB, the round correction.
const QStringList kNoRoundButtons = sorted(kFirstRoundButtons + QStringList{"RoundRepairB"});
// While a round is open, pairing and ending the tournament are off. RoundOK is left out because it
// only appears once every table has a score; see withRoundOk.
const QStringList kRoundButtons = sorted({"Score", "RoundCancel", "HandChange", "AddPtT", "Blokuj",
                                          "PrintReports", "HallScreen", "CsvExport", "BackToMenu"});
// The open-round button set once the last table is scored, when the round can be accepted.
QStringList withRoundOk() {
    return sorted(kRoundButtons + QStringList{"RoundOK"});
}

// Converts each line with toQt and keeps the order, so the strings returned by open_round_view can
// be compared line by line with the list widgets.
QStringList toQtLines(const std::vector<std::string>& lines) {
    QStringList converted;
    for (const std::string& line : lines)
        converted << toQt(line);
    return converted;
}

// Only a regular file counts. The tests that make a path unwritable by creating a directory there
// then do not see that directory as a written report.
bool isFile(const std::filesystem::path& path) {
    return std::filesystem::is_regular_file(path);
}

// Reads the saved tournament back through load_tournament with a NoQuestions prompt. It returns
// nullptr when the status is anything but loaded or when loading asked the user anything, so a
// caller's null check fails in both cases. On success the tournament is moved out of the
// LoadResult.
std::unique_ptr<tournament_> loadSaved(PlayFixture& f) {
    NoQuestions prompt;
    ReadContext context{f.state.register_list, f.dataDir(), prompt, f.clock};
    LoadResult loaded = load_tournament(f.dataDir(), f.state.current_tournament->name, context);
    if (prompt.asked || loaded.status != LoadStatus::loaded)
        return nullptr;
    return std::move(loaded.tournament);
}

// Round 1 of the register: Nowak, Wiśniewska, Lis and Mak are seeded by
// rating; Zając, without games, is last and gets the bye.
const QStringList kRound1Pairs = {
    QStringLiteral("1.          A.Nowak - B.Wiśniewska    "),
    QStringLiteral("2.            C.Lis - D.Mak           "),
    QStringLiteral("3.          E.Zając - PAUZA"),
};

}  // namespace

// Each slot builds its own PlayFixture, so no round, score or file carries from one test to the
// next. Rounds are paired and scored with the fixture helpers pairDanish, enterScores and accept.
class RoundPlayTest : public QObject {
    Q_OBJECT
  private slots:
    // Checks object names, captions, enabled state and layout order of the new-round screen, and
    // the labels and edits of the score panel, before either is shown.
    void screensCarryTheirCaptions() {
        PlayFixture f;
        QVERIFY(f.newRound != nullptr);
        QVERIFY(f.score != nullptr);
        QCOMPARE(f.newRound->titleLabel()->objectName(), QStringLiteral("Label29"));
        QCOMPARE(f.newRound->titleLabel()->text(), QStringLiteral("Nowa runda"));
        // The title must be set in a larger point size than the rest of the screen.
        QVERIFY(f.newRound->titleLabel()->font().pointSizeF() > f.newRound->font().pointSizeF());
        // One row per button: its object name, its expected caption, and whether it must be
        // enabled. Every row in the table below expects it enabled.
        struct Expected {
            const char* name;
            const char* caption;
            bool live;
        };
        const Expected buttons[] = {
            {"Button1", "Runda bez powtórzeń (system połówkowy uniwersalny)", true},
            {"Button2", "Runda bez powtórzeń (system połówkowy ZSO)", true},
            {"Button4", "Runda bez powtórzeń (system Dubova)", true},
            {"Button3", "Runda bez powtórzeń (system szwajcarski)", true},
            {"Button5", "Runda z powtórzeniami (system duński)", true},
            {"Button6", "Anuluj", true},
        };
        // The count must match the table exactly, so an extra button on the screen fails the test
        // as surely as a missing one.
        QCOMPARE(f.newRound->findChildren<QPushButton*>().size(), qsizetype(std::size(buttons)));
        // Starts at the title's layout index. Each button must sit below the one before it, so
        // Button4 (Dubov) is expected above Button3 (Swiss), as in the table.
        int above = f.newRound->layout()->indexOf(f.newRound->titleLabel());
        for (const Expected& expected : buttons) {
            auto* button = f.newRound->findChild<QPushButton*>(expected.name);
            QVERIFY2(button != nullptr, expected.name);
            QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
            QVERIFY2(button->isEnabled() == expected.live, expected.name);
            // Top to bottom in the order of the table above.
            const int at = f.newRound->layout()->indexOf(button);
            QVERIFY2(at > above, expected.name);
            above = at;
        }

        // Fixed captions on the score panel; the table number and player name labels are only
        // checked to exist, since their text is set per table.
        const QList<QPair<QString, QString>> labels = {{"TableL", "Stół:"},
                                                       {"Label8", "Wynik Partii"}};
        for (const auto& [name, caption] : labels)
            QCOMPARE(f.score->findChild<QLabel*>(name)->text(), caption);
        for (const char* name : {"TableLabel", "LPlayer1", "LPlayer2"})
            QVERIFY2(f.score->findChild<QLabel*>(name) != nullptr, name);
        QVERIFY(f.score->tableLabel()->font().bold());
        QCOMPARE(f.score->findChild<QPushButton*>("ScoreOk")->text(), QStringLiteral("OK"));
        QCOMPARE(f.score->findChild<QPushButton*>("ScoreCancel")->text(), QStringLiteral("Anuluj"));
        QCOMPARE(f.score->score1Edit()->objectName(), QStringLiteral("Score1"));
        QCOMPARE(f.score->score2Edit()->objectName(), QStringLiteral("Score2"));
        // Neither screen is visible until an action opens it.
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(!f.score->isVisible());
    }

    // The new-round screen disables the action panel while it is open. Cancelling restores the
    // panel without pairing, and a second pairing during a round is refused with the screen left
    // open.
    void newRoundScreenOpensOverTheActionPanelAndCancels() {
        PlayFixture f;
        QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
        QVERIFY(f.newRound->isVisible());
        QVERIFY(f.action->isVisible());
        // The action panel stays visible underneath but takes no input until the screen closes.
        QVERIFY(!f.action->isEnabled());

        QTest::mouseClick(f.newRound->cancelButton(), Qt::LeftButton);
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.action->isEnabled());
        // After cancelling, no round is open, the lists and round label are empty, no pairing
        // report Liga1R.txt exists and no message was shown.
        QVERIFY(!f.state.round_open);
        QCOMPARE(f.action->pairList()->count(), 0);
        QVERIFY(f.action->roundLabel()->text().isEmpty());
        QCOMPARE(enabledButtons(f.action), kFirstRoundButtons);
        QVERIFY(!isFile(f.folder() / "Liga1R.txt"));
        QVERIFY(f.messages.shown().empty());

        // A pairing that fails keeps the screen open over the disabled action
        // panel. "Nowa runda" is off during a round, so the screen is opened directly.
        pairDanish(f);
        QVERIFY(!f.action->newRoundButton()->isEnabled());
        // open() is called directly because the newRoundButton is disabled while a round is open.
        f.newRound->open();
        QTest::mouseClick(f.newRound->danishButton(), Qt::LeftButton);
        // Exactly one error, and the pairs of round 1 are still listed, so the refused attempt
        // changed nothing.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Poprzednia runda jeszcze trwa"));
        QVERIFY(f.newRound->isVisible());
        QVERIFY(!f.action->isEnabled());
        QCOMPARE(listLines(f.action->pairList()), kRound1Pairs);
        // Cancelling now returns to the open round's button set, not the first-round one.
        QTest::mouseClick(f.newRound->cancelButton(), Qt::LeftButton);
        QVERIFY(f.action->isEnabled());
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
    }

    // Plays round 1 and round 2 end to end, checking after each step the pair lines, the live
    // standings, the proposed line, the buttons, the reports and the state file.
    void twoRoundsPlayedFromTheScreens() {
        PlayFixture f;
        QListWidget* pairs = f.action->pairList();
        QListWidget* standings = f.action->classificationList();
        QLabel* round = f.action->roundLabel();

        // Round 1 is paired: the pairing report and the score sheets are out.
        pairDanish(f);
        QVERIFY(f.state.round_open);
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.action->isEnabled());
        QCOMPARE(listLines(pairs), kRound1Pairs);
        QCOMPARE(round->text(), QStringLiteral("Runda 1"));
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
        // After pairing, keyboard focus is on the pair list, so Return can open the proposed line
        // at once.
        QCOMPARE(f.form->focusWidget(), pairs);
        QVERIFY(isFile(f.folder() / "Liga1R.txt"));
        QVERIFY(isFile(f.folder() / "Liga1K.txt"));
        QVERIFY(!isFile(f.folder() / "Liga.stt"));  // a round in progress is never saved

        // Table 2 first: a draw. Table 1 is still open, so it is proposed next.
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("200"));
        QVERIFY(!f.score->isVisible());
        QVERIFY(f.action->isEnabled());
        QCOMPARE(listLines(pairs), (QStringList{kRound1Pairs[0],
                                                QStringLiteral("2.            C.Lis - D.Mak      "
                                                               "      200 : 200"),
                                                kRound1Pairs[2]}));
        // The trailing "+" marks players whose table already has a score in the open round; the
        // unscored table 1 and the bye have none.
        QCOMPARE(listLines(standings),
                 (QStringList{QStringLiteral(" 1.Cezary Lis                  200  0.5 +"),
                              QStringLiteral(" 2.Dorota Mak                  200  0.5 +"),
                              QStringLiteral(" 3.Adam Nowak                    0  0.0"),
                              QStringLiteral(" 4.Beata Wiśniewska              0  0.0"),
                              QStringLiteral(" 5.Edward Zając                  0  0.0")}));
        // The first line still without a score, table 1, becomes the current row.
        QCOMPARE(pairs->currentRow(), 0);
        QCOMPARE(f.action->selectedPairLine(), 0);
        QCOMPARE(f.form->focusWidget(), pairs);
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
        // Scores are held for the open round only; nothing reaches the tournament totals before
        // acceptance.
        QCOMPARE(f.state.current_tournament->rounds_played, 0);  // nothing booked yet

        // The proposed line is entered straight away; the bye line is proposed last.
        QTest::keyClick(pairs, Qt::Key_Return);
        QCOMPARE(f.score->tableLabel()->text(), QStringLiteral("1"));
        QCOMPARE(f.score->player1Label()->text(), QStringLiteral("Adam Nowak"));
        QCOMPARE(f.score->player2Label()->text(), QStringLiteral("Beata Wiśniewska"));
        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("350"));
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Return);
        QTest::keyClicks(f.score->score2Edit(), QStringLiteral("300"));
        // Return in the second edit confirms the entry just as OK does; the panel closes and both
        // lists are redrawn.
        QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
        QCOMPARE(pairs->item(0)->text(),
                 QStringLiteral("1.          A.Nowak - B.Wiśniewska     350 : 300"));
        // Wiśniewska's 300 small points do not lift her above Lis and Mak at 0.5, so big points
        // rank first.
        QCOMPARE(listLines(standings),
                 (QStringList{QStringLiteral(" 1.Adam Nowak                  350  1.0 +"),
                              QStringLiteral(" 2.Cezary Lis                  200  0.5 +"),
                              QStringLiteral(" 3.Dorota Mak                  200  0.5 +"),
                              QStringLiteral(" 4.Beata Wiśniewska            300  0.0 +"),
                              QStringLiteral(" 5.Edward Zając                  0  0.0")}));
        // With every table scored, the bye line (row 2) is proposed last.
        QCOMPARE(pairs->currentRow(), 2);
        // RoundOK becomes enabled only now that all tables have scores.
        QCOMPARE(enabledButtons(f.action), withRoundOk());

        // Accepted: the standings are rebuilt, the bye credited, the files written.
        accept(f);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Koniec"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Na pewno zakończyć rundę?"));
        QVERIFY(!f.state.round_open);
        QCOMPARE(round->text(), QStringLiteral("Po 1 rundzie"));
        QCOMPARE(pairs->count(), 0);
        // Zając is credited 200 small and 0.5 big points for the bye. The "+" marks are gone
        // because no round is open.
        QCOMPARE(listLines(standings),
                 (QStringList{QStringLiteral(" 1.Adam Nowak                  350  1.0"),
                              QStringLiteral(" 2.Cezary Lis                  200  0.5"),
                              QStringLiteral(" 3.Dorota Mak                  200  0.5"),
                              QStringLiteral(" 4.Edward Zając                200  0.5"),
                              QStringLiteral(" 5.Beata Wiśniewska            300  0.0")}));
        QCOMPARE(enabledButtons(f.action), kNoRoundButtons);
        // Acceptance writes the standings report, the results report and the state file.
        for (const char* file : {"Liga1.txt", "Liga1W.txt", "Liga.stt"})
            QVERIFY2(isFile(f.folder() / file), file);
        {
            // The load is scoped so the loaded copy is dropped before round 2 is paired. It must
            // show one played round with one stored round.
            const auto saved = loadSaved(f);
            QVERIFY(saved != nullptr);
            QCOMPARE(saved->rounds_played, 1);
            QCOMPARE(saved->rounds.size(), size_t{1});
        }

        // Round 2 reads the standings order; the bye goes to the last player
        // with the most games, Wiśniewska.
        pairDanish(f);
        // The pairs follow the standings after round 1: places 1 and 2 (Nowak, Lis), then 3 and 4
        // (Mak, Zając), with 5th-placed Wiśniewska on the bye.
        QCOMPARE(listLines(pairs),
                 (QStringList{QStringLiteral("1.          A.Nowak - C.Lis           "),
                              QStringLiteral("2.            D.Mak - E.Zając         "),
                              QStringLiteral("3.     B.Wiśniewska - PAUZA")}));
        QCOMPARE(round->text(), QStringLiteral("Runda 2"));
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
        QVERIFY(isFile(f.folder() / "Liga2R.txt"));
        QVERIFY(isFile(f.folder() / "Liga2K.txt"));

        // Table 1 is scored, so table 2 (row 1) becomes the proposed line. RoundOK stays off while
        // table 2 is unscored.
        enterScores(f, 0, QStringLiteral("280"), QStringLiteral("310"));
        QCOMPARE(pairs->currentRow(), 1);
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
        // A negative score is accepted as it stands.
        enterScores(f, 1, QStringLiteral("-15"), QStringLiteral("420"));
        QCOMPARE(pairs->item(1)->text(),
                 QStringLiteral("2.            D.Mak - E.Zając          -15 : 420"));
        // Worked totals: Zając 200+420=620, Lis 200+310=510, Nowak 350+280=630, Mak 200-15=185. At
        // equal 1.5 big points, Zając's 620 puts him above Lis's 510. Wiśniewska has no "+"
        // because she has the bye.
        QCOMPARE(listLines(standings),
                 (QStringList{QStringLiteral(" 1.Edward Zając                620  1.5 +"),
                              QStringLiteral(" 2.Cezary Lis                  510  1.5 +"),
                              QStringLiteral(" 3.Adam Nowak                  630  1.0 +"),
                              QStringLiteral(" 4.Dorota Mak                  185  0.5 +"),
                              QStringLiteral(" 5.Beata Wiśniewska            300  0.0")}));
        QCOMPARE(enabledButtons(f.action), withRoundOk());

        accept(f);
        QCOMPARE(round->text(), QStringLiteral("Po 2 rundzie"));
        QCOMPARE(pairs->count(), 0);
        // After acceptance, Wiśniewska's bye adds 200 and 0.5 (300+200=500), lifting her above
        // Mak, who also has 0.5 but 185 small points.
        QCOMPARE(listLines(standings),
                 (QStringList{QStringLiteral(" 1.Edward Zając                620  1.5"),
                              QStringLiteral(" 2.Cezary Lis                  510  1.5"),
                              QStringLiteral(" 3.Adam Nowak                  630  1.0"),
                              QStringLiteral(" 4.Beata Wiśniewska            500  0.5"),
                              QStringLiteral(" 5.Dorota Mak                  185  0.5")}));
        QCOMPARE(enabledButtons(f.action), kNoRoundButtons);
        for (const char* file : {"Liga2.txt", "Liga2W.txt"})
            QVERIFY2(isFile(f.folder() / file), file);
        const auto saved = loadSaved(f);
        QVERIFY(saved != nullptr);
        QCOMPARE(saved->rounds_played, 2);
        // The saved leader is Zając with 620. His 1.5 big points are stored as 3, so the state
        // file keeps big points in halves.
        QCOMPARE(saved->participants.front()->small_points, 620);
        QCOMPARE(saved->participants.front()->big_points, 3);
        // Only the two acceptance questions were shown over both rounds; no error came up.
        QCOMPARE(f.messages.shown().size(), size_t{2});  // the two questions, nothing else
    }

    // A confirmation redraws only the lines that changed: both lists end as a
    // full redraw of the open round shows them, and the bye line keeps its item.
    void confirmationShowsWhatAFullRedrawShows_data() {
        // Each row lists the entries in order. Each entry is a pair-line index and the two scores,
        // separated by colons; entries are separated by semicolons.
        QTest::addColumn<QString>("entries");  // "line:first:second;..."
        QTest::newRow("first table") << "0:350:300";
        QTest::newRow("second table, then the first") << "1:200:200;0:350:300";
        // Entering table 1 again with new scores must redraw both lists just as a full redraw
        // would, including the new standings order.
        QTest::newRow("a table entered again reorders") << "0:350:300;1:200:200;0:100:400";
        // Both ends of the accepted score range, entered on both tables.
        QTest::newRow("the widest scores") << "1:-99999:99999;0:99999:-99999";
        // Confirming unchanged scores must leave the lists as a full redraw shows them.
        QTest::newRow("the same scores again") << "0:300:300;0:300:300";
    }

    // After each entry, the pair list, the live standings and the proposed row must equal what
    // open_round_view computes from the state from scratch.
    void confirmationShowsWhatAFullRedrawShows() {
        QFETCH(QString, entries);
        PlayFixture f;
        pairDanish(f);
        QListWidget* pairs = f.action->pairList();
        QListWidget* standings = f.action->classificationList();
        // The bye line's item pointer is kept; comparing pointers later proves the item was never
        // replaced, not just that its text matches.
        const QListWidgetItem* byeLine = pairs->item(2);
        for (const QString& entry : entries.split(QLatin1Char(';'))) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            enterScores(f, parts[0].toInt(), parts[1], parts[2]);
            const ScoreEntryResult full = open_round_view(f.state);
            QCOMPARE(listLines(pairs), toQtLines(full.pair_lines));
            QCOMPARE(listLines(standings), toQtLines(full.live_standings));
            QCOMPARE(pairs->currentRow(), full.proposed_line);
            QCOMPARE(pairs->item(2), byeLine);
        }
        // No entry in any row may cause a message, so every data row holds only valid scores.
        QVERIFY(f.messages.shown().empty());
    }

    // Covers the ways the score panel is opened and the refusal of empty or non-numeric scores.
    void scorePanelOpensTablesAndRefusesAnEmptyScore() {
        PlayFixture f;
        pairDanish(f);
        QListWidget* pairs = f.action->pairList();

        // The bye line opens nothing.
        pairs->setCurrentRow(2);
        QTest::keyClick(pairs, Qt::Key_Return);
        QTest::mouseClick(f.action->scoreButton(), Qt::LeftButton);
        QVERIFY(!f.score->isVisible());
        QVERIFY(f.action->isEnabled());

        // No line selected: "Podaj Wynik" opens table 1.
        pairs->clearSelection();
        QCOMPARE(f.action->selectedPairLine(), -1);
        QTest::mouseClick(f.action->scoreButton(), Qt::LeftButton);
        QVERIFY(f.score->isVisible());
        QVERIFY(!f.action->isEnabled());
        QCOMPARE(f.score->tableLabel()->text(), QStringLiteral("1"));
        QCOMPARE(f.score->player1Label()->text(), QStringLiteral("Adam Nowak"));

        // An empty second score is refused; the panel keeps what was typed
        // and the next digits go to the empty edit.
        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("abc"));
        // With letters in the first edit and nothing in the second, the empty-score message wins,
        // so the check for an empty edit comes before the check for an integer.
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Return);
        QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Proszę podać wynik"));
        QVERIFY(f.score->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.score->score2Edit());
        QCOMPARE(f.score->score1Edit()->text(), QStringLiteral("abc"));
        // A refused entry stores nothing; the first slot of score_array keeps kNoScore.
        QCOMPARE(f.state.score_array[0], kNoScore);

        // Letters are no score: refused naming the edit, never taken as 0.
        QTest::keyClicks(f.score->score2Edit(), QStringLiteral("12"));
        QTest::mouseClick(f.score->okButton(), Qt::LeftButton);
        QVERIFY(f.score->isVisible());
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(
            f.messages.shown()[1].text,
            QStringLiteral("Pole „Wynik pierwszego zawodnika” musi zawierać liczbę całkowitą."));
        QCOMPARE(f.state.score_array[0], kNoScore);
        // After the refusal, focus returns to the first edit with its text selected, so the typed
        // "0" replaces "abc".
        QCOMPARE(QApplication::focusWidget(), f.score->score1Edit());
        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("0"));  // over the selected "abc"
        QTest::mouseClick(f.score->okButton(), Qt::LeftButton);
        QVERIFY(!f.score->isVisible());
        // Slots 0 and 1 of score_array hold table 1's two scores.
        QCOMPARE(f.state.score_array[0], 0);
        QCOMPARE(f.state.score_array[1], 12);

        // Re-opened by a double click: empty edits; "Anuluj" keeps the scores.
        QListWidgetItem* first = pairs->item(0);
        // A single click selects the line before the double click opens it at the same point.
        const QPoint at = pairs->visualItemRect(first).center();
        QTest::mouseClick(pairs->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(pairs->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(f.score->isVisible());
        // The panel opens with empty edits even though the table already has stored scores.
        QVERIFY(f.score->score1Edit()->text().isEmpty());
        QVERIFY(f.score->score2Edit()->text().isEmpty());
        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("999"));
        // Cancel discards the typed 999 and leaves the stored 0 : 12 as it was.
        QTest::mouseClick(f.score->cancelButton(), Qt::LeftButton);
        QVERIFY(!f.score->isVisible());
        QVERIFY(f.action->isEnabled());
        QCOMPARE(f.state.score_array[0], 0);
        QCOMPARE(pairs->item(0)->text(),
                 QStringLiteral("1.          A.Nowak - B.Wiśniewska       0 : 12 "));

        // Confirming again replaces them.
        enterScores(f, 0, QStringLiteral("410"), QStringLiteral("390"));
        QCOMPARE(f.state.score_array[0], 410);
        QCOMPARE(f.state.score_array[1], 390);
        QCOMPARE(f.messages.shown().size(), size_t{2});
    }

    // A slip is refused before anything is stored, and the focus goes to the
    // edit that needs the next keystroke, its text selected for retyping.
    void scoreSlipsSendTheFocusToTheEditToCorrect() {
        PlayFixture f;
        pairDanish(f);
        QListWidget* pairs = f.action->pairList();
        pairs->setCurrentRow(0);
        QTest::keyClick(pairs, Qt::Key_Return);
        QLineEdit* first = f.score->score1Edit();
        QLineEdit* second = f.score->score2Edit();
        const QString range = QStringLiteral("Wynik musi leżeć w przedziale od -99999 do 99999.");
        const struct {
            const char* first;
            const char* second;
            QLineEdit* focus;
            QString message;
        } cases[] = {
            {"", "300", first, QStringLiteral("Proszę podać wynik")},
            {"350", "", second, QStringLiteral("Proszę podać wynik")},
            {"99999999999", "300", first, range},
            {"350", "100000", second, range},
            // Letters or a fraction are no score, never stored as 0.
            {"abc", "300", first,
             QStringLiteral("Pole „Wynik pierwszego zawodnika” musi zawierać liczbę całkowitą.")},
            {"350", "12,5", second,
             QStringLiteral("Pole „Wynik drugiego zawodnika” musi zawierać liczbę całkowitą.")},
            {"-100000", "-99999999999", first, range},
        };
        for (const auto& c : cases) {
            first->setText(QString::fromLatin1(c.first));
            second->setText(QString::fromLatin1(c.second));
            // Cleared per case so each case sees exactly the one message it caused.
            f.messages.clear();
            QTest::mouseClick(f.score->okButton(), Qt::LeftButton);
            QCOMPARE(f.messages.shown().size(), size_t{1});
            QCOMPARE(f.messages.shown()[0].text, c.message);
            QVERIFY(f.score->isVisible());
            QCOMPARE(QApplication::focusWidget(), c.focus);
            // The selection must cover the whole text, so the next keystroke replaces it.
            QCOMPARE(c.focus->selectedText(), c.focus->text());
            // score_array has five entries and all must still be kNoScore after any refusal.
            QCOMPARE(f.state.score_array, std::vector<int>(5, kNoScore));
        }
        // The slip is typed over, and the round goes on.
        QTest::keyClicks(first, QStringLiteral("350"));
        QCOMPARE(first->text(), QStringLiteral("350"));
        // -99999, the lowest value in range, is accepted and stored.
        second->setText(QStringLiteral("-99999"));
        QTest::keyClick(second, Qt::Key_Return);
        QVERIFY(!f.score->isVisible());
        QCOMPARE(f.state.score_array[0], 350);
        QCOMPARE(f.state.score_array[1], -99999);
    }

    // Wide enough for "-99999", nowhere near the width of the window.
    void scoreEditsAreAsWideAsAFiveDigitScore() {
        PlayFixture f;
        pairDanish(f);
        QTest::mouseClick(f.action->scoreButton(), Qt::LeftButton);
        for (QLineEdit* edit : {f.score->score1Edit(), f.score->score2Edit()}) {
            QVERIFY(edit->width() >
                    edit->fontMetrics().horizontalAdvance(QStringLiteral("-99999")));
            QVERIFY2(edit->width() < f.form->width() / 4,
                     qPrintable(QString::number(edit->width())));
        }
    }

    // Acceptance is blocked while a table is unscored, a "no" to the question changes nothing, and
    // a full game history is refused before the question.
    void acceptanceIsRefusedOrDeclinedWithoutChange() {
        PlayFixture f;
        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));

        // With a table unscored the button cannot be pressed at all...
        QVERIFY(!f.action->roundOkButton()->isEnabled());
        QTest::mouseClick(f.action->roundOkButton(), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        // ...and the handler itself refuses before asking anything.
        acceptRound(*f.form, *f.action);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Nie podano wszystkich wynikow"));
        QVERIFY(f.state.round_open);
        QCOMPARE(f.state.score_array[0], 350);

        // "No" to the question keeps the round open with its scores.
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("210"));
        f.messages.clear();
        // The scripted answer for the next question is "no".
        f.messages.answerNext(false);
        QTest::mouseClick(f.action->roundOkButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Koniec"));
        QVERIFY(f.state.round_open);
        QCOMPARE(f.state.current_tournament->rounds_played, 0);
        QCOMPARE(f.action->pairList()->count(), 3);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        QCOMPARE(enabledButtons(f.action), withRoundOk());
        // Declining writes no standings report and leaves the round, its lines and its buttons as
        // they were.
        QVERIFY(!isFile(f.folder() / "Liga1.txt"));

        // A history that is full: refused before the question, nothing booked.
        f.messages.clear();
        // Participant 2's game count is set to kMaxGames so that booking the round would exceed
        // the history.
        participant_& full = *f.state.current_tournament->participants[2];
        full.games = kMaxGames;
        const int small = full.small_points;
        // Only the error is shown, not the question. The unchanged small points and round label
        // show that nothing was booked.
        QTest::mouseClick(f.action->roundOkButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("250")));
        QVERIFY(f.state.round_open);
        QCOMPARE(f.state.current_tournament->rounds_played, 0);
        QCOMPARE(full.small_points, small);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        QVERIFY(!isFile(f.folder() / "Liga.stt"));
    }

    // Directories at the paths of the standings report and the state file make those writes fail.
    // The round is still accepted and the error names each failing file.
    void unwritableFilesAreNamedAndTheRoundStaysAccepted() {
        PlayFixture f;
        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("210"));
        // Folders where the standings report and the state file belong.
        std::filesystem::create_directory(f.folder() / "Liga1.txt");
        std::filesystem::create_directory(f.folder() / "Liga.stt");

        accept(f);
        // Two messages: the acceptance question, then one error that names both failing paths.
        QCOMPARE(f.messages.shown().size(), size_t{2});
        const ShownMessage& failure = f.messages.shown()[1];
        QCOMPARE(failure.caption, QStringLiteral("Błąd"));
        QVERIFY2(failure.text.contains(QStringLiteral("Liga1.txt")), qPrintable(failure.text));
        QVERIFY2(failure.text.contains(QStringLiteral("Liga.stt")), qPrintable(failure.text));
        // The results report did not fail on its own, so it is not named.
        QVERIFY(!failure.text.contains(QStringLiteral("Liga1W.txt")));

        // The round is accepted all the same, and the screen shows it.
        QVERIFY(!f.state.round_open);
        QCOMPARE(f.state.current_tournament->rounds_played, 1);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Po 1 rundzie"));
        QCOMPARE(f.action->pairList()->count(), 0);
        QCOMPARE(f.action->classificationList()->count(), 5);
        QCOMPARE(enabledButtons(f.action), kNoRoundButtons);
        // The round's files are replaced together or not at all: the results
        // report that could be written waits with the others.
        QVERIFY(!isFile(f.folder() / "Liga1W.txt"));
    }

    // A directory at the pairing-report path makes that report fail. The round still opens, with
    // its pairs listed, and the other report Liga1R.txt is written.
    void unwritablePairingReportIsNamedAndTheRoundIsOpen() {
        PlayFixture f;
        std::filesystem::create_directory(f.folder() / "Liga1K.txt");
        pairDanish(f);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY2(f.messages.shown()[0].text.contains(QStringLiteral("Liga1K.txt")),
                 qPrintable(f.messages.shown()[0].text));
        QVERIFY(f.state.round_open);
        QCOMPARE(listLines(f.action->pairList()), kRound1Pairs);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.action->isEnabled());
        QVERIFY(isFile(f.folder() / "Liga1R.txt"));
    }

    // With a tournament name containing Polish letters, the reports and the state file are written
    // in a folder of that name inside the data directory, and the state loads back.
    void stateFileLiesBesideTheReportsUnderAPolishName() {
        PlayFixture f(QStringLiteral("Liga_Łódź"));
        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("210"));
        accept(f);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.folder(), f.dataDir() / "Liga_Łódź");
        for (const char* file : {"Liga_Łódź1R.txt", "Liga_Łódź1.txt", "Liga_Łódź.stt"})
            QVERIFY2(isFile(f.folder() / file), file);
        // Nothing went beside the folder the director knows.
        int entries = 0;
        // Counts everything directly in the data directory; anything written outside the
        // tournament folder would raise the count.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(f.dataDir()))
            ++entries;
        QCOMPARE(entries, 3);  // the register, the settings and the tournament folder
        // Loading by the Polish name finds the state file written beside the reports.
        const auto saved = loadSaved(f);
        QVERIFY(saved != nullptr);
        QCOMPARE(saved->rounds_played, 1);
    }

    // Closing the window during a round: the question keeps its text and
    // names the open round; between rounds it is the plain question.
    void closeQuestionNamesTheOpenRound() {
        PlayFixture f;
        pairDanish(f);
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("210"));
        f.messages.clear();
        f.messages.answerNext(false);
        // Answering "no" makes close() return false and keeps the window open.
        QVERIFY(!f.form->close());
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Koniec"));
        // Only table 2 is scored, so one of the two tables is counted; the bye line is not counted
        // as a table.
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Czy na pewno zakończyć program?\n\nRunda 1 nie została "
                                "zaakceptowana (wyniki 1 z 2 stołów). Po ponownym uruchomieniu "
                                "można ją przywrócić przez \"Kontynuacja Turnieju\"."));

        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        // After acceptance no round is open, so the plain question follows.
        accept(f);
        f.messages.clear();
        f.messages.answerNext(false);
        QVERIFY(!f.form->close());
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Czy na pewno zakończyć program?"));
    }
};

// Creates the QApplication and runs every private slot of RoundPlayTest, including each data row
// of the data-driven test.
QTEST_MAIN(RoundPlayTest)
#include "test_round_play.moc"
