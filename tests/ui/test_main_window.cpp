// The main window at start: caption, main menu, hidden panels and dialogs,
// the close request and the error seam.
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/cp1250.h"
#include "core/errors.h"
#include "form_fixture.h"
#include "ui/dialogs.h"
#include "ui/guard.h"
#include "ui/text.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

// Each slot builds its own FormFixture, so no window, message log or application state carries
// over from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void startsOnTheMainMenu() {
        FormFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Selvano 1.61"));
        QWidget* menu = f.form->panel(QStringLiteral("MainPanel"));
        QVERIFY(menu && menu->isVisible());
        // Every name that panelNames() returns must resolve to a panel (a missing one fails with
        // its name), and only "MainPanel" may be visible at start.
        for (const QString& name : TTournamentForm::panelNames()) {
            QWidget* panel = f.form->panel(name);
            QVERIFY2(panel != nullptr, qPrintable(name));
            QCOMPARE(panel->isVisible(), name == QStringLiteral("MainPanel"));
        }
        QVERIFY(f.find<QLabel>("MainHeading")->text() == QStringLiteral("SELVANO"));
        QCOMPARE(f.find<QLabel>("MainVersion")->text(), QStringLiteral("Wersja 1.61"));
        QVERIFY(!f.form->dateAskForm()->isVisible());
        QVERIFY(!f.form->askPlayerForm()->isVisible());
        QCOMPARE(f.form->dateAskForm()->windowTitle(), QStringLiteral("Uzupełnienie danych"));
        QVERIFY(!(f.form->askPlayerForm()->windowFlags() & Qt::WindowCloseButtonHint));
        // No tournament is loaded when the window first opens.
        QVERIFY(f.state.current_tournament == nullptr);
    }

    void menuButtonsCarryTheirCaptions() {
        FormFixture f;
        // Each entry pairs a button's object name with its expected caption; QVERIFY2 reports the
        // name if findChild finds no such button.
        const QList<QPair<QString, QString>> buttons = {
            {"PlayersButton", "Baza zawodników"},
            {"DatabaseButton", "Baza turniejów"},
            {"TournamentButton", "Nowy Turniej"},
            {"LoadTour", "Kontynuacja Turnieju"},
            {"PrintRanking", "Drukuj"},
            {"Ustawienia", "Ustawienia"},
            {"ExportRanking", "Eksportuj ranking do pliku…"},
            {"Exit", "Wyjście"}};
        for (const auto& [name, caption] : buttons) {
            auto* button = f.find<QPushButton>(name);
            QVERIFY2(button != nullptr, qPrintable(name));
            QCOMPARE(button->text(), caption);
        }
        QVERIFY(f.find<QPushButton>("Exit")->isEnabled());
    }

    void closeAsksAndNoKeepsTheWindow() {
        FormFixture f;
        // Scripts the answer to the next question as No, so the Exit click must ask once and then
        // leave the window open.
        f.messages.answerNext(false);
        QTest::mouseClick(f.find<QPushButton>("Exit"), Qt::LeftButton);
        QVERIFY(f.form->isVisible());
        // Exactly one message proves the Exit click produced a single confirmation question.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Koniec"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Czy na pewno zakończyć program?"));

        // With Yes scripted, close() returns true and the window is hidden.
        f.messages.answerNext(true);
        QVERIFY(f.form->close());
        QVERIFY(!f.form->isVisible());
    }

    void lockedWindowRefusesSilently() {
        FormFixture f;
        // While locked, close() is refused and the Exit click does nothing, and no question is
        // shown for either.
        f.state.locked = true;
        QVERIFY(!f.form->close());
        QTest::mouseClick(f.find<QPushButton>("Exit"), Qt::LeftButton);
        QVERIFY(f.form->isVisible());
        QVERIFY(f.messages.shown().empty());
    }

    void escapedErrorIsShownAndWorkGoesOn() {
        FormFixture f;
        bool after = false;
        // guarded catches the FileFormatError thrown inside the lambda, shows its text under the
        // caption "Błąd" and returns normally, so the next line still runs.
        guarded(f.messages, [] { throw FileFormatError(pl("Błąd w pliku Daty.stt")); });
        after = true;
        QVERIFY(after);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Błąd w pliku Daty.stt"));
    }

    void unicodeEdgeRefusesForeignCharacters() {
        QString rejected;
        // "Søren" has no Windows-1250 form, so the result is empty and the offending character "ø"
        // is written to rejected.
        QVERIFY(!toCp1250(QStringLiteral("Søren"), &rejected).has_value());
        QCOMPARE(rejected, QStringLiteral("ø"));
        QVERIFY(unicodeMessageMentions(rejected));

        FormFixture f;
        // textForLogic reports through messages instead of returning a value. Polish letters pass,
        // so only "日" has to appear in the error text.
        QVERIFY(!textForLogic(QStringLiteral("Łódź 日"), f.messages).has_value());
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(f.messages.shown()[0].text.contains(QStringLiteral("日")));
        // Polish letters survive the round trip through toCp1250 and toQt unchanged.
        const auto polish = toCp1250(QStringLiteral("Łódź"));
        QVERIFY(polish.has_value());
        QCOMPARE(toQt(*polish), QStringLiteral("Łódź"));
    }

  private:
    // Checks that the message built for a rejected character quotes that character.
    static bool unicodeMessageMentions(const QString& c) {
        return unsupportedCharacterMessage(c).contains(c);
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because a Q_OBJECT class is defined
// in this .cpp.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
