// Changing a round from the screens: cancelling the open round, equalisations
// between rounds and the manual change of the pairing; the action panel and
// the files after each step.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <map>
#include <string>

#include "play_fixture.h"
#include "reports/pairing_reports.h"
#include "ui/add_ptt_panel.h"
#include "ui/equal_panel.h"
#include "ui/hand_panel.h"
#include "ui/repair_panel.h"
#include "ui/round_cancellation.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Enabled buttons, by object name, while no round is open and none has been accepted. The lists
// are kept sorted for comparison with enabledButtons.
const QStringList kNoRoundFirst =
    sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj", "PrintReports",
            "HallScreen", "CsvExport", "BackToMenu"});
// Once a round has been accepted, the correction button is enabled as well.
const QStringList kNoRoundLater = sorted(kNoRoundFirst + QStringList{"RoundRepairB"});
// While a round is open. RoundOK is added only once every table has a score.
const QStringList kRound = sorted({"Score", "RoundCancel", "HandChange", "AddPtT", "Blokuj",
                                   "PrintReports", "HallScreen", "CsvExport", "BackToMenu"});

// Round 1 of the register: Nowak, Wiśniewska, Lis and Mak by rating, Zając has the bye.
const QStringList kRound1Pairs = {
    QStringLiteral("1.          A.Nowak - B.Wiśniewska    "),
    QStringLiteral("2.            C.Lis - D.Mak           "),
    QStringLiteral("3.          E.Zając - PAUZA"),
};

// The standings before any round: every participant has 0 small points and 0.0 big points, in
// start order.
const QStringList kStartStandings = {
    QStringLiteral(" 1.Adam Nowak                    0  0.0"),
    QStringLiteral(" 2.Beata Wiśniewska              0  0.0"),
    QStringLiteral(" 3.Cezary Lis                    0  0.0"),
    QStringLiteral(" 4.Dorota Mak                    0  0.0"),
    QStringLiteral(" 5.Edward Zając                  0  0.0"),
};

void cancel(PlayFixture& f, bool yes) {
    // The answer must be queued before the click, because the question is asked during the click.
    f.messages.answerNext(yes);
    QTest::mouseClick(f.action->roundCancelButton(), Qt::LeftButton);
}

bool isFile(const std::filesystem::path& path) {
    return std::filesystem::is_regular_file(path);
}

QByteArray readBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    // A failed read gives a marker string, so an equality check fails and shows it instead of
    // matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

QString readLatin(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(cannot read)");
    // Latin-1 maps each byte to one character, so the whole file is compared byte for byte.
    return QString::fromLatin1(file.readAll());
}

void selectLine(QListWidget* list, int line) {
    // Setting the current row is expected to select it too. A failed QVERIFY here returns only
    // from this helper.
    list->setCurrentRow(line);
    QVERIFY(list->item(line)->isSelected());
}

void playRound1(PlayFixture& f) {
    // Table 1 is won 350:300 and table 2 drawn 200:200. The bye at table 3 needs no score.
    pairDanish(f);
    enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
    enterScores(f, 1, QStringLiteral("200"), QStringLiteral("200"));
    accept(f);
}

}  // namespace

