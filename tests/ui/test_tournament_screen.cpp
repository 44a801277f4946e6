// The new-tournament screen driven through its object names: the register and
// the field, the rank-change dialog, the start on the action panel, cancel.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "form_fixture.h"
#include "setup/setup_lines.h"
#include "ui/action_screen.h"
#include "ui/main_menu.h"
#include "ui/text.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Copies a hand-written file of tests/data/setup into the data folder.
void copySetupData(FormFixture& f, const QString& source, const QString& target) {
    // The source root comes from SELVANO_TEST_DATA. QFile::copy fails if the target already
    // exists.
    const QString from =
        qEnvironmentVariable("SELVANO_TEST_DATA") + QStringLiteral("/setup/") + source;
    // QVERIFY2 in a helper returns from the helper only. The calling test keeps running after a
    // failed copy, with the failure already recorded.
    QVERIFY2(QFile::copy(from, f.dir.filePath(target)), qPrintable(from));
}

// Collects the item texts in row order so that a whole list can be compared at once.
QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Scrolling first puts the item's rectangle inside the viewport, so the clicks land on it. The
// single click makes the row current before the double click, as a mouse user would.
void doubleClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Return is sent to the list itself, so it reaches the list's key handling and not the name field
// or a default button.
void enterOnRow(QListWidget* list, int row) {
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Return);
}

// The register of tests/data/setup in name order (RANK_START 5 from its Config.stt).
const QStringList kRegisterLines = {
    QStringLiteral("Ćwik Łucja             Opole        100.00"),
    QStringLiteral("Kowalska Anna          Kraków       100.00"),
    QStringLiteral("Nowak Jan              Łódź         180.00"),
    QStringLiteral("Zieliński Piotr        Gdańsk       165.20"),
};
// Indexes into kRegisterLines. The values hold only for the surname order of that register.
enum Row { Lucja = 0, Anna = 1, Jan = 2, Piotr = 3 };

}  // namespace

class TournamentScreenTest : public QObject {
    Q_OBJECT

    // Opens the screen over the register of tests/data/setup.
    void openSetup(FormFixture& f) {
        // Both files must be in place before the button is pressed, because the screen reads them
        // when it opens.
        copySetupData(f, QStringLiteral("Zawodnicy.stt"), QStringLiteral("Zawodnicy.stt"));
        copySetupData(f, QStringLiteral("Config.stt"), QStringLiteral("Config.stt"));
        QTest::mouseClick(f.form->mainMenu()->tournamentButton(), Qt::LeftButton);
    }

    // Each helper looks a control up by its object name, so a renamed control makes these return
    // null.
    QListWidget* all(FormFixture& f) { return f.find<QListWidget>("AllPlayerList"); }
    QListWidget* field(FormFixture& f) { return f.find<QListWidget>("TourPlayerList"); }
    QPushButton* ok(FormFixture& f) { return f.find<QPushButton>("TourOK"); }
    QLineEdit* name(FormFixture& f) { return f.find<QLineEdit>("TourName"); }

