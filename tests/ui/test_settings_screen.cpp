// The settings screen over Config.stt and the lock over the action panel.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/password.h"
#include "app/settings_file.h"
#include "form_fixture.h"
#include "ui/lock_screen.h"
#include "ui/main_menu.h"
#include "ui/settings_screen.h"
#include "ui/text.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;
namespace fs = std::filesystem;

namespace {

// Config.stt as it is expected on disk after saving with no password and the values 40, 5, 150 and
// 365, with CRLF line ends; several tests compare the file byte for byte against it, either to
// show that a refusal left the file untouched or that a save wrote exactly this.
const std::string kWritten =
    "PASSWORD_EMPTY _\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS 365\r\n";

// Binary mode keeps the CRLF pairs as given; in text mode on Windows each "\n" would gain another
// "\r" and the byte comparisons would fail.
void writeConfig(FormFixture& f, const std::string& content) {
    std::ofstream(f.dataDir() / "Config.stt", std::ios::binary) << content;
}

// Reads the whole file as raw bytes so the comparison covers the line ends too; a missing file
// leaves the stream failed and yields an empty string.
std::string readConfig(FormFixture& f) {
    std::ifstream in(f.dataDir() / "Config.stt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// qobject_cast gives null if the panel under that name is not a SettingPanel; callers dereference
// the result unchecked, so such a mismatch crashes the test instead of failing it.
SettingPanel* settings(FormFixture& f) {
    return qobject_cast<SettingPanel*>(f.form->panel(QStringLiteral("SettingPanel")));
}

BlokujPanel* lockPanel(FormFixture& f) {
    return qobject_cast<BlokujPanel*>(f.form->panel(QStringLiteral("BlokujPanel")));
}

// Goes through the main menu button as a user would, so the screen loads Config.stt the same way
// it does in the program.
void openSettings(FormFixture& f) {
    QTest::mouseClick(f.form->mainMenu()->settingsButton(), Qt::LeftButton);
}

// One key event per character: keyClicks only handles plain ASCII.
void type(QLineEdit* edit, const QString& text) {
    // Iterating a QString yields UTF-16 units; "ó" and the snowman are one unit each, so every one
    // arrives as a single key event carrying that text.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// Select-all then Backspace clears whatever the screen loaded, so the typed text replaces it; with
// an empty text the edit is left empty, which is how the "empty" data rows are produced.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
}

// The action panel of a running tournament, with the lock button pressed.
void lockFromActionPanel(FormFixture& f) {
    // Shows the action panel alone so that the Blokuj button is visible and a click on it reaches
    // it.
    f.form->showOnly(QStringLiteral("ActionPanel"));
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("Blokuj")), Qt::LeftButton);
}

// The focus checks ask the application, which answers only for the active window.
void activate(FormFixture& f) {
    // QVERIFY inside a helper only returns from the helper: a timeout is recorded as a failure,
    // but the calling test carries on.
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
}

}  // namespace

