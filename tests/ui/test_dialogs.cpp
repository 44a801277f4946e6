// The missing-player and date dialogs, answered by driving their controls
// while they run modally, through the question interface the file readers use.
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/cp1250.h"
#include "core/dates.h"
#include "dialog_script.h"
#include "form_fixture.h"
#include "ui/dialog_prompt.h"
#include "ui/dialogs.h"
#include "ui/text.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

// Registers the answer enum with Qt's meta-type system so it can serve as a column type in
// QTest::addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(selvano::MissingPlayerAnswer::Choice)

namespace {

using Choice = MissingPlayerAnswer::Choice;

// Index order matters: the data rows move down from index 0, so two Down presses land on "Żak
// Zofia" and give selected_line 2.
const std::vector<std::string> kRegisterLines = {pl("Kowalski Jan"), pl("Nowak Anna"),
                                                 pl("Żak Zofia")};

// The prompt shows each dialog modally and blocks until a scripted step presses a closing button,
// so every test registers its DialogScript steps before calling ask_missing_player or ask_date.
DialogPrompt promptOf(FormFixture& f) {
    return DialogPrompt(*f.form->dateAskForm(), *f.form->askPlayerForm(), f.messages);
}

// Turns the picker's QDate back into the core day number so it can be formatted and compared with
// the value that was passed in.
double fromDate(const QDate& date) {
    return date_from_ymd(date.year(), date.month(), date.day());
}

// Typed key by key; QTest::keyClicks takes Latin-1 characters only.
void typeText(QWidget* widget, const QString& text) {
    // Each character goes as its own key event carrying the character as text, so 'ś' and Cyrillic
    // letters reach the line edit as typed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A real left mouse click goes through the button's usual press and release path, unlike
// QAbstractButton::click().
void clickButton(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

// Each slot builds its own FormFixture, so no dialog state carries over between tests; the *_data
// slots feed the same-named slot row by row.
class DialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // Both dialogs must be owned by the form, start hidden, run modally and share one title; their
    // object names are checked separately.
    void dialogsAreHiddenModalAndWithoutCloseBox() {
        FormFixture f;
        const QList<QDialog*> dialogs = {f.form->dateAskForm(), f.form->askPlayerForm()};
        for (QDialog* dialog : dialogs) {
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->parent(), f.form.get());
            QVERIFY(!dialog->isVisible());
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Uzupełnienie danych"));
            // Without a close box, only the dialog's own buttons can end it;
            // onlyTheirOwnButtonsEndTheDialogs tests the keyboard and close() paths.
            QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        }
        QCOMPARE(f.form->dateAskForm()->objectName(), QStringLiteral("TDateAskForm"));
        QCOMPARE(f.form->askPlayerForm()->objectName(), QStringLiteral("TAskPlayerForm"));
    }

    // Controls are found by object name inside their panels, so renaming a widget or moving it to
    // another parent breaks these lookups.
    void controlsCarryTheirNamesAndCaptions() {
        FormFixture f;
        TAskPlayerForm* player = f.form->askPlayerForm();
        auto* choose = player->findChild<QFrame*>("panPlayerChoose");
        QVERIFY(choose != nullptr);
        const QList<QPair<QString, QString>> radios = {
            {"rbSelectPlayer", "Wskaż właściwego zawodnika"},
            {"rbAddPlayer", "Dodaj zawodnika do bazy"},
            {"rbNoTour", "Nie wczytuj tego turnieju"}};
        for (const auto& [name, caption] : radios) {
            auto* radio = choose->findChild<QRadioButton*>(name);
            QVERIFY2(radio != nullptr, qPrintable(name));
            QCOMPARE(radio->text(), caption);
        }
        QVERIFY(choose->findChild<QLabel*>("labNoPlayer") != nullptr);
        QCOMPARE(choose->findChild<QLabel*>("Label1")->text(), QStringLiteral("Miasto:"));
        QVERIFY(choose->findChild<QLineEdit*>("tbCity") != nullptr);
        auto* players = choose->findChild<QComboBox*>("cbPlayers");
        QVERIFY(players != nullptr);
        QVERIFY(!players->isEditable());  // a choice only, no typing
        QCOMPARE(choose->findChild<QPushButton*>("btAccept")->text(), QStringLiteral("OK"));

        TDateAskForm* date = f.form->dateAskForm();
        auto* tourDate = date->findChild<QFrame*>("panTourDate");
        QVERIFY(tourDate != nullptr);
        QCOMPARE(tourDate->findChild<QLabel*>("Label28")->text(),
                 QStringLiteral("Podaj datę rozegrania turnieju:"));
        QCOMPARE(tourDate->findChild<QLabel*>("labTourDate")->text(), QStringLiteral("Turniej"));
        auto* picker = tourDate->findChild<QDateEdit*>("dtTourDate");
        QVERIFY(picker != nullptr);
        QVERIFY(picker->calendarPopup());
        // The picker's display format must not include an hour part.
        QVERIFY(!picker->displayFormat().contains(QLatin1Char('h')));  // the date alone
        QCOMPARE(tourDate->findChild<QPushButton*>("DateOK")->text(), QStringLiteral("OK"));
    }

    // Each row names a radio button together with the expected enabled state of the player list
    // and the town edit.
    void radioButtonsEnableTheirControls_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("playersEnabled");
        QTest::addColumn<bool>("cityEnabled");
        QTest::newRow("point to a player") << "rbSelectPlayer" << true << false;
        QTest::newRow("add to the register") << "rbAddPlayer" << false << true;
        QTest::newRow("do not load") << "rbNoTour" << false << false;
    }