  private slots:
    // Needs no data files: the captions exist as soon as the form is built. Labels are matched by
    // text among the children of the tournament panel, in any order.
    void controlsCarryTheirCaptions() {
        FormFixture f;
        const QList<QPair<QString, QString>> buttons = {{"AddPlayerT", "Dodaj zawodnika"},
                                                        {"DeletePlayerT", "Usuń zawodnika"},
                                                        {"RankChange", "Zmień ranking"},
                                                        {"NewPlayerT", "Nowy zawodnik"},
                                                        {"TourOK", "Rozpocznij Turniej"},
                                                        {"TourCancel", "Anuluj"},
                                                        {"RankOKButton", "OK"},
                                                        {"RankCancelButton", "Anuluj"}};
        for (const auto& [objectName, caption] : buttons) {
            auto* button = f.find<QPushButton>(objectName);
            QVERIFY2(button != nullptr, qPrintable(objectName));
            QCOMPARE(button->text(), caption);
        }
        QWidget* panel = f.form->panel(QStringLiteral("TournamentPanel"));
        QStringList captions;
        for (const QLabel* label : panel->findChildren<QLabel*>())
            captions << label->text();
        for (const char* caption :
             {"Wszyscy zawodnicy", "Zawodnicy w turnieju:", "Nazwa Turnieju"}) {
            QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);
        }
        QVERIFY(f.find<QLabel>("RankNameLabel") != nullptr);
        QVERIFY(f.find<QLineEdit>("RankChangeEdit") != nullptr);
        // OK is the default button of the rating dialog, so Return in its edit confirms.
        QVERIFY(f.find<QPushButton>("RankOKButton")->isDefault());
        QVERIFY(f.form->mainMenu()->tournamentButton()->isEnabled());
    }

    // Opening shows the sorted register and an empty field with a count of 0. The name is empty
    // and OK is disabled, RANK_START is read from Config.stt, and a tournament object exists
    // already.
    void openShowsTheSortedRegister() {
        FormFixture f;
        openSetup(f);
        QVERIFY(f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QCOMPARE(lines(all(f)), kRegisterLines);
        QCOMPARE(field(f)->count(), 0);
        QCOMPARE(f.find<QLabel>("PlayersNoLabel")->text(), QStringLiteral("0"));
        QVERIFY(name(f)->text().isEmpty());
        QVERIFY(!ok(f)->isEnabled());
        QCOMPARE(f.state.settings.RANK_START, 5);
        QVERIFY(f.state.current_tournament != nullptr);
        QVERIFY(f.messages.shown().empty());
    }

    void faultyRegisterIsReportedAndThePartIsOffered() {
        FormFixture f;
        // Only the faulty register is copied, without Config.stt.
        copySetupData(f, QStringLiteral("faulty/Zawodnicy.stt"), QStringLiteral("Zawodnicy.stt"));
        QTest::mouseClick(f.form->mainMenu()->tournamentButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        // The screen still opens after the error and lists the part of the file that was read.
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("Zawodnicy.stt")));
        // Two games with the default RANK_START 10: still in the waiting room.
        QCOMPARE(lines(all(f)),
                 QStringList{QStringLiteral("Nowak Jan              Łódź         100.00")});
        QVERIFY(f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
    }

    // A double click and Return both add a player. The field line puts the first name first and
    // rounds the rating to a whole number: 180.00 becomes 180.
    void addByDoubleClickAndEnterAndRemove() {
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        enterOnRow(all(f), Anna);
        QCOMPARE(lines(field(f)),
                 (QStringList{QStringLiteral("Jan Nowak              Łódź         180"),
                              QStringLiteral("Anna Kowalska          Kraków       100")}));
        QCOMPARE(f.find<QLabel>("PlayersNoLabel")->text(), QStringLiteral("2"));

        all(f)->setCurrentRow(Anna);
        // Adding a player who is already in the field is refused with a message, and the count
        // stays at 2.
        f.find<QPushButton>("AddPlayerT")->click();
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Ten zawodnik już bierze udział w turnieju"));
        QCOMPARE(field(f)->count(), 2);

        all(f)->setCurrentRow(Piotr);
        f.find<QPushButton>("AddPlayerT")->click();
        QCOMPARE(field(f)->item(2)->text(),
                 QStringLiteral("Piotr Zieliński        Gdańsk       165"));

        // A double click in the field removes a player without asking, unlike Return there.
        doubleClickRow(field(f), 0);  // Jan leaves
        QCOMPARE(lines(field(f)),
                 (QStringList{QStringLiteral("Anna Kowalska          Kraków       100"),
                              QStringLiteral("Piotr Zieliński        Gdańsk       165")}));
        // Enter in the field list asks first; No keeps the participant.
        enterOnRow(field(f), 1);
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Na pewno usunąć wybranego zawodnika (Piotr Zieliński)?"));
        QCOMPARE(field(f)->count(), 2);
        QCOMPARE(f.state.current_tournament->count(), 2);
        f.messages.answerNext(true);
        enterOnRow(field(f), 1);
        QCOMPARE(lines(field(f)),
                 QStringList{QStringLiteral("Anna Kowalska          Kraków       100")});
        field(f)->setCurrentRow(0);
        f.find<QPushButton>("DeletePlayerT")->click();
        QCOMPARE(field(f)->count(), 0);
        QCOMPARE(f.state.current_tournament->count(), 0);
        QCOMPARE(f.find<QLabel>("PlayersNoLabel")->text(), QStringLiteral("0"));
        // Three messages in all: the duplicate refusal and the two removal questions. The Delete
        // button removed Anna without asking.
        QCOMPARE(f.messages.shown().size(), size_t{3});
    }

    // Each add appends one line: the field shows what a full redraw of it
    // shows, and the lines already there keep their items.
    void addAppendsOneLine_data() {
        // Each row is a sequence of register rows to double-click, in that order.
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("one") << QList<int>{Jan};
        QTest::newRow("in register order") << QList<int>{Lucja, Anna, Jan, Piotr};
        QTest::newRow("backwards") << QList<int>{Piotr, Jan, Anna, Lucja};
        QTest::newRow("shuffled") << QList<int>{Anna, Piotr, Lucja};
    }

    // After each add, the field must match lines built from the participants by tour_player_line.
    // Comparing item pointers also checks that the earlier rows keep their QListWidgetItem
    // objects, which a full rebuild of the list would replace.
    void addAppendsOneLine() {
        QFETCH(QList<int>, rows);
        FormFixture f;
        openSetup(f);
        QList<const QListWidgetItem*> shown;
        for (const int row : rows) {
            doubleClickRow(all(f), row);
            QStringList full;
            for (const auto& participant : f.state.current_tournament->participants)
                full << toQt(tour_player_line(*participant));
            QCOMPARE(lines(field(f)), full);
            for (int line = 0; line < shown.size(); ++line)
                QCOMPARE(field(f)->item(line), shown[line]);
            shown << field(f)->item(field(f)->count() - 1);
        }
        // Adding players must leave the register list itself untouched.
        QCOMPARE(lines(all(f)), kRegisterLines);
        QVERIFY(f.messages.shown().empty());
    }

    // Enter adds the selected player and moves on to the next one not yet in
    // the field, so Enter, Enter, Enter adds a run of players.
    void enterAddsARunOfPlayers() {
        // Anna sits between Lucja and Jan in the register. Enter on Lucja therefore jumps over
        // Anna to Jan, and then Jan moves on to Piotr.
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Anna);  // already in: skipped by Enter
        all(f)->setFocus();
        all(f)->setCurrentRow(Lucja);
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(all(f)->currentRow(), int(Jan));
        QVERIFY(all(f)->currentItem()->isSelected());
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(all(f)->currentRow(), int(Piotr));
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(lines(field(f)),
                 (QStringList{QStringLiteral("Anna Kowalska          Kraków       100"),
                              QStringLiteral("Łucja Ćwik             Opole        100"),
                              QStringLiteral("Jan Nowak              Łódź         180"),
                              QStringLiteral("Piotr Zieliński        Gdańsk       165")}));
        // Everyone is in: nothing is left selected, and another Enter says so.
        QVERIFY(all(f)->selectedItems().isEmpty());
        QVERIFY(f.messages.shown().empty());
        // Enter with no selection gives exactly one message and adds no one.
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(field(f)->count(), 4);

        // A refused Enter leaves the selection where it was.
        f.messages.clear();
        all(f)->setCurrentRow(Jan);
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Ten zawodnik już bierze udział w turnieju"));
        QCOMPARE(all(f)->currentRow(), int(Jan));
    }

    // Past the last line Enter does not go round to the first player.
    void enterStopsAtTheLastLine() {
        // Enter on Jan adds him and moves to Piotr. Enter on Piotr adds him and clears the
        // selection, and a third Enter adds no one, so the field holds two players.
        FormFixture f;
        openSetup(f);
        all(f)->setFocus();
        all(f)->setCurrentRow(Jan);
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(all(f)->currentRow(), int(Piotr));
        QTest::keyClick(all(f), Qt::Key_Return);
        QVERIFY(all(f)->selectedItems().isEmpty());
        QTest::keyClick(all(f), Qt::Key_Return);
        QCOMPARE(lines(field(f)),
                 (QStringList{QStringLiteral("Jan Nowak              Łódź         180"),
                              QStringLiteral("Piotr Zieliński        Gdańsk       165")}));
    }

    // The rating is offered selected: typing replaces it.
    void rankChangeOffersItsValueSelected() {
        // Opening the dialog moves focus to the edit with its whole text selected, so the typed
        // 190 replaces 180.00 rather than being appended to it.
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        field(f)->setCurrentRow(0);
        f.find<QPushButton>("RankChange")->click();
        auto* edit = f.find<QLineEdit>("RankChangeEdit");
        QCOMPARE(f.form->focusWidget(), edit);
        QCOMPARE(edit->selectedText(), QStringLiteral("180.00"));
        QTest::keyClicks(edit, QStringLiteral("190"));
        QCOMPARE(edit->text(), QStringLiteral("190"));
        // Return confirms, and the field shows the new rating rounded for display.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(field(f)->item(0)->text(),
                 QStringLiteral("Jan Nowak              Łódź         190"));
    }

    // No selection anywhere. Add, Delete and Return in the field each give an error, while the
    // rating button shows nothing and leaves the dialog hidden.
    void refusalsWithoutASelection() {
        FormFixture f;
        openSetup(f);
        f.find<QPushButton>("AddPlayerT")->click();
        f.find<QPushButton>("DeletePlayerT")->click();
        QTest::keyClick(field(f), Qt::Key_Return);
        f.find<QPushButton>("RankChange")->click();  // nothing selected: nothing happens
        QCOMPARE(f.messages.shown().size(), size_t{3});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Nie wybrano zawodnika do dodania."));
        QCOMPARE(f.messages.shown()[1].text, QStringLiteral("Nie wybrano zawodnika do usunięcia."));
        QCOMPARE(f.messages.shown()[2].text, QStringLiteral("Nie wybrano zawodnika do usunięcia."));
        QVERIFY(!f.find<QWidget>("RankChangePanel")->isVisible());
    }

    // With no files copied the register is empty, and adding asks for players to be registered
    // first.
    void emptyRegisterAsksForPlayersFirst() {
        FormFixture f;
        QTest::mouseClick(f.form->mainMenu()->tournamentButton(), Qt::LeftButton);
        QCOMPARE(all(f)->count(), 0);
        f.find<QPushButton>("AddPlayerT")->click();
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Proszę najpierw dodać zawodników do bazy"));
    }

    // OK needs a name that is not only blanks and at least two participants. Each change to either
    // is checked as it happens.
    void startRuleFollowsNameAndField() {
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        doubleClickRow(all(f), Anna);
        QVERIFY(!ok(f)->isEnabled());  // empty name
        QTest::keyClicks(name(f), QStringLiteral("   "));
        QVERIFY(!ok(f)->isEnabled());  // blanks only
        QTest::keyClicks(name(f), QStringLiteral("L"));
        QVERIFY(ok(f)->isEnabled());
        f.messages.answerNext(true);
        // The queued Yes answers the removal question, which leaves one participant.
        enterOnRow(field(f), 0);
        QVERIFY(!ok(f)->isEnabled());  // one participant
        doubleClickRow(all(f), Piotr);
        QVERIFY(ok(f)->isEnabled());
        name(f)->clear();
        QVERIFY(!ok(f)->isEnabled());
    }

    // Field order here is Anna, Lucja, Jan, taken from the loop above.
    void rankChangeDialog() {
        FormFixture f;
        openSetup(f);
        for (int row : {Anna, Lucja, Jan})
            doubleClickRow(all(f), row);
        auto* dialog = f.find<QWidget>("RankChangePanel");
        auto* edit = f.find<QLineEdit>("RankChangeEdit");
        QWidget* panel = f.form->panel(QStringLiteral("TournamentPanel"));

        field(f)->setCurrentRow(2);
        f.find<QPushButton>("RankChange")->click();
        QVERIFY(dialog->isVisible());
        // While the dialog is open the tournament panel is disabled, and Cancel restores it
        // without changing the rating.
        QVERIFY(!panel->isEnabled());
        QCOMPARE(f.find<QLabel>("RankNameLabel")->text(), QStringLiteral("Jan Nowak"));
        QCOMPARE(edit->text(), QStringLiteral("180.00"));
        f.find<QPushButton>("RankCancelButton")->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(panel->isEnabled());
        QCOMPARE(field(f)->item(2)->text(),
                 QStringLiteral("Jan Nowak              Łódź         180"));

        field(f)->setCurrentRow(1);
        f.find<QPushButton>("RankChange")->click();
        QCOMPARE(f.find<QLabel>("RankNameLabel")->text(), QStringLiteral("Łucja Ćwik"));
        QCOMPARE(edit->text(), QStringLiteral("100.00"));  // waiting room, no override
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Return);
        // An empty value, a value below 100.00 and letters are each refused with their own
        // message. The dialog stays open and the panel stays disabled after each.
        QCOMPARE(f.messages.shown().back().text, QStringLiteral("Proszę podać ranking"));
        QTest::keyClicks(edit, QStringLiteral("99.99"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.messages.shown().back().caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Ranking w turnieju musi wynosić co najmniej 100.00"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!panel->isEnabled());
        // Letters are refused naming the field, not read as a rank of 0.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Pole „Ranking” musi zawierać liczbę (np. 1,5)."));
        QVERIFY(dialog->isVisible());

        // A decimal comma as a Polish director types it.
        edit->clear();
        // 150,5 is read as 150.5 and shown as 151. Confirming moves the selection from row 1 to
        // row 2.
        QTest::keyClicks(edit, QStringLiteral("150,5"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QVERIFY(panel->isEnabled());
        QCOMPARE(field(f)->item(1)->text(),
                 QStringLiteral("Łucja Ćwik             Opole        151"));
        QCOMPARE(field(f)->currentRow(), 2);  // the next line
        // The exact float comparison holds because 150.5 is exactly representable.
        QCOMPARE(f.state.current_tournament->participants[1]->rank_override, 150.5f);

        // The override is offered next time; the last line moves the selection to the first.
        field(f)->setCurrentRow(1);
        f.find<QPushButton>("RankChange")->click();
        QCOMPARE(edit->text(), QStringLiteral("150.50"));
        f.find<QPushButton>("RankCancelButton")->click();
        field(f)->setCurrentRow(2);
        f.find<QPushButton>("RankChange")->click();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("190"));
        f.find<QPushButton>("RankOKButton")->click();
        QCOMPARE(field(f)->item(2)->text(),
                 QStringLiteral("Jan Nowak              Łódź         190"));
        QCOMPARE(field(f)->currentRow(), 0);
    }

    // A rating offered with its fraction and confirmed unchanged stays the same
    // number on every desktop.
    void rankChangeConfirmedUnchangedKeepsItsFraction() {
        // The displayed text is formatted from the stored value and parsed back. Confirming it
        // unchanged must give the same float: 180.00 gives 180, and 152.40 gives 152.4 again.
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        field(f)->setCurrentRow(0);
        auto* edit = f.find<QLineEdit>("RankChangeEdit");
        const participant_& jan = *f.state.current_tournament->participants[0];

        f.find<QPushButton>("RankChange")->click();
        QCOMPARE(edit->text(), QStringLiteral("180.00"));  // the rating outside the waiting room
        f.find<QPushButton>("RankOKButton")->click();
        QCOMPARE(jan.rank_override, 180.0f);

        field(f)->setCurrentRow(0);
        f.find<QPushButton>("RankChange")->click();
        edit->setText(QStringLiteral("152.4"));
        f.find<QPushButton>("RankOKButton")->click();
        field(f)->setCurrentRow(0);
        f.find<QPushButton>("RankChange")->click();
        QCOMPARE(edit->text(), QStringLiteral("152.40"));
        f.find<QPushButton>("RankOKButton")->click();
        // No message appears, so the formatted value was always accepted when read back.
        QVERIFY(f.messages.shown().empty());
        QCOMPARE(jan.rank_override, 152.4f);
        QCOMPARE(field(f)->item(0)->text(),
                 QStringLiteral("Jan Nowak              Łódź         152"));
    }

    // Enter in the name starts the tournament as "OK" would, and only when
    // "OK" could be pressed.
    void enterInTheNameStartsTheTournament() {
        // Return in the name with OK disabled does nothing: the setup stays on screen and no round
        // exists.
        FormFixture f;
        openSetup(f);
        QTest::keyClicks(name(f), QStringLiteral("Turniej"));
        QVERIFY(!ok(f)->isEnabled());
        QTest::keyClick(name(f), Qt::Key_Return);
        QVERIFY(f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        QVERIFY(f.state.current_tournament->rounds.empty());
        for (int row : {Anna, Lucja, Jan, Piotr})
            doubleClickRow(all(f), row);
        QVERIFY(ok(f)->isEnabled());
        // With four participants OK is enabled, and the same key starts the tournament and shows
        // the action panel.
        QTest::keyClick(name(f), Qt::Key_Return);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.form->panel(QStringLiteral("ActionPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        QCOMPARE(f.find<QLabel>("LName")->text(), QStringLiteral("Turniej"));
    }

    void startSeedsNumbersAndShowsTheActionPanel() {
        FormFixture f;
        // As when the screens behind every button are built, so the state the
        // start applies shows in full.
        auto* action = qobject_cast<ActionPanel*>(f.form->panel(QStringLiteral("ActionPanel")));
        for (QPushButton* button : action->findChildren<QPushButton*>())
            action->makeLive(button);
        openSetup(f);
        for (int row : {Anna, Lucja, Jan, Piotr})
            doubleClickRow(all(f), row);
        // Field row 1 is Lucja, because the loop added Anna first. Her rating is set to 160.
        field(f)->setCurrentRow(1);
        f.find<QPushButton>("RankChange")->click();
        f.find<QLineEdit>("RankChangeEdit")->setText(QStringLiteral("160"));
        f.find<QPushButton>("RankOKButton")->click();
        QTest::keyClicks(name(f), QStringLiteral("Mistrzostwa Klubu 2008"));
        QVERIFY(ok(f)->isEnabled());
        QTest::mouseClick(ok(f), Qt::LeftButton);

        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.form->panel(QStringLiteral("ActionPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        // Blanks in the name become underscores, in the edit, in the label and in the stored
        // tournament name alike.
        QCOMPARE(name(f)->text(), QStringLiteral("Mistrzostwa_Klubu_2008"));
        QCOMPARE(f.find<QLabel>("LName")->text(), QStringLiteral("Mistrzostwa_Klubu_2008"));
        QCOMPARE(f.find<QLabel>("LDate")->text(), QStringLiteral("2026-12-15"));
        QVERIFY(f.find<QLabel>("LRound")->text().isEmpty());
        QCOMPARE(f.find<QListWidget>("PairList")->count(), 0);
        // Anna joined first but is the only one in the waiting room: number 4.
        QCOMPARE(lines(f.find<QListWidget>("ClassificationList")),
                 (QStringList{QStringLiteral(" 1.Jan Nowak              Łódź         180"),
                              QStringLiteral(" 2.Piotr Zieliński        Gdańsk       165"),
                              QStringLiteral(" 3.Łucja Ćwik             Opole        160"),
                              QStringLiteral(" 4.Anna Kowalska          Kraków       100")}));
        // Before any round exists, the actions that start or end are enabled and the round and
        // score actions are disabled.
        for (const char* on :
             {"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj", "BackToMenu"}) {
            QVERIFY2(f.find<QPushButton>(on)->isEnabled(), on);
        }
        for (const char* off : {"Score", "RoundOK", "RoundCancel", "HandChange", "RoundRepairB"}) {
            QVERIFY2(!f.find<QPushButton>(off)->isEnabled(), off);
        }
        QCOMPARE(f.state.current_tournament->name, std::string("Mistrzostwa_Klubu_2008"));
        // The fourth participant gets number 4, which matches the classification order, not the
        // order of joining.
        QCOMPARE(f.state.current_tournament->participants[3]->number, 4);
        // The start creates the tournament's folder and its state file named after the tournament.
        QVERIFY(std::filesystem::is_directory(f.dataDir() / "Mistrzostwa_Klubu_2008"));
        // Saved at once, so that closing the program during round 1 loses nothing.
        QVERIFY(std::filesystem::is_regular_file(f.dataDir() / "Mistrzostwa_Klubu_2008" /
                                                 "Mistrzostwa_Klubu_2008.stt"));
    }

    void refusedNameKeepsTheSetup() {
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        doubleClickRow(all(f), Anna);
        // A name with a slash is refused. The blank had already become an underscore before the
        // check, and the tournament name stays empty.
        QTest::keyClicks(name(f), QStringLiteral("../Liga jesienna"));
        QTest::mouseClick(ok(f), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nazwa turnieju nie może zawierać znaków „/” ani „\\”."));
        QCOMPARE(name(f)->text(), QStringLiteral("../Liga_jesienna"));  // blanks already replaced
        QVERIFY(f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("ActionPanel"))->isVisible());
        QVERIFY(f.state.current_tournament->name.empty());

        // Set with setText rather than typed: this refusal quotes the offending character and
        // leaves the edit exactly as entered, blank included.
        name(f)->setText(QStringLiteral("Liga ø"));
        QTest::mouseClick(ok(f), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QVERIFY(f.messages.shown()[1].text.contains(QStringLiteral("ø")));
        QCOMPARE(name(f)->text(), QStringLiteral("Liga ø"));
        QVERIFY(f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
    }

    void newPlayersComeBackIntoTheRegisterList() {
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        // New player opens the players panel in place of the setup. The test expects
        // players_caller to be 2 during this visit.
        QTest::mouseClick(f.find<QPushButton>("NewPlayerT"), Qt::LeftButton);
        QWidget* players = f.form->panel(QStringLiteral("PlayersPanel"));
        QWidget* setup = f.form->panel(QStringLiteral("TournamentPanel"));
        QVERIFY(players->isVisible());
        QVERIFY(!setup->isVisible());
        QCOMPARE(f.state.players_caller, 2);

        // Typed without the mouse; the new name sorts first.
        QTest::keyClicks(f.find<QLineEdit>("FirstName"), QStringLiteral("Aaron"));
        QTest::keyClick(f.find<QLineEdit>("FirstName"), Qt::Key_Return);
        QTest::keyClicks(f.find<QLineEdit>("Surname"), QStringLiteral("Abacki"));
        QTest::keyClick(f.find<QLineEdit>("Surname"), Qt::Key_Return);
        QTest::keyClicks(f.find<QLineEdit>("Town"), QStringLiteral("Opole"));
        QTest::keyClick(f.find<QLineEdit>("Town"), Qt::Key_Return);
        QTest::mouseClick(f.find<QPushButton>("PlayersOK"), Qt::LeftButton);

        QVERIFY(setup->isVisible());
        QVERIFY(!players->isVisible());
        QStringList expected = kRegisterLines;
        // The new player sorts first with a rating of 100.00, and the field keeps Jan.
        expected.prepend(QStringLiteral("Abacki Aaron           Opole        100.00"));
        QCOMPARE(lines(all(f)), expected);
        QCOMPARE(lines(field(f)),
                 QStringList{QStringLiteral("Jan Nowak              Łódź         180")});
        doubleClickRow(all(f), 0);
        QCOMPARE(field(f)->item(1)->text(),
                 QStringLiteral("Aaron Abacki           Opole        100"));
        // The added participant refers to the register entry just created.
        QCOMPARE(f.state.current_tournament->participants[1]->player->surname,
                 std::string("Abacki"));
        QVERIFY(f.messages.shown().empty());

        // A visit that is cancelled leaves the register list as it was.
        QTest::mouseClick(f.find<QPushButton>("NewPlayerT"), Qt::LeftButton);
        QTest::keyClicks(f.find<QLineEdit>("FirstName"), QStringLiteral("Adam"));
        QTest::keyClicks(f.find<QLineEdit>("Surname"), QStringLiteral("Aabacki"));
        QTest::keyClicks(f.find<QLineEdit>("Town"), QStringLiteral("Opole"));
        // Adam is added on the players panel, then the visit is cancelled with Yes. Neither the
        // register list nor the field changes.
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        f.messages.answerNext(true);
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QVERIFY(setup->isVisible());
        QCOMPARE(lines(all(f)), expected);
        QCOMPARE(field(f)->count(), 2);
    }

    // Cancel returns to the main menu, emptying the register list and dropping the tournament.
    void cancelReturnsToTheMenuAndLeavesNothing() {
        FormFixture f;
        openSetup(f);
        doubleClickRow(all(f), Jan);
        doubleClickRow(all(f), Anna);
        f.find<QPushButton>("TourCancel")->click();
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        QVERIFY(f.state.register_list.players.empty());
        QVERIFY(f.state.current_tournament == nullptr);

        // Opening the screen again starts from an empty field and reads the same register again.
        QTest::mouseClick(f.form->mainMenu()->tournamentButton(), Qt::LeftButton);
        QCOMPARE(field(f)->count(), 0);
        QCOMPARE(f.find<QLabel>("PlayersNoLabel")->text(), QStringLiteral("0"));
        QCOMPARE(lines(all(f)), kRegisterLines);
    }
};

// QTEST_MAIN generates main, which runs each private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TournamentScreenTest)
#include "test_tournament_screen.moc"
