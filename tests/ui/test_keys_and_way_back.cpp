// The keys as on every desktop (Enter presses the focused button, Escape is
// the panel's way back), the focus where the next key is expected, the
// correction opened by a double click below its list, and "Powrót do menu"
// on the action panel between rounds and during one.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "play_fixture.h"
#include "round/equalisations.h"
#include "ui/half_setting_panel.h"
#include "ui/load_screen.h"
#include "ui/main_menu.h"
#include "ui/repair_panel.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Where a row of a list starts, in the main window.
int rowTop(const QListWidget* list, int row) {
    return list->viewport()
        ->mapTo(list->window(), list->visualItemRect(list->item(row)).topLeft())
        .y();
}

void doubleClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Round 1 of the five players: both tables scored and accepted.
void playRound1(PlayFixture& f) {
    pairDanish(f);
    enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
    enterScores(f, 1, QStringLiteral("280"), QStringLiteral("320"));
    accept(f);
    QCOMPARE(f.state.current_tournament->rounds_played, 1);
}

LoadPanel* loadPanel(PlayFixture& f) {
    return qobject_cast<LoadPanel*>(f.form->panel(QStringLiteral("LoadPanel")));
}

// "Kontynuacja Turnieju" from the main menu, the name typed and Enter.
void continueTournament(PlayFixture& f) {
    QTest::mouseClick(f.form->mainMenu()->loadButton(), Qt::LeftButton);
    QTest::keyClicks(loadPanel(f)->nameEdit(), QStringLiteral("Liga"));
    QTest::keyClick(loadPanel(f)->nameEdit(), Qt::Key_Return);
}

// With SELVANO_SHOTS naming a folder, the window is saved there as a picture
// at the moments a reviewer wants to see; otherwise nothing happens.
void shot(PlayFixture& f, const char* name) {
    const QString folder = qEnvironmentVariable("SELVANO_SHOTS");
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    f.form->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) +
                        QStringLiteral(".png"));
}

}  // namespace

class KeysAndWayBackTest : public QObject {
    Q_OBJECT
  private slots:
    void enterPressesTheFocusedButton() {
        PlayFixture f;
        // The action panel's "Nowa runda", then the new round panel's system.
        f.action->newRoundButton()->setFocus();
        QTest::keyClick(f.action->newRoundButton(), Qt::Key_Return);
        QVERIFY(f.newRound->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.newRound->danishButton());
        QTest::keyClick(f.newRound->danishButton(), Qt::Key_Enter);  // the keypad's Enter too
        QVERIFY(f.state.round_open);
        QVERIFY(!f.newRound->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.action->pairList());

        // "Akceptuj wyniki rundy" once every table has its scores.
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        enterScores(f, 1, QStringLiteral("280"), QStringLiteral("320"));
        f.action->roundOkButton()->setFocus();
        f.messages.answerNext(true);
        QTest::keyClick(f.action->roundOkButton(), Qt::Key_Return);
        QCOMPARE(f.state.current_tournament->rounds_played, 1);

        // A main menu button.
        f.form->showOnly(QStringLiteral("MainPanel"));
        f.form->mainMenu()->settingsButton()->setFocus();
        QTest::keyClick(f.form->mainMenu()->settingsButton(), Qt::Key_Return);
        QVERIFY(f.form->panel(QStringLiteral("SettingPanel"))->isVisible());
    }

    void escapeIsThePanelsWayBack() {
        PlayFixture f;
        QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
        QVERIFY(f.newRound->isVisible());
        QTest::keyClick(f.newRound->danishButton(), Qt::Key_Escape);
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.action->isEnabled());
        QVERIFY(!f.state.round_open);