// Each slot builds its own FormFixture and writes the files it needs, so no test depends on
// another; QtTest runs the private slots in declaration order, with a _data slot feeding the slot
// of the same name once per row.
class SettingsScreenTest : public QObject {
    Q_OBJECT
  private slots:
    // The stored password is a hash, so the screen must show an empty, masked edit instead of it,
    // while the numeric rows show the file's values unchanged; OK being the default button is what
    // lets Return save in the later tests.
    void opensWithTheFileAndAnEmptyPassword() {
        FormFixture f;
        writeConfig(f,
                    "PASSWORD " + hash_password("Sekret") +
                        "\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS 365\r\n");
        QVERIFY(f.form->mainMenu()->settingsButton()->isEnabled());
        openSettings(f);
        SettingPanel* screen = settings(f);
        QVERIFY(screen->isVisible());
        QVERIFY(!f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QCOMPARE(screen->passwordEdit()->text(), QString());
        QCOMPARE(screen->passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(screen->rankGamesEdit()->text(), QStringLiteral("40"));
        QCOMPARE(screen->waitGamesEdit()->text(), QStringLiteral("5"));
        QCOMPARE(screen->byeSmallEdit()->text(), QStringLiteral("150"));
        QCOMPARE(screen->rankDaysEdit()->text(), QStringLiteral("365"));
        QVERIFY(screen->okButton()->isDefault());
        QCOMPARE(screen->okButton()->objectName(), QStringLiteral("SettingOK"));
        QCOMPARE(screen->cancelButton()->text(), QStringLiteral("Anuluj"));
        QVERIFY(screen->findChildren<QLabel*>().size() >= 6);  // heading and five rows
    }

    // Each row names an edit by its object name, the text to type into it and the error expected
    // on OK; every typed value breaks exactly one rule while kWritten supplies valid values for
    // the other fields.
    void refusalsKeepTheScreenAndTheFile_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Sixteen characters, one over the limit of fifteen.
        QTest::newRow("password16") << "SettingPassword"
                                    << "abcdefghijklmnop"
                                    << "Hasło może zawierać do 15 znaków!";
        QTest::newRow("games250") << "SettingRankGames"
                                  << "250"
                                  << "Liczba gier w rankingu musi być mniejsza od 250!";
        // Forty equals the RANK_GAMES of 40 loaded from kWritten, so an equal value is refused,
        // not only a larger one.
        QTest::newRow("wait_equal") << "SettingWaitGames"
                                    << "40"
                                    << "Liczba gier w poczekalni musi być mniejsza niż liczba "
                                       "gier w rankingu!";
        // One above the highest allowed value of 900.
        QTest::newRow("bye901") << "SettingByeSmall"
                                << "901"
                                << "Liczba punktów za pauzę nie może być większa od 900.";
        // An empty number edit is refused, not written as 0.
        QTest::newRow("games_empty") << "SettingRankGames"
                                     << ""
                                     << "Proszę wypełnić pole „Liczba gier w rankingu”.";
        QTest::newRow("bye_empty") << "SettingByeSmall"
                                   << ""
                                   << "Proszę wypełnić pole „Liczba małych punktów za pauzę”.";
        // Two spaces count as an empty field, not as a number.
        QTest::newRow("days_blank") << "SettingRankDays"
                                    << "  "
                                    << "Proszę wypełnić pole „Termin ważności gier (w dniach)”.";
        QTest::newRow("port0") << "SettingWwwPort"
                               << "0"
                               << "Port serwera wyników musi być liczbą od 1 do 65535.";
        QTest::newRow("port_empty") << "SettingWwwPort"
                                    << ""
                                    << "Proszę wypełnić pole „Port serwera wyników”.";
        // Letters are refused naming the field, never written as 0.
        QTest::newRow("games_letters")
            << "SettingRankGames"
            << "abc"
            << "Pole „Liczba gier w rankingu” musi zawierać liczbę całkowitą.";
        // A negative validity is a slip (0 already means unlimited).
        QTest::newRow("days_negative")
            << "SettingRankDays"
            << " -5"
            << "Termin ważności gier nie może być ujemny (0 oznacza bez ograniczeń).";
        // The message names only the unsupported character, not the whole typed text "a" plus
        // snowman.
        QTest::newRow("snowman") << "SettingPassword" << QStringLiteral("a\u2603")
                                 << unsupportedCharacterMessage(QStringLiteral("\u2603"));
    }
    // Any refusal must show exactly one "Błąd" message, keep the settings screen open and leave
    // Config.stt byte for byte as it was.
    void refusalsKeepTheScreenAndTheFile() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        FormFixture f;
        writeConfig(f, kWritten);
        openSettings(f);
        retype(f.find<QLineEdit>(edit), typed);
        // The edit holds exactly what was typed, so a too-long or malformed value reaches the
        // check on OK instead of being cut or blocked by the edit itself.
        QCOMPARE(f.find<QLineEdit>(edit)->text(), typed);
        QTest::mouseClick(settings(f)->okButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), std::size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, message);
        QVERIFY(settings(f)->isVisible());
        QCOMPARE(readConfig(f), kWritten);
    }

    // An untouched password edit means the stored hash is kept; only the BYE_SMALL line changes,
    // 150 to 120, and a successful save returns to the main panel.
    void okWithoutTouchingThePasswordKeepsIt() {
        FormFixture f;
        const std::string stored = hash_password("Sekret");
        writeConfig(f,
                    "PASSWORD " + stored +
                        "\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS 365\r\n");
        openSettings(f);
        retype(settings(f)->byeSmallEdit(), QStringLiteral("120"));
        QTest::mouseClick(settings(f)->okButton(), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        QCOMPARE(readConfig(f),
                 "PASSWORD " + stored +
                     "\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 120\r\nRANK_DAYS "
                     "365\r\n");
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QVERIFY(!settings(f)->isVisible());
    }

    void thePortIsShownAndWrittenAsTyped() {
        FormFixture f;
        writeConfig(f, kWritten);
        // Serwer.stt is seeded with 9000 so the edit must show the value from that file, not a
        // default.
        std::ofstream(f.dataDir() / "Serwer.stt", std::ios::binary) << "WWW_PORT 9000\r\n";
        openSettings(f);
        QCOMPARE(settings(f)->wwwPortEdit()->text(), QStringLiteral("9000"));
        retype(f.find<QLineEdit>(QStringLiteral("SettingWwwPort")), QStringLiteral("8088"));
        QTest::mouseClick(settings(f)->okButton(), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        // Config.stt stays as every version writes it; the port has a file of its own.
        QCOMPARE(readConfig(f), kWritten);
        std::ifstream port(f.dataDir() / "Serwer.stt", std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(port), {}),
                 std::string("WWW_PORT 8088\r\n"));
    }

    // Typing a character and deleting it leaves the same empty text as an untouched edit, yet the
    // result is kWritten with PASSWORD_EMPTY instead of the kept hash, so the screen tells an
    // edited password edit from an untouched one by more than its text.
    void clearingThePasswordWritesNone() {
        FormFixture f;
        writeConfig(f,
                    "PASSWORD " + hash_password("Sekret") +
                        "\r\nRANK_GAMES 40\r\nRANK_START 5\r\nBYE_SMALL 150\r\nRANK_DAYS 365\r\n");
        openSettings(f);
        type(settings(f)->passwordEdit(), QStringLiteral("x"));
        QTest::keyClick(settings(f)->passwordEdit(), Qt::Key_Backspace);
        QTest::mouseClick(settings(f)->okButton(), Qt::LeftButton);
        QCOMPARE(readConfig(f), kWritten);
    }

    // Fifteen characters including "ó" are accepted: the limit counts characters, and the hash
    // covers the single code-page byte for "ó", as the check below shows.
    void fifteenCharactersBecomeTheNewPassword() {
        FormFixture f;
        writeConfig(f, kWritten);
        openSettings(f);
        type(settings(f)->passwordEdit(), QStringLiteral("abcdefghijklmnó"));
        QTest::keyClick(settings(f)->passwordEdit(), Qt::Key_Return);  // the default button
        QVERIFY(f.messages.shown().empty());
        const StoredSettings read = read_settings(f.dataDir());
        // Only a hash is stored: the plain prefix of the password never appears in the file.
        QVERIFY(readConfig(f).find("abcdefghijklmn") == std::string::npos);
        QVERIFY(password_matches(read.lock_password, "abcdefghijklmn\xF3"));  // ó in code page 1250
    }

    // Saving writes the file but leaves the running state's settings at the loaded 150, not the
    // new 300.
    void savingLeavesTheSettingsInMemory() {
        FormFixture f;
        writeConfig(f, kWritten);
        openSettings(f);
        retype(settings(f)->byeSmallEdit(), QStringLiteral("300"));
        QTest::mouseClick(settings(f)->okButton(), Qt::LeftButton);
        QCOMPARE(f.state.settings.BYE_SMALL, 150);
    }

    // No Config.stt exists at the start; the screen still opens, and Cancel must not create the
    // file.
    void cancelWritesNothing() {
        FormFixture f;
        openSettings(f);
        retype(settings(f)->rankGamesEdit(), QStringLiteral("30"));
        QTest::mouseClick(settings(f)->cancelButton(), Qt::LeftButton);
        QVERIFY(!fs::exists(f.dataDir() / "Config.stt"));
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
        QVERIFY(!settings(f)->isVisible());
    }

    // The directory is made after the screen has opened, so loading goes normally and only the
    // write on OK fails; the failure is reported and the screen stays open.
    void aFileThatCannotBeWrittenIsReported() {
        FormFixture f;
        openSettings(f);
        // A folder in the way of Config.stt: the new file cannot take its place.
        fs::create_directories(f.dataDir() / "Config.stt" / "inside");
        QTest::mouseClick(settings(f)->okButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), std::size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(settings(f)->isVisible());
    }

    // With no lock password in the state, an empty edit unlocks without any message; while locked,
    // the action panel stays visible under the lock but is disabled.
    void lockWithoutPasswordOpensWithAnEmptyEdit() {
        FormFixture f;
        lockFromActionPanel(f);
        QVERIFY(f.state.locked);
        QVERIFY(!f.form->panel(QStringLiteral("ActionPanel"))->isEnabled());
        QVERIFY(f.form->panel(QStringLiteral("ActionPanel"))->isVisible());
        QVERIFY(lockPanel(f)->isVisible());
        QCOMPARE(lockPanel(f)->passwordEdit()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(lockPanel(f)->unlockButton(), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(!f.state.locked);
        QVERIFY(!lockPanel(f)->isVisible());
        QVERIFY(f.form->panel(QStringLiteral("ActionPanel"))->isEnabled());
    }

    // The comparison is case-sensitive: "sekret" is refused against a hash of "Sekret".
    void onlyTheExactPasswordUnlocks() {
        FormFixture f;
        f.state.lock_password = hash_password("Sekret");
        lockFromActionPanel(f);
        type(lockPanel(f)->passwordEdit(), QStringLiteral("sekret"));
        QTest::mouseClick(lockPanel(f)->unlockButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), std::size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Podano błędne hasło!"));
        QVERIFY(f.state.locked);
        QVERIFY(!f.form->panel(QStringLiteral("ActionPanel"))->isEnabled());

        // The window refuses to close, without a question.
        QVERIFY(!f.form->close());
        // The count is still one: closing while locked adds no dialog.
        QCOMPARE(f.messages.shown().size(), std::size_t{1});

        retype(lockPanel(f)->passwordEdit(), QStringLiteral("Sekret"));
        QTest::keyClick(lockPanel(f)->passwordEdit(), Qt::Key_Return);  // the default button
        QVERIFY(!f.state.locked);
        QVERIFY(f.form->panel(QStringLiteral("ActionPanel"))->isEnabled());
        // Still one message: a correct password unlocks silently.
        QCOMPARE(f.messages.shown().size(), std::size_t{1});
    }

    // The next attempt is typed afresh, where the keys go anyway.
    void wrongPasswordIsClearedAndKeepsTheFocus() {
        FormFixture f;
        activate(f);
        f.state.lock_password = hash_password("Sekret");
        lockFromActionPanel(f);
        QLineEdit* password = lockPanel(f)->passwordEdit();
        QCOMPARE(QApplication::focusWidget(), password);
        type(password, QStringLiteral("sekret"));
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(f.messages.shown().size(), std::size_t{1});
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Podano błędne hasło!"));
        // The wrong attempt has been cleared from the edit.
        QVERIFY(password->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), password);
        type(password, QStringLiteral("Sekret"));
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(!f.state.locked);
    }

    // After unlocking, Enter goes on where it was: in the pair list during a round.
    void unlockingGivesTheFocusBack() {
        FormFixture f;
        activate(f);
        f.form->showOnly(QStringLiteral("ActionPanel"));
        auto* pairs = f.find<QListWidget>(QStringLiteral("PairList"));
        // An item and the focus give the pair list a known place to return the focus to.
        pairs->addItem(QStringLiteral("1.          A.Nowak - B.Lis"));
        pairs->setFocus();
        QCOMPARE(QApplication::focusWidget(), pairs);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("Blokuj")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), lockPanel(f)->passwordEdit());
        // No lock password is set, so Return with the empty edit unlocks.
        QTest::keyClick(lockPanel(f)->passwordEdit(), Qt::Key_Return);
        QVERIFY(!f.state.locked);
        // Unlocking hands the focus back to the widget that had it before the lock, not to the
        // action panel as a whole.
        QCOMPARE(QApplication::focusWidget(), pairs);
    }

    void lockingAgainStartsWithAnEmptyEdit() {
        FormFixture f;
        lockFromActionPanel(f);
        // Text left in the edit when unlocking, to check that it is not shown again at the next
        // lock.
        type(lockPanel(f)->passwordEdit(), QStringLiteral("abc"));
        QTest::mouseClick(lockPanel(f)->unlockButton(), Qt::LeftButton);
        lockFromActionPanel(f);
        QCOMPARE(lockPanel(f)->passwordEdit()->text(), QString());
    }
};

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SettingsScreenTest)
#include "test_settings_screen.moc"
