// The hall display: "Ekran dla zawodników" opens it as a window of its own
// (one screen here); it shows the pairing of the open round with the scores
// as they are entered and the standings between rounds, follows every change
// at once, pages a long list by itself, stays on under the lock and changes
// nothing when it is closed.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "core/cp1250.h"
#include "play_fixture.h"
#include "round/standings.h"
#include "ui/action_screen.h"
#include "ui/hall_display.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

HallDisplay* openDisplay(PlayFixture& f) {
    QTest::mouseClick(f.action->hallButton(), Qt::LeftButton);
    return f.form->findChild<HallDisplay*>(QStringLiteral("HallDisplay"));
}

QTableWidget* hallTable(HallDisplay* display) {
    return display->findChild<QTableWidget*>(QStringLiteral("HallTable"));
}

QString hallTitle(HallDisplay* display) {
    return display->findChild<QLabel*>(QStringLiteral("HallTitle"))->text();
}

// The rows shown, each cell's text joined with " | ".
QStringList hallRows(HallDisplay* display) {
    QTableWidget* table = hallTable(display);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// A picture of the display for the notes, when SELVANO_HALL_SHOTS names a folder.
void keepPicture(HallDisplay* display, const QString& name) {
    const QString folder = qEnvironmentVariable("SELVANO_HALL_SHOTS");
    if (!folder.isEmpty())
        QVERIFY(display->grab().save(folder + QStringLiteral("/") + name));
}

QStringList headings(HallDisplay* display) {
    QTableWidget* table = hallTable(display);
    QStringList names;
    for (int c = 0; c < table->columnCount(); ++c)
        names << table->horizontalHeaderItem(c)->text();
    return names;
}

}  // namespace

class HallDisplayTest : public QObject {
    Q_OBJECT
  private slots:
    void followsTheRoundFromPairingToStandings() {
        PlayFixture f;
        QCOMPARE(f.action->hallButton()->text(), QStringLiteral("Ekran dla zawodników"));
        QVERIFY(f.action->hallButton()->isEnabled());
        HallDisplay* display = openDisplay(f);
        QVERIFY(display != nullptr);
        QVERIFY(display->isVisible());
        QVERIFY(display->isWindow());
        QVERIFY(!display->isFullScreen());  // one screen: a window
        QCOMPARE(hallTitle(display), QStringLiteral("Liga - lista startowa"));
        QTRY_COMPARE(hallRows(display).size(), 5);

        pairDanish(f);
        QTRY_COMPARE(hallTitle(display), QStringLiteral("Liga - Runda 1"));
        QCOMPARE(headings(display),
                 (QStringList{QStringLiteral("Stół"), "Zawodnik", "Wynik", "Zawodnik"}));
        QTRY_COMPARE(hallRows(display),
                     (QStringList{QStringLiteral("1 | Adam Nowak |  | Beata Wiśniewska"),
                                  QStringLiteral("2 | Cezary Lis |  | Dorota Mak"),
                                  QStringLiteral("3 | Edward Zając |  | PAUZA")}));

        enterScores(f, 1, QStringLiteral("310"), QStringLiteral("290"));
        QTRY_COMPARE(hallRows(display).value(1),
                     QStringLiteral("2 | Cezary Lis | 310 : 290 | Dorota Mak"));
        enterScores(f, 0, QStringLiteral("200"), QStringLiteral("400"));
        QTRY_COMPARE(hallRows(display).value(0),
                     QStringLiteral("1 | Adam Nowak | 200 : 400 | Beata Wiśniewska"));
        keepPicture(display, QStringLiteral("hall-pairing.png"));

        accept(f);
        QTRY_COMPARE(hallTitle(display), QStringLiteral("Liga po 1 rundzie"));
        QCOMPARE(headings(display), (QStringList{"Miejsce", "Zawodnik", "RAZEM", "p-ty"}));
        QTRY_COMPARE(hallRows(display).value(0),
                     QStringLiteral("1 | Beata Wiśniewska | 1.0 | 400"));
        QCOMPARE(hallRows(display).size(), 5);
        keepPicture(display, QStringLiteral("hall-standings.png"));
    }

    void markupInANameShowsAsTyped() {
        // A table item shows plain text: nothing in a name is read as markup.
        PlayFixture f;
        f.state.current_tournament->participants[0]->player->first_name = "<b>&\"";
        HallDisplay* display = openDisplay(f);
        QVERIFY(hallRows(display).join("\n").contains(QStringLiteral("<b>&\"")));
    }

    void staysOnUnderTheLockAndClosingChangesNothing() {
        PlayFixture f;
        HallDisplay* display = openDisplay(f);
        pairDanish(f);
        QTRY_COMPARE(hallRows(display).size(), 3);
        QTest::mouseClick(f.action->lockButton(), Qt::LeftButton);
        QVERIFY(!f.action->isEnabled());
        QVERIFY(display->isEnabled());
        QVERIFY(display->isVisible());
        // Only the round is shown: no buttons, no edits of the director.
        QVERIFY(display->findChildren<QPushButton*>().isEmpty());
        QVERIFY(display->findChildren<QLineEdit*>().isEmpty());

        const std::vector<int> pairs = f.state.pair_array;
        const std::vector<int> scores = f.state.score_array;
        QPointer<HallDisplay> watched(display);
        display->close();
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(f.state.pair_array, pairs);
        QCOMPARE(f.state.score_array, scores);
        QVERIFY(f.state.round_open);
        QVERIFY(f.form->isVisible());
    }

    void aSecondClickBringsTheOpenDisplayForward() {
        PlayFixture f;
        HallDisplay* first = openDisplay(f);
        QTest::mouseClick(f.action->hallButton(), Qt::LeftButton);
        QCOMPARE(f.form->findChildren<HallDisplay*>().size(), 1);
        QCOMPARE(f.form->findChild<HallDisplay*>(), first);
    }

    void aLongListTurnsItsPagesByItself() {
        PlayFixture f;
        HallDisplay* display = openDisplay(f);
        display->resize(800, 300);  // a few rows a page
        QTRY_VERIFY(display->rowsPerPage() < 5);
        QTRY_VERIFY(display->pageCount() > 1);
        const int pages = display->pageCount();
        const QStringList first = hallRows(display);
        QCOMPARE(display->page(), 0);
        QCOMPARE(display->findChild<QLabel*>(QStringLiteral("HallPage"))->text(),
                 QStringLiteral("Strona 1 z %1").arg(pages));
        auto* timer = display->findChild<QTimer*>(QStringLiteral("HallPageTimer"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), HallDisplay::kPageSeconds * 1000);
        // The pages turn by themselves; quicker here than in the hall.
        timer->setInterval(250);
        QTRY_COMPARE(display->page(), 1);
        QTRY_COMPARE(display->page(), 0);
        timer->stop();
        QCOMPARE(hallRows(display), first);  // back at the first page
        display->showNextPage();
        QVERIFY(hallRows(display) != first);
        QCOMPARE(display->page(), 1);
        QVERIFY(hallRows(display).value(0).startsWith(QString::number(display->rowsPerPage() + 1) +
                                                      QStringLiteral(" | ")));
    }
};

QTEST_MAIN(HallDisplayTest)
#include "test_hall_display.moc"