        // The half settings go back to the new round panel, which stays open.
        QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        auto* half = qobject_cast<HalfSettingPanel*>(f.form->panel("HalfSettingPanel"));
        QVERIFY(half->isVisible());
        QTest::keyClick(half->groupSizeEdit(), Qt::Key_Escape);
        QVERIFY(!half->isVisible());
        QVERIFY(f.newRound->isVisible());
        QVERIFY(f.newRound->isEnabled());
        QVERIFY(!f.state.round_open);
        QVERIFY(f.messages.shown().empty());
    }

    // Escape on the score panel closes it like "Anuluj"; a typed score is
    // only dropped after a question.
    void escapeOnTheScorePanelAsksBeforeATypedScoreIsLost() {
        PlayFixture f;
        pairDanish(f);
        QListWidget* pairs = f.action->pairList();
        pairs->setCurrentRow(0);
        QTest::keyClick(pairs, Qt::Key_Return);
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Escape);
        QVERIFY(!f.score->isVisible());
        QVERIFY(f.action->isEnabled());
        QVERIFY(f.messages.shown().empty());

        QTest::keyClick(pairs, Qt::Key_Return);
        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("350"));
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Escape);  // unanswered: No
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Potwierdź"));
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Na pewno zamknąć bez zapisania wpisanego wyniku?"));
        QVERIFY(f.score->isVisible());
        QCOMPARE(f.score->score1Edit()->text(), QStringLiteral("350"));
        f.messages.answerNext(true);
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Escape);
        QVERIFY(!f.score->isVisible());
        QCOMPARE(f.state.score_array, std::vector<int>(5, kNoScore));
    }

    // A double click on a table of the correction list opens it; the score
    // panel opens where it does in score entry, over the bottom of the window
    // with the picked table still in view, the first score selected for
    // retyping, and the list takes the keys again afterwards.
    void correctionOpensByDoubleClickBelowItsList() {
        PlayFixture f;
        playRound1(f);
        QTest::mouseClick(f.action->roundRepairButton(), Qt::LeftButton);
        auto* repair = qobject_cast<RepairPanel*>(f.form->panel(QStringLiteral("RepairPanel")));
        QVERIFY(repair->isVisible());
        auto* list = repair->findChild<QListWidget*>(QStringLiteral("RepairPairList"));
        doubleClickRow(list, 1);
        QVERIFY(f.score->isVisible());
        QCOMPARE(f.score->tableLabel()->text(), QStringLiteral("2"));
        QCOMPARE(f.score->score1Edit()->text(), QStringLiteral("280"));
        QCOMPARE(QApplication::focusWidget(), f.score->score1Edit());
        QCOMPARE(f.score->score1Edit()->selectedText(), QStringLiteral("280"));
        const QRect scoreAt = f.score->geometry();
        QVERIFY2(rowTop(list, 1) + list->visualItemRect(list->item(1)).height() <=
                     f.score->mapTo(f.form.get(), QPoint(0, 0)).y(),
                 "the picked table is under the score panel");

        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("290"));
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Return);
        QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
        QVERIFY(!f.score->isVisible());
        QCOMPARE(f.state.current_tournament->rounds[0]->scores[2], 290);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), 1);

        // Score entry opens the panel below the action panel again.
        QTest::mouseClick(repair->findChild<QPushButton*>(QStringLiteral("RepairBack")),
                          Qt::LeftButton);
        pairDanish(f);
        f.action->pairList()->setCurrentRow(0);
        QTest::keyClick(f.action->pairList(), Qt::Key_Return);
        QVERIFY(f.score->isVisible());
        QCOMPARE(f.score->geometry(), scoreAt);
        QVERIFY(rowTop(f.action->pairList(), 0) +
                    f.action->pairList()->visualItemRect(f.action->pairList()->item(0)).height() <=
                f.score->mapTo(f.form.get(), QPoint(0, 0)).y());
    }

    // Between rounds nothing is asked: the tournament is saved with what was
    // given since the last save and waits for its continuation, which puts
    // the focus on "Nowa runda".
    void wayBackBetweenRounds() {
        PlayFixture f;
        playRound1(f);
        give_equalisation(f.state, 4, "1,5", "20");
        const int given = f.state.current_tournament->participants[4]->number;
        QVERIFY(f.action->backToMenuButton()->isEnabled());
        QCOMPARE(f.action->backToMenuButton()->text(), QStringLiteral("Powrót do menu"));
        f.messages.clear();
        QTest::mouseClick(f.action->backToMenuButton(), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.form->mainMenu()->isVisible());
        QVERIFY(!f.action->isVisible());
        QVERIFY(!f.state.current_tournament);
        QVERIFY(f.state.register_list.players.empty());

        continueTournament(f);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.action->isVisible());
        QCOMPARE(f.state.current_tournament->rounds_played, 1);
        for (const auto& participant : f.state.current_tournament->participants) {
            QCOMPARE(participant->eq_big, participant->number == given ? 3 : 0);
            QCOMPARE(participant->eq_small, participant->number == given ? 20 : 0);
        }
        QCOMPARE(QApplication::focusWidget(), f.action->newRoundButton());
    }

    // During a round the question says the round is kept; the continuation
    // offers it back and puts the focus on the next table to enter.
    void wayBackDuringARoundKeepsTheRound() {
        PlayFixture f;
        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        f.messages.clear();
        QTest::mouseClick(f.action->backToMenuButton(), Qt::LeftButton);  // unanswered: No
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Wrócić do menu?\n\nRunda 1 nie została zaakceptowana (wyniki 1 z "
                                "2 stołów). Runda pozostaje zapisana i \"Kontynuacja Turnieju\" "
                                "ją przywróci."));
        QVERIFY(f.action->isVisible());
        QVERIFY(f.state.round_open);
        shot(f, "item8-after-action-panel-during-round");

        f.messages.answerNext(true);
        QTest::mouseClick(f.action->backToMenuButton(), Qt::LeftButton);
        QVERIFY(f.form->mainMenu()->isVisible());
        QVERIFY(!f.state.current_tournament);
        QVERIFY(!f.state.round_open);

        f.messages.clear();
        f.messages.answerNext(true);  // "Przywrócić tę rundę?"
        continueTournament(f);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QVERIFY(f.messages.shown()[0].text.endsWith(QStringLiteral("Przywrócić tę rundę?")));
        QVERIFY(f.state.round_open);
        QCOMPARE(f.state.score_array[0], 350);
        QCOMPARE(QApplication::focusWidget(), f.action->pairList());
        QCOMPARE(f.action->pairList()->currentRow(), 1);
        QTest::keyClick(f.action->pairList(), Qt::Key_Return);
        QVERIFY(f.score->isVisible());
        QCOMPARE(f.score->tableLabel()->text(), QStringLiteral("2"));
    }

    // A tournament ended without ranking is marked on the load screen's list
    // and, once "Wczytaj automatycznie" took it in, on the archive screen's.
    void endedTournamentsAreMarked() {
        PlayFixture f;
        playRound1(f);
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endNoRankingButton(), Qt::LeftButton);
        QVERIFY(f.form->mainMenu()->isVisible());

        QTest::mouseClick(f.form->mainMenu()->loadButton(), Qt::LeftButton);
        auto* saved = loadPanel(f)->findChild<QListWidget*>(QStringLiteral("SavedTourList"));
        QCOMPARE(saved->count(), 1);
        QCOMPARE(saved->item(0)->text(), QStringLiteral("2026-12-15  Liga  (zakończony)"));
        shot(f, "item8-after-saved-tournaments");
        QTest::keyClick(loadPanel(f)->nameEdit(), Qt::Key_Escape);
        QVERIFY(!loadPanel(f)->isVisible());

        QTest::mouseClick(f.form->mainMenu()->databaseButton(), Qt::LeftButton);
        QWidget* archive = f.form->panel(QStringLiteral("DatabasePanel"));
        QVERIFY(archive->isVisible());
        QTest::mouseClick(archive->findChild<QPushButton*>(QStringLiteral("btAutomaticDatabase")),
                          Qt::LeftButton);
        auto* list = archive->findChild<QListWidget*>(QStringLiteral("TourList"));
        QVERIFY(list != nullptr);
        QCOMPARE(list->count(), 1);
        QVERIFY2(list->item(0)->text().endsWith(QStringLiteral("  (zakończony bez rankingu)")),
                 qPrintable(list->item(0)->text()));
        shot(f, "item8-after-automatic-load");
    }

    // While a tournament of the archive is edited, "Zatwierdź zmiany" is the
    // only way back.
    void noWayBackWhileAnArchivedTournamentIsEdited() {
        PlayFixture f;
        f.action->setArchivedEditMode(true);
        QVERIFY(!f.action->backToMenuButton()->isVisible());
        f.action->setArchivedEditMode(false);
        QVERIFY(f.action->backToMenuButton()->isVisibleTo(f.action));
    }
};

QTEST_MAIN(KeysAndWayBackTest)
#include "test_keys_and_way_back.moc"
