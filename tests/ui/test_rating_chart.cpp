// The rating history chart opened from the player database screen through
// its object names: the button, Ctrl with a double click and the context
// menu; the points of both series, the empty chart and the PNG file.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "form_fixture.h"
#include "ui/main_menu.h"
#include "ui/rating_chart.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

QByteArray registerData(const QString& name) {
    // Fixtures are looked up under the directory named by SELVANO_TEST_DATA. qFatal stops the
    // whole test run, not only one test, when a fixture is missing.
    QFile file(qEnvironmentVariable("SELVANO_TEST_DATA") + QStringLiteral("/register/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

void writeDataFile(const FormFixture& f, const char* name, const QByteArray& content) {
    // Writes into the fixture's directory, which is where the form reads the register from. The
    // file is closed when the QFile goes out of scope.
    QFile file(f.dir.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    file.write(content);
}

// Jan Kowalski (12 games on 6 days), Adam Nowak (3 games on one day) and
// Ewa Żak (none); the list shows them in this order.
void copyRegister(const FormFixture& f) {
    writeDataFile(f, "Zawodnicy.stt", registerData(QStringLiteral("screen_Zawodnicy.stt")));
    writeDataFile(f, "Daty.stt", registerData(QStringLiteral("screen_Daty.stt")));
}

// Row indexes in PlayersList, in the order the register gives.
constexpr int kJan = 0;
constexpr int kAdam = 1;
constexpr int kEwa = 2;

}  // namespace

class RatingChartTest : public QObject {
    Q_OBJECT

    static void openPlayers(FormFixture& f) {
        copyRegister(f);
        // The form must become the active window before any click. A failed QVERIFY here only
        // returns from this helper, and the calling test goes on.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QTest::mouseClick(f.form->mainMenu()->playersButton(), Qt::LeftButton);
        // The register fixture holds three players.
        QCOMPARE(f.find<QListWidget>("PlayersList")->count(), 3);
    }

    static void clickLine(QListWidget* list, int row) {
        // Clicks the centre of the row's rectangle in the viewport, as a mouse would, so the
        // list's own selection handling runs.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    static RatingChart* chart(const FormFixture& f) { return f.find<RatingChart>("RatingChart"); }

    // Checks that the chart window is shown and that its model holds the given number of game
    // points and ranking steps.
    static void checkSeries(const FormFixture& f, int games, int steps) {
        RatingChart* shown = chart(f);
        QVERIFY(shown != nullptr);
        QVERIFY(shown->isVisible());
        const RatingChartModel& model = shown->view()->model();
        QCOMPARE(static_cast<int>(model.series.games.size()), games);
        QCOMPARE(static_cast<int>(model.series.ranking.size()), steps);
    }

  private slots:
    void theButtonOpensTheChartOfTheSelectedPlayer() {
        FormFixture f;
        openPlayers(f);
        auto* button = f.find<QPushButton>("RatingHistory");
        QVERIFY(button != nullptr);
        // The button stays disabled until a player line is selected.
        QVERIFY(!button->isEnabled());
        clickLine(f.find<QListWidget>("PlayersList"), kJan);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // 12 games on 6 days give 12 game points and 6 ranking steps, one step per day with games.
        checkSeries(f, 12, 6);
        QVERIFY(chart(f)->windowTitle().contains(QStringLiteral("Jan Kowalski")));
        // The stored Daty.stt dates, today as the test clock has it.
        const RatingChartModel& model = chart(f)->view()->model();
        QCOMPARE(chartDate(model.series.ranking.front().date), QStringLiteral("2026-01-10"));
        QCOMPARE(chartDate(model.today), QStringLiteral("2026-12-15"));
        QVERIFY(f.messages.shown().empty());

        // Another player: the same window shows the new series.
        clickLine(f.find<QListWidget>("PlayersList"), kAdam);
        QTest::mouseClick(button, Qt::LeftButton);
        checkSeries(f, 3, 1);
        // Both clicks use a single chart window, not a second one.
        QCOMPARE(f.form->findChildren<RatingChart*>().size(), 1);
    }

    void ctrlDoubleClickOpensAndAPlainOneDoesNot() {
        FormFixture f;
        openPlayers(f);
        auto* list = f.find<QListWidget>("PlayersList");
        const QPoint at = list->visualItemRect(list->item(kAdam)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // A plain double click must not show the chart. A chart that exists but is hidden still
        // passes.
        QVERIFY(chart(f) == nullptr || !chart(f)->isVisible());
        // The same double click with Control held opens the chart of the row under the mouse.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        checkSeries(f, 3, 1);
    }

    void theContextMenuOpensTheChartOfTheLineUnderTheMouse() {
        FormFixture f;
        openPlayers(f);
        auto* list = f.find<QListWidget>("PlayersList");
        bool triggered = false;
        // The timer fires while the menu is up. A QVERIFY failing inside the lambda only leaves
        // the lambda, so the triggered flag shows that every check passed. The lambda then
        // triggers the menu's single action and closes the menu.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->objectName(), QStringLiteral("PlayersListMenu"));
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().first()->text(), QStringLiteral("Historia rankingu"));
            triggered = true;
            menu->actions().first()->trigger();
            menu->close();
        });
        // Emits the signal directly with the point of row kJan, in place of a right click.
        emit list->customContextMenuRequested(list->visualItemRect(list->item(kJan)).center());
        QVERIFY(triggered);
        checkSeries(f, 12, 6);
    }

    void aPlayerWithoutGamesHasAnEmptyChartAndNoError() {
        FormFixture f;
        openPlayers(f);
        clickLine(f.find<QListWidget>("PlayersList"), kEwa);
        QTest::mouseClick(f.find<QPushButton>("RatingHistory"), Qt::LeftButton);
        // No games means both series are empty, with no error message.
        checkSeries(f, 0, 0);
        QVERIFY(f.messages.shown().empty());
        // The today point still carries a rank of 100.0 when there are no games.
        QCOMPARE(chart(f)->view()->model().series.today.rank, 100.0f);
    }

    void theChartIsSavedAsPngAndAFailureIsNamed() {
        FormFixture f;
        openPlayers(f);
        clickLine(f.find<QListWidget>("PlayersList"), kJan);
        QTest::mouseClick(f.find<QPushButton>("RatingHistory"), Qt::LeftButton);
        RatingChart* shown = chart(f);
        QVERIFY(shown != nullptr);
        const QString path = f.dir.filePath(QStringLiteral("wykres.png"));
        QVERIFY(shown->savePng(path));
        QImage saved(path);
        QVERIFY(!saved.isNull());
        // The saved image is at least twice as wide as the view on screen.
        QVERIFY(saved.width() >= 2 * shown->view()->width());
        QVERIFY(f.messages.shown().empty());

        // The folder "brak" does not exist, so the save has to fail.
        const QString nowhere = f.dir.filePath(QStringLiteral("brak/wykres.png"));
        QVERIFY(!shown->savePng(nowhere));
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown().front().caption, captionOf(MessageKind::error));
        QVERIFY(f.messages.shown().front().text.contains(nowhere));
        // The failure leaves no file behind.
        QVERIFY(!QFile::exists(nowhere));
    }

    // A Daty.stt that became unreadable since the load is named in an error,
    // never shown as an empty chart.
    void anUnreadableRegisterFileIsAnError() {
        FormFixture f;
        openPlayers(f);
        // A folder in Daty.stt's place: the name still exists, but the file cannot be read as one.
        QVERIFY(QFile::remove(f.dir.filePath(QStringLiteral("Daty.stt"))));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Daty.stt")));
        clickLine(f.find<QListWidget>("PlayersList"), kJan);
        QTest::mouseClick(f.find<QPushButton>("RatingHistory"), Qt::LeftButton);
        // No chart window is created at all, not even an empty one.
        QVERIFY(chart(f) == nullptr);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QVERIFY(f.messages.shown().front().text.contains(QStringLiteral("Daty.stt")));
    }
};

QTEST_MAIN(RatingChartTest)
#include "test_rating_chart.moc"
