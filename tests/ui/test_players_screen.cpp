// The player database screen driven through its object names: opening from
// the main menu and from a tournament screen, adding with the keyboard,
// showing, modifying and deleting players, OK and Cancel.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "core/cp1250.h"
#include "form_fixture.h"
#include "register/player_database.h"
#include "register/register_files.h"
#include "ui/main_menu.h"
#include "ui/players_screen.h"
#include "ui/text.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Reads a fixture from `SELVANO_TEST_DATA/register/`. A missing fixture aborts the whole run,
// because the later byte comparisons against it would mean nothing.
QByteArray registerData(const QString& name) {
    QFile file(qEnvironmentVariable("SELVANO_TEST_DATA") + QStringLiteral("/register/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// Returns an empty array when the file is missing. Checks like `startsWith` or byte equality then
// fail normally instead of aborting.
QByteArray dataFile(const FormFixture& f, const char* name) {
    QFile file(f.dir.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the named file in the fixture's data directory. An open failure aborts the run,
// because a missing register file would silently change what the test exercises.
void writeDataFile(const FormFixture& f, const char* name, const QByteArray& content) {
    QFile file(f.dir.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    file.write(content);
}

// Jan Kowalski, Adam Nowak and Ewa Żak in both register files, and an archive.
void copyRegister(const FormFixture& f) {
    // Three register fixtures are written under their plain names. The `screen_` fixtures remain
    // the untouched reference for tests that expect the files unchanged.
    writeDataFile(f, "Zawodnicy.stt", registerData(QStringLiteral("screen_Zawodnicy.stt")));
    writeDataFile(f, "Daty.stt", registerData(QStringLiteral("screen_Daty.stt")));
    writeDataFile(f, "baza.stt", registerData(QStringLiteral("screen_baza.stt")));
}

// Builds expected file content through `pl`, so it can be compared with the raw bytes read back
// from the register files.
QByteArray cp1250(const char* utf8) {
    return QByteArray::fromStdString(pl(utf8));
}

// Types like a keyboard, including the Polish letters keyClicks cannot send.
void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace

class PlayersScreenTest : public QObject {
    Q_OBJECT

    struct Screen {
        // Widgets are looked up once per `Screen` and stay valid as long as the fixture's form
        // does.
        QLineEdit* firstName;
        QLineEdit* surname;
        QLineEdit* town;
        QListWidget* list;
        QLabel* count;
    };

    // The list, the count label and the three edits are all looked up by object name.
    static Screen screen(const FormFixture& f) {
        return {f.find<QLineEdit>("FirstName"), f.find<QLineEdit>("Surname"),
                f.find<QLineEdit>("Town"), f.find<QListWidget>("PlayersList"),
                f.find<QLabel>("AllPlayersNo")};
    }

    // The window is activated first because several tests check which edit has focus. Focus only
    // counts inside the active window.
    static void openFromMenu(FormFixture& f) {
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        auto* button = f.form->mainMenu()->playersButton();
        QVERIFY(button->isEnabled());
        // Opening from the main menu gives the screen its menu mode: the caller is 0, and Modify
        // and Delete are enabled.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Clicks the centre of the row's rectangle in viewport coordinates. The selection and the
    // filling of the edits then go through the same mouse handling a user triggers.
    static void clickLine(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Uses `setText`, not key events. This fills the edits directly and skips the Return key chain
    // that `keyboardAloneAddsAPlayer` tests.
    static void type(const Screen& s, const QString& first, const QString& surname,
                     const QString& town) {
        s.firstName->setText(first);
        s.surname->setText(surname);
        s.town->setText(town);
    }

    // `qobject_cast` yields `nullptr` if the panel with that name is not a `PlayersPanel`. The
    // tournament test checks for this.
    static PlayersPanel* panel(const FormFixture& f) {
        return qobject_cast<PlayersPanel*>(f.form->panel(QStringLiteral("PlayersPanel")));
    }

  private slots:
    void mainMenuOpensTheSortedRegister() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        QVERIFY(f.form->panel(QStringLiteral("PlayersPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        // Caller 0 marks the main menu. A tournament screen opens with its own number, such as 2
        // or 1 in the tests below.
        QCOMPARE(f.state.players_caller, 0);
        // Each line is surname and first name padded to a fixed width, then the town padded, then
        // the rank with two decimals. The order is by surname, with Ż after N.
        QCOMPARE(listLines(s.list),
                 QStringList({QStringLiteral("Kowalski Jan              Kraków          101.25"),
                              QStringLiteral("Nowak Adam                Poznań          100.00"),
                              QStringLiteral("Żak Ewa                   Łódź            100.00")}));
        QCOMPARE(s.count->text(), QStringLiteral("3"));
        // From the menu, Modify and Delete are enabled. From a tournament screen they are not.
        QVERIFY(f.find<QPushButton>("ModifyPlayer")->isEnabled());
        QVERIFY(f.find<QPushButton>("DeletePlayer")->isEnabled());
        // Focus starts in the first-name edit and nothing is selected, so typing can begin at
        // once.
        QVERIFY(s.firstName->hasFocus());
        QVERIFY(s.list->selectedItems().isEmpty());
        QCOMPARE(f.find<QPushButton>("AddPlayer")->text(), QStringLiteral("Dodaj zawodnika"));
        QCOMPARE(f.find<QPushButton>("PlayersCancel")->text(), QStringLiteral("Anuluj"));
        QVERIFY(f.messages.shown().empty());
    }

    // Missing register files give an empty screen, not an error.
    void withoutRegisterFilesTheListIsEmpty() {
        FormFixture f;
        openFromMenu(f);
        QCOMPARE(screen(f).list->count(), 0);
        QCOMPARE(screen(f).count->text(), QStringLiteral("0"));
        QVERIFY(f.messages.shown().empty());
    }

    // Return moves focus from first name to surname to town. Return in the town edit adds the
    // player.
    void keyboardAloneAddsAPlayer() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        typeKeys(s.firstName, QStringLiteral("Anna Maria"));
        QTest::keyClick(s.firstName, Qt::Key_Return);
        QVERIFY(s.surname->hasFocus());
        typeKeys(s.surname, QStringLiteral("Abacka"));
        QTest::keyClick(s.surname, Qt::Key_Return);
        QVERIFY(s.town->hasFocus());
        typeKeys(s.town, QStringLiteral("Kraków"));
        QTest::keyClick(s.town, Qt::Key_Return);

        // The new surname sorts first. The space in the first name is shown as an underscore, and
        // a new player starts at rank `100.00`.
        QCOMPARE(s.list->count(), 4);
        QCOMPARE(s.list->item(0)->text(),
                 QStringLiteral("Abacka Anna_Maria         Kraków          100.00"));
        QCOMPARE(s.count->text(), QStringLiteral("4"));
        // After adding, the edits are cleared, focus goes back to the first name and the selection
        // is cleared, ready for the next player.
        QVERIFY(s.firstName->text().isEmpty() && s.surname->text().isEmpty() &&
                s.town->text().isEmpty());
        QVERIFY(s.firstName->hasFocus());
        QVERIFY(s.list->selectedItems().isEmpty());
        QVERIFY(f.messages.shown().empty());
    }

    // A namesake from the same town is added only when the director says so.
    void sameNameAndTownAsksBeforeAdding() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        type(s, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Kraków"));
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);  // unanswered: No
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Potwierdź"));
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("W rejestrze jest już zawodnik Jan Kowalski (Kraków). Dodać "
                                "drugiego zawodnika o tym samym imieniu, nazwisku i "
                                "miejscowości?"));
        // The "No" answer leaves the list untouched.
        QCOMPARE(s.list->count(), 3);
        QCOMPARE(s.town->text(), QStringLiteral("Kraków"));  // kept for a correction

        // `answerNext(true)` answers only the next question, here the repeated namesake question.
        f.messages.answerNext(true);
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        // The second click asks again, so two questions in total, and this time the player is
        // added.
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(s.list->count(), 4);
        QCOMPARE(s.count->text(), QStringLiteral("4"));
    }

    // Rows cover all edits empty, surname empty and town empty. The edits are checked in order
    // first name, surname, town, and only the first empty one is reported.
    void emptyEditsAreRefused_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "Proszę podać imię zawodnika";
        QTest::newRow("surname") << "Jan"
                                 << ""
                                 << "Opole"
                                 << "Proszę podać nazwisko zawodnika";
        QTest::newRow("town") << "Jan"
                              << "Zet"
                              << ""
                              << "Proszę podać miejscowość";
    }
    // Each row expects exactly one error, no new line in the list, and the typed text kept in the
    // edits.
    void emptyEditsAreRefused() {
        QFETCH(QString, first);
        QFETCH(QString, surname);
        QFETCH(QString, town);
        QFETCH(QString, message);
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        type(s, first, surname, town);
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, message);
        QCOMPARE(s.list->count(), 3);
        QCOMPARE(s.surname->text(), surname);  // the edits stay for correction
    }

    // The first name holds a letter outside code page 1250. The error names that letter and
    // nothing is added.
    void characterOutsideTheCodePageIsRefused() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        type(s, QStringLiteral("Søren"), QStringLiteral("Berg"), QStringLiteral("Opole"));
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("ø")));
        QCOMPARE(s.list->count(), 3);
    }

    // Clicking the third line copies that player's names and town back into the three edits.
    void clickOnALineShowsThePlayer() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        clickLine(s.list, 2);
        QCOMPARE(s.firstName->text(), QStringLiteral("Ewa"));
        QCOMPARE(s.surname->text(), QStringLiteral("Żak"));
        QCOMPARE(s.town->text(), QStringLiteral("Łódź"));
    }

    // Modify needs a selected line and a "Yes" to its question. Afterwards the list is sorted
    // again and the edits and selection are cleared.
    void modifyAsksThenChangesAndResorts() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        auto* modify = f.find<QPushButton>("ModifyPlayer");
        // Text typed without a selected line is not a selection, so Modify only asks for one.
        type(s, QStringLiteral("Jan"), QStringLiteral("Zet"), QStringLiteral("Kraków"));
        QTest::mouseClick(modify, Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().text, QStringLiteral("Proszę wybrać zawodnika."));

        clickLine(s.list, 0);
        s.surname->setText(QStringLiteral("Zet"));
        f.messages.answerNext(false);
        QTest::mouseClick(modify, Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().caption, QStringLiteral("Potwierdź"));
        QCOMPARE(
            f.messages.shown().back().text,
            QStringLiteral("Na pewno chcesz zmienić dane wybranego zawodnika (Jan Kowalski)?"));
        // After "No" the first line still shows the unchanged player.
        QCOMPARE(s.list->item(0)->text().left(12), QStringLiteral("Kowalski Jan"));

        f.messages.answerNext(true);
        QTest::mouseClick(modify, Qt::LeftButton);
        // Zet sorts between Nowak and Żak.
        QCOMPARE(s.list->item(1)->text(),
                 QStringLiteral("Zet Jan                   Kraków          101.25"));
        // After the change, the selection and the edits are cleared.
        QVERIFY(s.list->selectedItems().isEmpty());
        QVERIFY(s.firstName->text().isEmpty());
        // The register vector is in display order, so the renamed player is now at index 1. The
        // player is flagged as renamed and keeps the previous surname.
        const player_* jan = f.state.register_list.players[1].get();
        QVERIFY(jan->name_changed);
        QCOMPARE(QString::fromStdString(jan->old_surname), QStringLiteral("Kowalski"));
    }

    // After an add, a change or a removal the list is what a full redraw of
    // the register shows.
    void listAfterEachChangeIsAFullRedraw_data() {
        // `line` is empty for `add`, giving `add::first:surname:town`. `delete` carries only the
        // line number.
        QTest::addColumn<QString>("steps");  // "add|modify|delete:line:first:surname:town;..."
        QTest::newRow("added first") << "add::Anna:Abacka:Kraków";
        QTest::newRow("added in the middle") << "add::Olga:Malec:Toruń";
        QTest::newRow("added last") << "add::Zenon:Żyła:Łódź";
        QTest::newRow("two added") << "add::Olga:Malec:Toruń;add::Anna:Abacka:Kraków";
        QTest::newRow("renamed to the end") << "modify:0:Jan:Zet:Kraków";
        QTest::newRow("renamed to the front") << "modify:2:Ewa:Adamska:Łódź";
        QTest::newRow("town changed in place") << "modify:1:Adam:Nowak:Gniezno";
        QTest::newRow("first removed") << "delete:0";
        QTest::newRow("added, then removed") << "add::Olga:Malec:Toruń;delete:3";
    }

    void listAfterEachChangeIsAFullRedraw() {
        QFETCH(QString, steps);
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        // After each step the list must equal `register_line` of every register entry in vector
        // order. The screen must match the register exactly, not only in count.
        for (const QString& step : steps.split(QLatin1Char(';'))) {
            const QStringList parts = step.split(QLatin1Char(':'));
            // Modify and delete act on a selected line, so the line is clicked first. Add starts
            // from no selection.
            if (parts[0] != QStringLiteral("add"))
                clickLine(s.list, parts[1].toInt());
            if (parts[0] == QStringLiteral("delete")) {
                // The answer is queued before the click because the confirmation is asked inside
                // the click handler.
                f.messages.answerNext(true);
                QTest::mouseClick(f.find<QPushButton>("DeletePlayer"), Qt::LeftButton);
            } else {
                type(s, parts[2], parts[3], parts[4]);
                // Modify always asks for confirmation. The add steps use names with no namesake in
                // the register, so they ask nothing.
                if (parts[0] != QStringLiteral("add"))
                    f.messages.answerNext(true);
                QTest::mouseClick(
                    f.find<QPushButton>(parts[0] == QStringLiteral("add") ? "AddPlayer"
                                                                          : "ModifyPlayer"),
                    Qt::LeftButton);
            }
            // The expected list is built from the register itself, in the same format the screen
            // uses.
            QStringList full;
            for (const auto& player : f.state.register_list.players)
                full << toQt(register_line(*player, f.state.settings));
            QCOMPARE(listLines(s.list), full);
            QCOMPARE(s.count->text(), QString::number(full.size()));
            // Each change clears the selection, so the next step has to select a line again.
            QVERIFY(s.list->selectedItems().isEmpty());
        }
        // Every message shown during the steps was a confirmation, never an error.
        for (const ShownMessage& shown : f.messages.shown())
            QCOMPARE(shown.caption, QStringLiteral("Potwierdź"));
    }

    // Without a selection, Delete only asks for one. With a line selected and "Yes" answered, it
    // removes that player, updates the count and puts focus back on the first name.
    void deleteAsksThenRemoves() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        auto* remove = f.find<QPushButton>("DeletePlayer");
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Proszę wybrać zawodnika do usunięcia."));

        clickLine(s.list, 1);
        f.messages.answerNext(true);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().caption, QStringLiteral("Potwierdź"));
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Na pewno usunąć wybranego zawodnika (Adam Nowak)?"));
        QCOMPARE(s.list->count(), 2);
        QCOMPARE(s.count->text(), QStringLiteral("2"));
        QVERIFY(!listLines(s.list).join(QString()).contains(QStringLiteral("Nowak")));
        QVERIFY(s.firstName->hasFocus());
    }

    // OK from the menu writes all three register files and returns to the main menu, clearing the
    // in-memory register and the list.
    void okFromTheMenuWritesTheFilesAndReturns() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        clickLine(s.list, 0);
        s.surname->setText(QStringLiteral("Kowalczyk"));
        f.messages.answerNext(true);
        QTest::mouseClick(f.find<QPushButton>("ModifyPlayer"), Qt::LeftButton);
        // The new player has no namesake in the register, so adding asks nothing.
        type(s, QStringLiteral("Aaron"), QStringLiteral("Abacki"), QStringLiteral("Opole"));
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);

        QTest::mouseClick(f.find<QPushButton>("PlayersOK"), Qt::LeftButton);
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("PlayersPanel"))->isVisible());
        // The register held in memory is emptied on leaving to the menu. The next opening loads it
        // again from the files.
        QVERIFY(f.state.register_list.players.empty());
        QCOMPARE(s.list->count(), 0);
        // The only message is the Modify confirmation. A successful write shows nothing.
        QVERIFY(f.messages.shown().size() == 1);  // only the question
        // The written file starts with the new player, followed by the renamed one, in code-page
        // bytes.
        QVERIFY(dataFile(f, "Zawodnicy.stt")
                    .startsWith(
                        cp1250("Aaron Abacki Opole 100.00 0\n\nJan Kowalczyk Kraków 101.25 12\n")));
        // The second register file records the renamed player under the new surname.
        QVERIFY(dataFile(f, "Daty.stt")
                    .startsWith(cp1250("Jan Kowalczyk Kraków 101.25 12\n100 2026-01-10\n")));
        // The archive file holds the new surname and the town of the renamed player.
        QVERIFY(dataFile(f, "baza.stt")
                    .contains(cp1250("\nJan Kowalczyk\nKraków\nJan Kowalskiewicz\n")));
    }

    // Cancel, once confirmed, drops the addition. Both register files stay byte-identical to the
    // fixtures.
    void cancelFromTheMenuWritesNothing() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        const Screen s = screen(f);
        type(s, QStringLiteral("Aaron"), QStringLiteral("Abacki"), QStringLiteral("Opole"));
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        // The unsaved addition makes Cancel ask, so the "Yes" is queued first.
        f.messages.answerNext(true);
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QVERIFY(f.state.register_list.players.empty());
        QCOMPARE(dataFile(f, "Zawodnicy.stt"),
                 registerData(QStringLiteral("screen_Zawodnicy.stt")));
        QCOMPARE(dataFile(f, "Daty.stt"), registerData(QStringLiteral("screen_Daty.stt")));
    }

    // "Anuluj" asks before it drops an addition, a change or a removal; with
    // nothing typed it leaves at once.
    void cancelWithUnsavedChangesAsksFirst() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        // Nothing was changed, so Cancel leaves at once without a question.
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());

        // Reopened from the menu. `before` records the count shown at this point.
        openFromMenu(f);
        const Screen s = screen(f);
        const int before = s.list->count();
        type(s, QStringLiteral("Aaron"), QStringLiteral("Abacki"), QStringLiteral("Opole"));
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        QCOMPARE(s.list->count(), before + 1);
        // The unanswered question defaults to "No": the screen stays open and the added line
        // remains.
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown().back().text,
                 QStringLiteral("Na pewno wyjść bez zapisywania zmian?"));
        QVERIFY(panel(f)->isVisible());
        QCOMPARE(s.list->count(), before + 1);

        // The second Cancel is answered "Yes" and leaves. That makes two questions in total.
        f.messages.answerNext(true);
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QCOMPARE(f.messages.shown().size(), size_t{2});
    }

    // `load_register` fills the register first, as a tournament screen has it loaded.
    // `openFromTournament` then hides the calling panel and stores caller 2. In this mode Modify
    // and Delete are disabled.
    void fromATournamentScreenOnlyNewPlayersAreAppended() {
        FormFixture f;
        copyRegister(f);
        load_register(f.dataDir(), f.state.settings, f.clock, f.state.register_list);
        f.form->showOnly(QStringLiteral("TournamentPanel"));
        PlayersPanel* players = panel(f);
        QVERIFY(players != nullptr);
        // `closedToCaller` carries a `bool` telling the caller whether the screen closed with OK
        // (`true`) or Cancel (`false`).
        QSignalSpy closed(players, &PlayersPanel::closedToCaller);
        players->openFromTournament(2, QStringLiteral("TournamentPanel"));
        QVERIFY(players->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        QCOMPARE(f.state.players_caller, 2);
        QVERIFY(!f.find<QPushButton>("ModifyPlayer")->isEnabled());
        QVERIFY(!f.find<QPushButton>("DeletePlayer")->isEnabled());

        const Screen s = screen(f);
        type(s, QStringLiteral("Aaron"), QStringLiteral("Abacki"), QStringLiteral("Opole"));
        QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        // The new player sorts to the top of the list.
        QCOMPARE(s.list->item(0)->text().left(12), QStringLiteral("Abacki Aaron"));
        QTest::mouseClick(f.find<QPushButton>("PlayersOK"), Qt::LeftButton);

        // OK emits exactly once with `true` and shows the calling panel again.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        QVERIFY(!players->isVisible());
        QVERIFY(f.form->panel(QStringLiteral("TournamentPanel"))->isVisible());
        // Unlike OK from the menu, the register stays in memory with the added player.
        QCOMPARE(f.state.register_list.players.size(), size_t{4});
        // Both files must equal the `append_expected_` fixtures byte for byte.
        QCOMPARE(dataFile(f, "Zawodnicy.stt"),
                 registerData(QStringLiteral("append_expected_Zawodnicy.stt")));
        QCOMPARE(dataFile(f, "Daty.stt"), registerData(QStringLiteral("append_expected_Daty.stt")));
        // Saving from a tournament screen shows no message.
        QVERIFY(f.messages.shown().empty());
    }

    // Three additions, one a new player with an existing surname, are all taken back by a
    // confirmed Cancel. `closedToCaller` reports `false`, and the register returns to its original
    // players in their original order.
    void cancelFromATournamentScreenTakesOutTheVisitsPlayers() {
        FormFixture f;
        copyRegister(f);
        load_register(f.dataDir(), f.state.settings, f.clock, f.state.register_list);
        f.form->showOnly(QStringLiteral("AddPtTPanel"));
        PlayersPanel* players = panel(f);
        QSignalSpy closed(players, &PlayersPanel::closedToCaller);
        players->openFromTournament(1, QStringLiteral("AddPtTPanel"));
        // The register keeps surnames as code-page bytes, so the Polish surname is converted with
        // `pl` before the comparison.
        const std::vector<std::string> before = {"Kowalski", "Nowak", pl("Żak")};

        const Screen s = screen(f);
        // The literals are UTF-8, so `QString::fromUtf8` builds the surnames. With another first
        // name and town, the one sharing an existing surname asks nothing.
        for (const char* surname : {"Abacki", "Żmuda", "Kowalski"}) {
            type(s, QStringLiteral("Nowy"), QString::fromUtf8(surname), QStringLiteral("Opole"));
            QTest::mouseClick(f.find<QPushButton>("AddPlayer"), Qt::LeftButton);
        }
        // Three fixture players plus three additions.
        QCOMPARE(s.list->count(), 6);
        f.messages.answerNext(true);
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QVERIFY(f.form->panel(QStringLiteral("AddPtTPanel"))->isVisible());
        std::vector<std::string> after;
        for (const auto& player : f.state.register_list.players)
            after.push_back(player->surname);
        // Same surnames in the same order as before the visit.
        QVERIFY(after == before);
        // Cancel writes nothing to disk.
        QCOMPARE(dataFile(f, "Zawodnicy.stt"),
                 registerData(QStringLiteral("screen_Zawodnicy.stt")));
    }

    // One extra record whose second line is not a valid number. Loading reports the file and the
    // player, keeps the three good players, and OK then refuses to write until the file is
    // repaired, leaving both files as they were.
    void partlyLoadedRegisterCannotBeWritten() {
        FormFixture f;
        copyRegister(f);
        const QByteArray broken = registerData(QStringLiteral("screen_Zawodnicy.stt")) +
                                  QByteArray("Jan Nowy Opole 100.00 2\n100 abc \n");
        writeDataFile(f, "Zawodnicy.stt", broken);
        openFromMenu(f);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        // The error names both the file and the player whose record could not be read.
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("Zawodnicy.stt")));
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("Jan Nowy")));
        QCOMPARE(screen(f).list->count(), 3);

        QTest::mouseClick(f.find<QPushButton>("PlayersOK"), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(f.messages.shown()[1].caption, QStringLiteral("Błąd"));
        // The second error asks for the file to be repaired (`naprawić`), and the screen stays
        // open.
        QVERIFY(f.messages.shown()[1].text.contains(QStringLiteral("naprawić")));
        QVERIFY(f.form->panel(QStringLiteral("PlayersPanel"))->isVisible());
        QCOMPARE(dataFile(f, "Zawodnicy.stt"), broken);
        QCOMPARE(dataFile(f, "Daty.stt"), registerData(QStringLiteral("screen_Daty.stt")));
    }

    // A directory occupying the `Zawodnicy.tmp` path makes the write fail. The error still names
    // `Zawodnicy.stt`, the screen stays open and the original file is untouched.
    void failedWriteNamesTheFileAndStays() {
        FormFixture f;
        copyRegister(f);
        openFromMenu(f);
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Zawodnicy.tmp")));
        QTest::mouseClick(f.find<QPushButton>("PlayersOK"), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("Zawodnicy.stt")));
        QVERIFY(f.form->panel(QStringLiteral("PlayersPanel"))->isVisible());
        QCOMPARE(dataFile(f, "Zawodnicy.stt"),
                 registerData(QStringLiteral("screen_Zawodnicy.stt")));
    }
};

// `QTEST_MAIN` creates the application this GUI test needs and runs the slots in turn. The `.moc`
// include is needed because `PlayersScreenTest` is declared in this `.cpp`.
QTEST_MAIN(PlayersScreenTest)
#include "test_players_screen.moc"