    // Besides the row's own states, the step checks the starting state: select-player checked,
    // list enabled, town edit disabled.
    void radioButtonsEnableTheirControls() {
        QFETCH(QString, radio);
        QFETCH(bool, playersEnabled);
        QFETCH(bool, cityEnabled);
        FormFixture f;
        TAskPlayerForm* dialog = f.form->askPlayerForm();
        DialogScript script(dialog);
        bool startedOnSelect = false;
        bool checked = false;
        script.then([&] {
            startedOnSelect = dialog->selectPlayerButton()->isChecked() &&
                              dialog->playersBox()->isEnabled() && !dialog->cityEdit()->isEnabled();
            // Away and back again: the rule follows the button now chosen.
            dialog->noTourButton()->click();
            // Clicking rbNoTour first means even the rbSelectPlayer row changes the checked
            // button, so the enabling follows the click rather than the state the dialog opened
            // with.
            dialog->findChild<QRadioButton*>(radio)->click();
            checked = true;
            QCOMPARE(dialog->playersBox()->isEnabled(), playersEnabled);
            QCOMPARE(dialog->cityEdit()->isEnabled(), cityEnabled);
            // Switching to rbNoTour before OK lets the dialog close without a town; with
            // rbAddPlayer left checked, an empty town would be refused and the dialog would stay
            // open.
            dialog->noTourButton()->click();
            clickButton(dialog->acceptButton());
        });
        promptOf(f).ask_missing_player(pl("Turniej X"), kRegisterLines);
        QVERIFY(checked);
        QVERIFY(startedOnSelect);
        // Zero means the step's OK really ended the modal run.
        QCOMPARE(script.leftOpen(), 0);
    }