class RoundChangesTest : public QObject {
    Q_OBJECT
  private slots:
    void cancellingTheFirstRound() {
        PlayFixture f;
        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        const QStringList scoredPairs = listLines(f.action->pairList());
        // A table with an entered score marks its first player's standings line with " +".
        QVERIFY(listLines(f.action->classificationList())[0].endsWith(QStringLiteral(" +")));

        // "No" keeps the round with its scores.
        f.messages.clear();
        cancel(f, false);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Koniec"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Na pewno anulować rundę?"));
        QVERIFY(f.state.round_open);
        QCOMPARE(f.state.score_array[0], 350);
        QCOMPARE(listLines(f.action->pairList()), scoredPairs);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        QCOMPARE(enabledButtons(f.action), kRound);

        // Answering yes empties the pairing and the score arrays, and clears the pair list and the
        // round label.
        cancel(f, true);
        QVERIFY(!f.state.round_open);
        QVERIFY(f.state.pair_array.empty());
        QVERIFY(f.state.score_array.empty());
        QCOMPARE(f.action->pairList()->count(), 0);
        QVERIFY(f.action->roundLabel()->text().isEmpty());
        QCOMPARE(listLines(f.action->classificationList()), kStartStandings);
        QCOMPARE(enabledButtons(f.action), kNoRoundFirst);
        // After cancelling, the focus goes back to the new round button.
        QCOMPARE(f.form->focusWidget(), f.action->newRoundButton());
        QVERIFY(!std::filesystem::exists(f.folder() / "Liga.stt"));  // nothing saved

        // The next round is round 1 again.
        pairDanish(f);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        QCOMPARE(listLines(f.action->pairList()), kRound1Pairs);
    }

    void cancellingALaterRoundKeepsTheAcceptedPoints() {
        PlayFixture f;
        playRound1(f);
        const QStringList afterRound1 = listLines(f.action->classificationList());
        // The save time of round 1, used below to prove that cancelling does not rewrite the file.
        const auto saved = std::filesystem::last_write_time(f.folder() / "Liga.stt");

        pairDanish(f);
        enterScores(f, 0, QStringLiteral("280"), QStringLiteral("310"));
        // A negative score such as -15 is accepted.
        enterScores(f, 1, QStringLiteral("-15"), QStringLiteral("420"));
        // RoundOK appears once both scored tables are filled in.
        QCOMPARE(enabledButtons(f.action), sorted(kRound + QStringList{"RoundOK"}));
        cancel(f, true);

        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Po 1 rundzie"));
        // The standings go back exactly to those after round 1; round 2's scores leave no trace.
        QCOMPARE(listLines(f.action->classificationList()), afterRound1);
        QCOMPARE(enabledButtons(f.action), kNoRoundLater);
        QCOMPARE(f.state.current_tournament->rounds_played, 1);
        QCOMPARE(std::filesystem::last_write_time(f.folder() / "Liga.stt"), saved);
        pairDanish(f);
        // The cancelled round number is used again by the next pairing.
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 2"));
    }

    void cancellingWithoutARoundIsRefused() {
        PlayFixture f;
        const QStringList standings = listLines(f.action->classificationList());
        // Called directly with no open round, which bypasses the action panel's disabled button.
        cancelRound(*f.form, *f.action);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Nie rozpoczęto nowej rundy"));
        QCOMPARE(listLines(f.action->classificationList()), standings);
    }

    void equalisationsBetweenRounds() {
        PlayFixture f;
        auto* equal = qobject_cast<EqualPanel*>(f.form->panel(QStringLiteral("EqualPanel")));
        QVERIFY(equal != nullptr);
        QCOMPARE(equal->findChild<QLabel*>("Label10")->text(), QStringLiteral("Duże punkty"));
        QCOMPARE(equal->findChild<QLabel*>("Label27")->text(), QStringLiteral("Małe punkty"));
        QCOMPARE(equal->addButton()->objectName(), QStringLiteral("EqualAdd"));
        QCOMPARE(equal->addButton()->text(), QStringLiteral("Dodaj wyrównanie"));
        QVERIFY(equal->addButton()->isDefault());
        QCOMPARE(equal->okButton()->objectName(), QStringLiteral("EqualOK"));
        QCOMPARE(equal->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(equal->equalList()->objectName(), QStringLiteral("EqualList"));
        QCOMPARE(equal->bigEdit()->objectName(), QStringLiteral("EqualVal"));
        QCOMPARE(equal->smallEdit()->objectName(), QStringLiteral("EqualSmallVal"));

        // The equalisation panel replaces the action panel on screen.
        QTest::mouseClick(f.action->equalButton(), Qt::LeftButton);
        QVERIFY(equal->isVisible());
        QVERIFY(!f.action->isVisible());
        QCOMPARE(listLines(equal->equalList()),
                 (QStringList{QStringLiteral("Adam Nowak                 0.0 0"),
                              QStringLiteral("Beata Wiśniewska           0.0 0"),
                              QStringLiteral("Cezary Lis                 0.0 0"),
                              QStringLiteral("Dorota Mak                 0.0 0"),
                              QStringLiteral("Edward Zając               0.0 0")}));

        // Nobody chosen, then an empty edit: refused, nothing changes.
        QTest::keyClicks(equal->bigEdit(), QStringLiteral("1"));
        QTest::keyClicks(equal->smallEdit(), QStringLiteral("30"));
        QTest::mouseClick(equal->addButton(), Qt::LeftButton);
        selectLine(equal->equalList(), 4);
        equal->smallEdit()->clear();
        QTest::keyClick(equal->equalList(), Qt::Key_Return);
        // First, Add with no player chosen; then Enter with an empty small points edit. Two
        // errors, in that order.
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Proszę wybrać zawodnika"));
        QCOMPARE(f.messages.shown()[1].text,
                 QStringLiteral("Proszę podać wartość wyrównania (duże i małe punkty)"));
        // Participant 4 still has no big points.
        QCOMPARE(f.state.current_tournament->participants[4]->big_points, 0);

        // Enter in the small points' edit adds; the list is redrawn, the edits emptied.
        QTest::keyClicks(equal->smallEdit(), QStringLiteral("30"));
        QTest::keyClick(equal->smallEdit(), Qt::Key_Return);
        // The big points edit still held the "1" from the refused attempts, because only a
        // successful add empties the edits. The result is 1.0 big and 30 small points.
        QCOMPARE(equal->equalList()->item(4)->text(),
                 QStringLiteral("Edward Zając               1.0 30"));
        QVERIFY(equal->equalList()->selectedItems().isEmpty());
        QVERIFY(equal->bigEdit()->text().isEmpty());
        QVERIFY(equal->smallEdit()->text().isEmpty());

        // Letters are refused naming the field; nothing is given.
        selectLine(equal->equalList(), 1);
        QTest::keyClicks(equal->bigEdit(), QStringLiteral("abc"));
        QTest::keyClicks(equal->smallEdit(), QStringLiteral("0"));
        QTest::mouseClick(equal->addButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{3});
        // The refusal names the field in the message and gives no points.
        QCOMPARE(f.messages.shown()[2].text,
                 QStringLiteral("Pole „Duże punkty” musi zawierać liczbę (np. 1,5)."));
        QCOMPARE(equal->equalList()->item(1)->text(),
                 QStringLiteral("Beata Wiśniewska           0.0 0"));

        // A decimal comma as a Polish director types it.
        equal->bigEdit()->clear();
        QTest::keyClicks(equal->bigEdit(), QStringLiteral("-0,5"));
        QTest::mouseClick(equal->addButton(), Qt::LeftButton);
        // The comma is accepted as a decimal separator, and the list shows the value with a point.
        QCOMPARE(equal->equalList()->item(1)->text(),
                 QStringLiteral("Beata Wiśniewska          -0.5 0"));

        // Back with the new standings; nothing saved, the buttons as before.
        QTest::mouseClick(equal->okButton(), Qt::LeftButton);
        QVERIFY(!equal->isVisible());
        QVERIFY(f.action->isVisible());
        // The standings are ranked by big points. The 1.0 comes first and the -0.5 last, and the
        // three with 0.0 keep their start order.
        QCOMPARE(listLines(f.action->classificationList()),
                 (QStringList{QStringLiteral(" 1.Edward Zając                 30  1.0"),
                              QStringLiteral(" 2.Adam Nowak                    0  0.0"),
                              QStringLiteral(" 3.Cezary Lis                    0  0.0"),
                              QStringLiteral(" 4.Dorota Mak                    0  0.0"),
                              QStringLiteral(" 5.Beata Wiśniewska              0 -0.5")}));
        QCOMPARE(enabledButtons(f.action), kNoRoundFirst);
        // Equalisations alone write no Liga.stt.
        QVERIFY(!isFile(f.folder() / "Liga.stt"));
        // Leaving the panel adds no message.
        QCOMPARE(f.messages.shown().size(), size_t{3});
    }

    // Where the director picks a participant, pointing at a line names the
    // start number and town, so two namesakes can be told apart.
    void pickListsNameTheStartNumberOnPointing() {
        PlayFixture f;
        const QStringList field = {
            QStringLiteral("Nr startowy 1: Adam Nowak (Kraków)"),
            QStringLiteral("Nr startowy 2: Beata Wiśniewska (Sopot)"),
            QStringLiteral("Nr startowy 3: Cezary Lis (Opole)"),
            QStringLiteral("Nr startowy 4: Dorota Mak (Gdańsk)"),
            QStringLiteral("Nr startowy 5: Edward Zając (Łódź)"),
        };
        // Collects each row's tooltip in row order.
        const auto tips = [](const QListWidget* list) {
            QStringList out;
            for (int row = 0; row < list->count(); ++row)
                out << list->item(row)->toolTip();
            return out;
        };

        auto* equal = qobject_cast<EqualPanel*>(f.form->panel(QStringLiteral("EqualPanel")));
        QTest::mouseClick(f.action->equalButton(), Qt::LeftButton);
        QCOMPARE(tips(equal->equalList()), field);
        QTest::mouseClick(equal->okButton(), Qt::LeftButton);

        pairDanish(f);  // 1-2, 3-4, 5 has the bye
        auto* hand = qobject_cast<HandPanel*>(f.form->panel(QStringLiteral("HandPanel")));
        QTest::mouseClick(f.action->handChangeButton(), Qt::LeftButton);
        QCOMPARE(tips(hand->pairList1()), field);
        QCOMPARE(tips(hand->pairList2()), field);
        // Slot 0 is table 1's first seat and slot 3 is table 2's second seat, so exchanging them
        // seats number 4 at table 1 and number 1 at table 2. Each tip moves with its player.
        selectLine(hand->pairList1(), 0);
        selectLine(hand->pairList2(), 3);
        QTest::mouseClick(hand->exchangeButton(), Qt::LeftButton);  // 4-2, 3-1
        QCOMPARE(tips(hand->pairList1()),
                 QStringList({field[3], field[1], field[2], field[0], field[4]}));
        QTest::mouseClick(hand->okButton(), Qt::LeftButton);

        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("200"));
        accept(f);
        auto* repair = qobject_cast<RepairPanel*>(f.form->panel(QStringLiteral("RepairPanel")));
        QTest::mouseClick(f.action->roundRepairButton(), Qt::LeftButton);
        // One row per table in the correction list. The tip joins the two players' tips with a
        // newline, and the bye row has one.
        QCOMPARE(tips(repair->pairList()),
                 QStringList({field[3] + QLatin1Char('\n') + field[1],
                              field[2] + QLatin1Char('\n') + field[0], field[4]}));
        QTest::mouseClick(repair->backButton(), Qt::LeftButton);

        auto* change = qobject_cast<AddPtTPanel*>(f.form->panel(QStringLiteral("AddPtTPanel")));
        QTest::mouseClick(f.action->changeFieldButton(), Qt::LeftButton);
        QStringList shown = tips(change->tourPlayerList());
        // This list may show the players in another order, so only the set of tips is compared.
        shown.sort();
        QCOMPARE(shown, field);
        // Each line's tip names the participant the line shows.
        for (int row = 0; row < change->tourPlayerList()->count(); ++row) {
            const QString line = change->tourPlayerList()->item(row)->text();
            // Takes the name between ": " and " (": the tip "Nr startowy 3: X (Y)" gives "X".
            const QString name = change->tourPlayerList()
                                     ->item(row)
                                     ->toolTip()
                                     .section(QStringLiteral(": "), 1)
                                     .section(QStringLiteral(" ("), 0, 0);
            QVERIFY2(line.startsWith(name), qPrintable(line));
        }
    }

    void equalisationsRefusedDuringARound() {
        PlayFixture f;
        pairDanish(f);
        auto* equal = qobject_cast<EqualPanel*>(f.form->panel(QStringLiteral("EqualPanel")));
        equal->open();
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nie można dodawać wyrównań w trakcie trwania rundy"));
        // The refusal leaves the action panel on screen.
        QVERIFY(!equal->isVisible());
        QVERIFY(f.action->isVisible());
    }

    void manualChangeOfTheOpenRound() {
        PlayFixture f;
        auto* hand = qobject_cast<HandPanel*>(f.form->panel(QStringLiteral("HandPanel")));
        QVERIFY(hand != nullptr);
        QCOMPARE(hand->exchangeButton()->objectName(), QStringLiteral("ExchangeB"));
        QCOMPARE(hand->exchangeButton()->text(), QStringLiteral("Zamień"));
        QCOMPARE(hand->okButton()->objectName(), QStringLiteral("HandOK"));
        QCOMPARE(hand->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(hand->pairList1()->objectName(), QStringLiteral("PairList1"));
        QCOMPARE(hand->pairList2()->objectName(), QStringLiteral("PairList2"));
        // A fixed-pitch font keeps the padded columns of the slots aligned.
        QVERIFY(hand->pairList1()->font().fixedPitch());

        // Without a round the screen is refused.
        hand->open();
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Najpierw należy dokonać rozstawienia"));
        QVERIFY(!hand->isVisible());
        // Cleared, so the counts below start from zero.
        f.messages.clear();

        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("200"));
        QCOMPARE(enabledButtons(f.action), sorted(kRound + QStringList{"RoundOK"}));

        QTest::mouseClick(f.action->handChangeButton(), Qt::LeftButton);
        QVERIFY(hand->isVisible());
        QVERIFY(!f.action->isVisible());
        // Each table takes two slots, one per seat, and the bye takes one: slots 0 and 1 are table
        // 1, slots 2 and 3 are table 2, and slot 4 is the bye.
        const QStringList slotTexts = {
            QStringLiteral("1.           Adam Nowak - "),
            QStringLiteral("              - Beata Wiśniewska         "),
            QStringLiteral("2.           Cezary Lis - "),
            QStringLiteral("              - Dorota Mak               "),
            QStringLiteral("3.         Edward Zając - PAUZA"),
        };
        QCOMPARE(listLines(hand->pairList1()), slotTexts);
        QCOMPARE(listLines(hand->pairList2()), slotTexts);

        // One list without selection: refused.
        selectLine(hand->pairList1(), 1);
        QTest::mouseClick(hand->exchangeButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Proszę wybrać zawodników do zamiany"));
        // The same slot in both: nothing happens.
        selectLine(hand->pairList2(), 1);
        QTest::keyClick(hand->pairList2(), Qt::Key_Return);
        QCOMPARE(listLines(hand->pairList1()), slotTexts);
        // With nothing exchanged, the selection in the first list stays.
        QVERIFY(hand->pairList1()->item(1)->isSelected());
        QCOMPARE(f.messages.shown().size(), size_t{1});

        // Enter exchanges the bye with the second seat of table 1; the
        // selections are gone.
        selectLine(hand->pairList2(), 4);
        QTest::keyClick(hand->pairList2(), Qt::Key_Return);
        QCOMPARE(hand->pairList1()->item(1)->text(),
                 QStringLiteral("              - Edward Zając             "));
        QCOMPARE(hand->pairList2()->item(4)->text(),
                 QStringLiteral("3.     Beata Wiśniewska - PAUZA"));
        // A real exchange clears both selections.
        QVERIFY(hand->pairList1()->selectedItems().isEmpty());
        QVERIFY(hand->pairList2()->selectedItems().isEmpty());

        // A double click exchanges the two seats of table 2; its scores go too.
        selectLine(hand->pairList1(), 2);
        selectLine(hand->pairList2(), 3);
        const QRect cell = hand->pairList2()->visualItemRect(hand->pairList2()->item(3));
        // The press before the double click, as a real mouse gives it.
        QTest::mousePress(hand->pairList2()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(hand->pairList2()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(hand->pairList1()->item(2)->text(), QStringLiteral("2.           Dorota Mak - "));
        // No new message from the double click.
        QCOMPARE(f.messages.shown().size(), size_t{1});

        QTest::mouseClick(hand->okButton(), Qt::LeftButton);
        QVERIFY(!hand->isVisible());
        QVERIFY(f.action->isVisible());
        // The final seats are 1-5 at table 1, 4-3 at table 2, and 2 with the bye.
        QCOMPARE(listLines(f.action->pairList()),
                 (QStringList{QStringLiteral("1.          A.Nowak - E.Zając         "),
                              QStringLiteral("2.            D.Mak - C.Lis           "),
                              QStringLiteral("3.     B.Wiśniewska - PAUZA")}));
        // Both tables changed, so neither keeps its score and no line carries " +".
        for (const QString& line : listLines(f.action->classificationList()))
            QVERIFY2(!line.endsWith(QStringLiteral(" +")), qPrintable(line));
        QCOMPARE(enabledButtons(f.action), kRound);  // the cleared tables wait for scores
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        // The reports are written again in the new seat order {1, 5, 4, 3, 2}: table 1, then table
        // 2, then the bye. The files must match what the report functions produce for that order.
        const std::string report =
            pairing_report_text(*f.state.current_tournament, 1, {1, 5, 4, 3, 2});
        QCOMPARE(readLatin(f.folder() / "Liga1R.txt"), QString::fromLatin1(report.c_str()));
        const std::string sheets =
            score_sheets_text(*f.state.current_tournament, 1, {1, 5, 4, 3, 2});
        QCOMPARE(readLatin(f.folder() / "Liga1K.txt"), QString::fromLatin1(sheets.c_str()));
    }

    // The score panel disables the action panel, the manual change hides it:
    // one of them can be open at a time.
    void scorePanelAndManualChangeExcludeEachOther() {
        PlayFixture f;
        auto* hand = qobject_cast<HandPanel*>(f.form->panel(QStringLiteral("HandPanel")));
        pairDanish(f);
        // Enter on the first pair opens the score panel, which disables the action panel.
        f.action->pairList()->setCurrentRow(0);
        QTest::keyClick(f.action->pairList(), Qt::Key_Return);
        QVERIFY(f.score->isVisible());
        // The click on the disabled action panel does nothing, so the manual change stays hidden.
        QTest::mouseClick(f.action->handChangeButton(), Qt::LeftButton);
        QVERIFY(!hand->isVisible());
        QTest::mouseClick(f.score->cancelButton(), Qt::LeftButton);

        // Once the score panel is cancelled, the same click opens the manual change.
        QTest::mouseClick(f.action->handChangeButton(), Qt::LeftButton);
        QVERIFY(hand->isVisible());
        QVERIFY(!f.action->isVisible());
        QVERIFY(!f.action->scoreButton()->isVisible());
        QVERIFY(!f.action->pairList()->isVisible());
        QTest::mouseClick(hand->okButton(), Qt::LeftButton);
        // Closing the manual change does not bring the score panel back, and the action panel is
        // usable again.
        QVERIFY(!f.score->isVisible());
        QVERIFY(f.action->isEnabled());
    }

    void correctionRefusedDuringARoundAndBeforeTheFirst() {
        PlayFixture f;
        auto* repair = qobject_cast<RepairPanel*>(f.form->panel(QStringLiteral("RepairPanel")));
        QVERIFY(repair != nullptr);
        // Before any round this refusal only has to return; its message is cleared further down.
        repair->open();
        playRound1(f);
        pairDanish(f);
        f.messages.clear();
        repair->open();
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        // The expected text is compared exactly as the panel shows it.
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nie można wprowadza poprawek w trakcie trwania rundy"));
        QVERIFY(!repair->isVisible());
        QVERIFY(f.action->isVisible());
    }

    void correctionNoRoundsYet() {
        PlayFixture f;
        auto* repair = qobject_cast<RepairPanel*>(f.form->panel(QStringLiteral("RepairPanel")));
        repair->open();
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Nie ma rund do poprawiania"));
        QVERIFY(!repair->isVisible());
    }

    void correctingATableOfRound1() {
        PlayFixture f;
        auto* repair = qobject_cast<RepairPanel*>(f.form->panel(QStringLiteral("RepairPanel")));
        QCOMPARE(repair->findChild<QLabel*>("Label11")->text(), QStringLiteral("Runda"));
        QCOMPARE(repair->repairButton()->objectName(), QStringLiteral("Repair"));
        QCOMPARE(repair->repairButton()->text(), QStringLiteral("Popraw wynik"));
        QVERIFY(repair->repairButton()->isDefault());
        QCOMPARE(repair->backButton()->objectName(), QStringLiteral("RepairBack"));
        QCOMPARE(repair->backButton()->text(), QStringLiteral("Powrót"));
        QCOMPARE(repair->pairList()->objectName(), QStringLiteral("RepairPairList"));
        QCOMPARE(repair->roundCombo()->objectName(), QStringLiteral("RoundCombo"));

        playRound1(f);
        const QByteArray savedBefore = readBytes(f.folder() / "Liga.stt");
        QTest::mouseClick(f.action->roundRepairButton(), Qt::LeftButton);
        QVERIFY(repair->isVisible());
        QVERIFY(!f.action->isVisible());
        // The combo holds the one played round; no index is selected, yet "1" is shown.
        QCOMPARE(repair->roundCombo()->count(), 1);
        QCOMPARE(repair->roundCombo()->currentIndex(), -1);
        QCOMPARE(repair->roundCombo()->currentText(), QStringLiteral("1"));
        const QStringList stored = {
            QStringLiteral("1.          A.Nowak - B.Wiśniewska     350 : 300"),
            QStringLiteral("2.            C.Lis - D.Mak            200 : 200"),
            QStringLiteral("3.          E.Zając - PAUZA"),
        };
        QCOMPARE(listLines(repair->pairList()), stored);

        // The bye line opens nothing.
        selectLine(repair->pairList(), 2);
        QTest::keyClick(repair->pairList(), Qt::Key_Return);
        QVERIFY(!f.score->isVisible());

        // Anuluj gives the screen back unchanged.
        selectLine(repair->pairList(), 0);
        QTest::mouseClick(repair->repairButton(), Qt::LeftButton);
        QVERIFY(f.score->isVisible());
        // The correction panel is disabled while the score panel is open.
        QVERIFY(!repair->isEnabled());
        QCOMPARE(f.score->score1Edit()->text(), QStringLiteral("350"));
        QTest::mouseClick(f.score->cancelButton(), Qt::LeftButton);
        QVERIFY(repair->isEnabled());
        QCOMPARE(listLines(repair->pairList()), stored);

        // Table 2 from 200:200 to 150:250, with Enter.
        selectLine(repair->pairList(), 1);
        QTest::keyClick(repair->pairList(), Qt::Key_Return);
        QVERIFY(f.score->isVisible());
        QCOMPARE(f.score->tableLabel()->text(), QStringLiteral("2"));
        QCOMPARE(f.score->player1Label()->text(), QStringLiteral("Cezary Lis"));
        QCOMPARE(f.score->player2Label()->text(), QStringLiteral("Dorota Mak"));
        QCOMPARE(f.score->score2Edit()->text(), QStringLiteral("200"));
        f.score->score1Edit()->setText(QStringLiteral("150"));
        f.score->score2Edit()->setText(QStringLiteral("250"));
        // Enter in the second score edit confirms, like OK does.
        QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
        QVERIFY(!f.score->isVisible());
        QVERIFY(repair->isEnabled());
        QCOMPARE(repair->pairList()->item(1)->text(),
                 QStringLiteral("2.            C.Lis - D.Mak            150 : 250"));
        QCOMPARE(repair->roundCombo()->currentText(), QStringLiteral("1"));
        // The records wait for "Powrót".
        QCOMPARE(f.state.current_tournament->participants[1]->small_points, 200);

        QTest::mouseClick(repair->backButton(), Qt::LeftButton);
        QVERIFY(!repair->isVisible());
        QVERIFY(f.action->isVisible());
        // After the correction, table 2's second player won 250:150 for 1.0. The bye gives 0.5 and
        // 200 small points, and table 2's first player falls to last with 0.0 and 150.
        QCOMPARE(listLines(f.action->classificationList()),
                 (QStringList{QStringLiteral(" 1.Adam Nowak                  350  1.0"),
                              QStringLiteral(" 2.Dorota Mak                  250  1.0"),
                              QStringLiteral(" 3.Edward Zając                200  0.5"),
                              QStringLiteral(" 4.Beata Wiśniewska            300  0.0"),
                              QStringLiteral(" 5.Cezary Lis                  150  0.0")}));
        QCOMPARE(enabledButtons(f.action), kNoRoundLater);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Po 1 rundzie"));
        // Leaving the panel saves the tournament again and writes the round's reports, with the
        // corrected table.
        QVERIFY(readBytes(f.folder() / "Liga.stt") != savedBefore);
        QVERIFY(readLatin(f.folder() / "Liga1W.txt").contains(QStringLiteral("Cezary Lis")));
        QCOMPARE(f.messages.shown().size(), size_t{1});  // the question of the acceptance

        // A second "Powrót" right after the first writes the same bytes.
        std::map<std::string, QByteArray> files;
        // Reopening and leaving with no change has to give the same bytes: the save depends only
        // on the state, not on how many times it runs.
        for (const char* name : {"Liga.stt", "Liga1.txt", "Liga1W.txt"})
            files[name] = readBytes(f.folder() / name);
        QTest::mouseClick(f.action->roundRepairButton(), Qt::LeftButton);
        QTest::mouseClick(repair->backButton(), Qt::LeftButton);
        for (const auto& [name, bytes] : files)
            QVERIFY2(readBytes(f.folder() / name) == bytes, name.c_str());
    }

    // A correction keeps to the range of a new score, with the same message,
    // and sends the focus to the edit to mend; the stored round stays.
    void correctionSlipsAreRefusedLikeNewScores() {
        PlayFixture f;
        auto* repair = qobject_cast<RepairPanel*>(f.form->panel(QStringLiteral("RepairPanel")));
        playRound1(f);
        QTest::mouseClick(f.action->roundRepairButton(), Qt::LeftButton);
        const QStringList stored = listLines(repair->pairList());
        selectLine(repair->pairList(), 0);
        QTest::mouseClick(repair->repairButton(), Qt::LeftButton);
        QVERIFY(f.score->isVisible());
        QLineEdit* first = f.score->score1Edit();
        QLineEdit* second = f.score->score2Edit();
        // The allowed range is -99999 to 99999 inclusive.
        const QString range = QStringLiteral("Wynik musi leżeć w przedziale od -99999 do 99999.");
        // Each case gives the two edit texts, the edit that must get the focus, and the expected
        // message.
        const struct {
            const char* first;
            const char* second;
            QLineEdit* focus;
            QString message;
        } cases[] = {
            {"", "300", first, QStringLiteral("Proszę podać wynik")},
            {"99999999999", "300", first, range},
            {"350", "4000000", second, range},
            {"-2147483648", "300", first, range},
        };
        for (const auto& c : cases) {
            first->setText(QString::fromLatin1(c.first));
            second->setText(QString::fromLatin1(c.second));
            // Cleared for each case, so each click must give exactly one message.
            f.messages.clear();
            QTest::mouseClick(f.score->okButton(), Qt::LeftButton);
            QCOMPARE(f.messages.shown().size(), size_t{1});
            QCOMPARE(f.messages.shown()[0].text, c.message);
            QVERIFY(f.score->isVisible());
            QVERIFY(!repair->isEnabled());
            // The focus goes to the edit with the fault: the first edit for an empty or too large
            // first score, the second for the second.
            QCOMPARE(QApplication::focusWidget(), c.focus);
            QCOMPARE(listLines(repair->pairList()), stored);
        }
        // Both limits themselves are accepted and shown unchanged.
        first->setText(QStringLiteral("99999"));
        second->setText(QStringLiteral("-99999"));
        QTest::mouseClick(f.score->okButton(), Qt::LeftButton);
        QVERIFY(!f.score->isVisible());
        QCOMPARE(repair->pairList()->item(0)->text(),
                 QStringLiteral("1.          A.Nowak - B.Wiśniewska     99999 : -99999"));
    }
};

QTEST_MAIN(RoundChangesTest)
#include "test_round_changes.moc"