    void missingPlayerAnsweredThroughTheControls_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("downKeys");  // moves in the player list
        QTest::addColumn<QString>("town");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("answeredTown");
        QTest::newRow("first line as offered")
            << "rbSelectPlayer" << 0 << QString() << Choice::select_player << 0 << QString();
        QTest::newRow("another line")
            << "rbSelectPlayer" << 2 << QString() << Choice::select_player << 2 << QString();
        // The town contains a space and 'ś', so it is typed through typeText and has to come back
        // unchanged after toQt(answer.town).
        QTest::newRow("add with a town of two words")
            << "rbAddPlayer" << 0 << "Nowa Wieś" << Choice::add_player << -1 << "Nowa Wieś";
        QTest::newRow("give up the tournament")
            << "rbNoTour" << 0 << QString() << Choice::skip_tournament << -1 << QString();
    }

    void missingPlayerAnsweredThroughTheControls() {
        QFETCH(QString, radio);
        QFETCH(int, downKeys);
        QFETCH(QString, town);
        QFETCH(Choice, choice);
        QFETCH(int, line);
        QFETCH(QString, answeredTown);
        FormFixture f;
        TAskPlayerForm* dialog = f.form->askPlayerForm();
        DialogScript script(dialog);
        QString shownMessage;
        QStringList offered;
        // -2 is neither a valid index nor -1, so a step that never ran cannot pass the check for
        // the preselected first line.
        int offeredSelection = -2;
        script.then([&] {
            shownMessage = dialog->messageLabel()->text();
            for (int i = 0; i < dialog->playersBox()->count(); ++i)
                offered << dialog->playersBox()->itemText(i);
            offeredSelection = dialog->playersBox()->currentIndex();
            dialog->findChild<QRadioButton*>(radio)->click();
            // The Down keys go to the focused combo box; each one moves the selection by one line
            // from the preselected index 0.
            dialog->playersBox()->setFocus();
            for (int i = 0; i < downKeys; ++i)
                QTest::keyClick(dialog->playersBox(), Qt::Key_Down);
            if (!town.isEmpty())
                typeText(dialog->cityEdit(), town);
            clickButton(dialog->acceptButton());
        });
        // The message is passed as pl text and must appear decoded as Unicode on the dialog's
        // label, checked below.
        const MissingPlayerAnswer answer = promptOf(f).ask_missing_player(
            pl("Turniej Łódź - brak zawodnika w bazie danych: Jan Kowalski"), kRegisterLines);

        QCOMPARE(script.timesShown(), 1);
        QCOMPARE(script.leftOpen(), 0);
        QCOMPARE(shownMessage,
                 QStringLiteral("Turniej Łódź - brak zawodnika w bazie danych: Jan Kowalski"));
        QCOMPARE(offered, (QStringList{"Kowalski Jan", "Nowak Anna", "Żak Zofia"}));
        QCOMPARE(offeredSelection, 0);
        QCOMPARE(answer.choice, choice);
        if (choice == Choice::select_player)
            QCOMPARE(answer.selected_line, line);
        QCOMPARE(toQt(answer.town), answeredTown);
        // A valid answer raises no message box.
        QVERIFY(f.messages.shown().empty());
    }

    // Two questions on one prompt: the second step checks that the dialog was reset after the
    // first answer and not left in its old state.
    void everyQuestionStartsAfresh() {
        FormFixture f;
        TAskPlayerForm* dialog = f.form->askPlayerForm();
        DialogScript script(dialog);
        script.then([&] {
            dialog->addPlayerButton()->click();
            // keyClicks is enough here because "Opole" is plain Latin-1.
            QTest::keyClicks(dialog->cityEdit(), QStringLiteral("Opole"));
            clickButton(dialog->acceptButton());
        });
        bool fresh = false;
        script.then([&] {
            fresh = dialog->selectPlayerButton()->isChecked() &&
                    dialog->cityEdit()->text().isEmpty() && !dialog->cityEdit()->isEnabled() &&
                    dialog->playersBox()->count() == 1 && dialog->playersBox()->currentIndex() == 0;
            clickButton(dialog->acceptButton());
        });
        DialogPrompt prompt = promptOf(f);
        QCOMPARE(prompt.ask_missing_player(pl("pierwszy"), kRegisterLines).choice,
                 Choice::add_player);
        // The second register has a single line, so count() == 1 shows the list was replaced
        // rather than added to.
        const MissingPlayerAnswer second = prompt.ask_missing_player(pl("drugi"), {pl("Lis Ewa")});
        QVERIFY(fresh);
        QCOMPARE(second.choice, Choice::select_player);
        QCOMPARE(second.selected_line, 0);
        // Empty because the reset cleared "Opole" and a select-player answer carries no town.
        QVERIFY(second.town.empty());
    }

    void emptyRegisterOffersNoLine() {
        FormFixture f;
        TAskPlayerForm* dialog = f.form->askPlayerForm();
        DialogScript script(dialog);
        script.then([&] { clickButton(dialog->acceptButton()); });
        const MissingPlayerAnswer answer = promptOf(f).ask_missing_player(pl("Turniej X"), {});
        QCOMPARE(answer.choice, Choice::select_player);
        // With no lines to offer, accepting the default select-player choice yields index -1.
        QCOMPARE(answer.selected_line, -1);  // the reader takes this as no player
    }

    // Rows: an empty town, and a town holding a Cyrillic letter the code page lacks, whose message
    // is built by unsupportedCharacterMessage for that character.
    void townIsRequiredAndMustFitTheCodePage_data() {
        QTest::addColumn<QString>("refusedTown");
        QTest::addColumn<QString>("message");
        QTest::newRow("no town") << QString() << QStringLiteral("Proszę podać miejscowość");
        QTest::newRow("a character the code page lacks")
            << QStringLiteral("Kyiv \u041A")
            << unsupportedCharacterMessage(QStringLiteral("\u041A"));
    }

    // The refused OK must show exactly one error box and keep the dialog open; a second OK with a
    // valid town then ends it.
    void townIsRequiredAndMustFitTheCodePage() {
        QFETCH(QString, refusedTown);
        QFETCH(QString, message);
        FormFixture f;
        TAskPlayerForm* dialog = f.form->askPlayerForm();
        DialogScript script(dialog);
        bool stayedOpen = false;
        script.then([&] {
            dialog->addPlayerButton()->click();
            typeText(dialog->cityEdit(), refusedTown);
            clickButton(dialog->acceptButton());
            // Read right after the refused click; the dialog still being visible means it was not
            // accepted.
            stayedOpen = dialog->isVisible();
            // Cleared first, or "Gniezno" would be appended to the refused text and be refused
            // again.
            dialog->cityEdit()->clear();
            QTest::keyClicks(dialog->cityEdit(), QStringLiteral("Gniezno"));
            clickButton(dialog->acceptButton());
        });
        const MissingPlayerAnswer answer =
            promptOf(f).ask_missing_player(pl("Turniej X"), kRegisterLines);
        QVERIFY(stayedOpen);
        QCOMPARE(script.leftOpen(), 0);
        // Exactly one message: the accepted second try must add none.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(f.messages.shown()[0].text, message);
        QCOMPARE(answer.choice, Choice::add_player);
        QCOMPARE(answer.town, std::string("Gniezno"));
    }

    // Escape and close() must leave both dialogs open; only the OK buttons end them.
    void onlyTheirOwnButtonsEndTheDialogs() {
        FormFixture f;
        TAskPlayerForm* player = f.form->askPlayerForm();
        TDateAskForm* date = f.form->dateAskForm();
        DialogScript playerScript(player);
        DialogScript dateScript(date);
        bool playerStayed = false;
        bool dateStayed = false;
        playerScript.then([&] {
            QTest::keyClick(player, Qt::Key_Escape);
            player->close();
            playerStayed = player->isVisible();
            // rbNoTour before OK makes the answer skip_tournament and avoids the town check.
            player->noTourButton()->click();
            clickButton(player->acceptButton());
        });
        dateScript.then([&] {
            QTest::keyClick(date, Qt::Key_Escape);
            date->close();
            dateStayed = date->isVisible();
            clickButton(date->okButton());
        });
        DialogPrompt prompt = promptOf(f);
        QCOMPARE(prompt.ask_missing_player(pl("Turniej X"), kRegisterLines).choice,
                 Choice::skip_tournament);
        // The returned date is ignored; the test only needs the dialog to close.
        prompt.ask_date(date_from_ymd(2026, 12, 15), pl("X"));
        QVERIFY(playerStayed);
        QVERIFY(dateStayed);
        // A sum of zero means both dialogs were closed by their steps.
        QCOMPARE(playerScript.leftOpen() + dateScript.leftOpen(), 0);
    }

    // initial and answer are core day numbers, whose fractional part is the time of day.
    void dateAnsweredThroughThePicker_data() {
        QTest::addColumn<double>("initial");
        QTest::addColumn<QDate>("picked");  // invalid: keep the proposed date
        QTest::addColumn<double>("answer");
        const double today = date_from_ymd(2026, 12, 15);
        QTest::newRow("proposed date taken")
            << today + 0.5 << QDate() << today;  // the time of day is not part of it
        // A picked day replaces the proposed one; this row uses a leap day.
        QTest::newRow("another day picked")
            << today << QDate(2024, 2, 29) << date_from_ymd(2024, 2, 29);
        QTest::newRow("an old date proposed")
            << date_from_ymd(1998, 1, 3) << QDate() << date_from_ymd(1998, 1, 3);
    }

    void dateAnsweredThroughThePicker() {
        QFETCH(double, initial);
        QFETCH(QDate, picked);
        QFETCH(double, answer);
        FormFixture f;
        TDateAskForm* dialog = f.form->dateAskForm();
        DialogScript script(dialog);
        QString shownName;
        QDate proposed;
        script.then([&] {
            shownName = dialog->nameLabel()->text();
            // Read before any setDate, so it holds the date the dialog was opened with.
            proposed = dialog->dateEdit()->date();
            if (picked.isValid())
                dialog->dateEdit()->setDate(picked);
            clickButton(dialog->okButton());
        });
        const double result = promptOf(f).ask_date(initial, pl("Puchar_Łodzi"));
        QCOMPARE(script.leftOpen(), 0);
        QCOMPARE(shownName, QStringLiteral("Puchar_Łodzi"));
        // Compared through format_date rather than as numbers: with initial today + 0.5 the picker
        // holds today, so the raw values differ but the formatted days must agree.
        QCOMPARE(toQt(format_date(fromDate(proposed))), toQt(format_date(initial)));
        // An exact comparison: the result must be the whole day number, with no time part left in
        // it.
        QCOMPARE(result, answer);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, each one once per row of
// its _data slot.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
