// Clicks do what was meant: a panel that opens under the pointer, or whose
// controls move, ignores presses for the double-click interval, so the second
// click of a double click never presses a button the director did not see.
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <map>

#include "play_fixture.h"
#include "ui/half_setting_panel.h"
#include "ui/panel.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

constexpr int kInterval = 400;

void useDesktopInterval() {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kInterval);
}

// Waits the interval out: only time ends it.
void letTheIntervalPass() {
    QTest::qWait(kInterval + 50);
}

// What the button under the pointer receives of a double click's second click.
void secondClickOfADoubleClick(QWidget* button) {
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

std::map<QString, QPoint> buttonPlaces(const QWidget* panel) {
    std::map<QString, QPoint> places;
    for (const QPushButton* button : panel->findChildren<QPushButton*>())
        places[button->objectName()] = button->mapToGlobal(QPoint(0, 0));
    return places;
}

}  // namespace

class PanelClicksTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { useDesktopInterval(); }

    void buttonsIgnorePressesWhileThePanelSettles() {
        Panel panel(QStringLiteral("TestPanel"));
        auto* button = new QPushButton(QStringLiteral("OK"), &panel);
        (new QVBoxLayout(&panel))->addWidget(button);
        QSignalSpy clicks(button, &QPushButton::clicked);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // Just opened: neither a click nor the second half of a double click.
        panel.hide();
        panel.show();
        QTest::mouseClick(button, Qt::LeftButton);
        secondClickOfADoubleClick(button);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!button->isDown());

        letTheIntervalPass();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);

        // A button that has just moved is not pressed by a click aimed elsewhere.
        button->move(button->pos() + QPoint(0, 30));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        letTheIntervalPass();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);

        // Keys are not held back: Space presses the focused button at once.
        panel.hide();
        panel.show();
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 3);
    }

    // The double click on "Nowa runda": its second click lands on a pairing
    // system's button of the panel that has just opened, and pairs nothing.
    void doubleClickOnNewRoundOpensThePanelOnly() {
        PlayFixture f;
        useDesktopInterval();
        letTheIntervalPass();
        QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
        QVERIFY(f.newRound->isVisible());
        secondClickOfADoubleClick(f.newRound->swissButton());
        QVERIFY(f.newRound->isVisible());
        QCOMPARE(f.action->pairList()->count(), 0);

        letTheIntervalPass();
        QTest::mouseClick(f.newRound->swissButton(), Qt::LeftButton);
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.action->pairList()->count() > 0);
    }

    // The half settings open over the New round panel and close again: none
    // of the buttons below moved, and the second click of a double click on
    // "Anuluj" lands on a panel just enabled again, so it pairs nothing.
    void halfSettingsLeaveTheNewRoundButtonsInPlace() {
        PlayFixture f;
        useDesktopInterval();
        letTheIntervalPass();
        const std::map<QString, QPoint> action = buttonPlaces(f.action);
        QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
        letTheIntervalPass();
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.action), action);
        const std::map<QString, QPoint> opened = buttonPlaces(f.newRound);
        auto* half = qobject_cast<HalfSettingPanel*>(f.form->panel("HalfSettingPanel"));
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QVERIFY(half->isVisible());
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.newRound), opened);
        letTheIntervalPass();
        QTest::mouseClick(half->cancelButton(), Qt::LeftButton);
        QVERIFY(!half->isVisible());
        // The layout settles before the next click comes from the window system.
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.newRound), opened);
        QCOMPARE(buttonPlaces(f.action), action);

        secondClickOfADoubleClick(f.newRound->danishButton());
        QVERIFY(f.newRound->isVisible());
        QCOMPARE(f.action->pairList()->count(), 0);

        // Closing the New round panel leaves the action panel as it was too.
        letTheIntervalPass();
        QTest::mouseClick(f.newRound->cancelButton(), Qt::LeftButton);
        QVERIFY(!f.newRound->isVisible());
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.action), action);
    }

    // The score panel opens over the action panel and closes after both
    // scores; turning the web results on shows their address and code: the
    // action panel's buttons stay where they were through all of it.
    void scoreEntryAndWebResultsLeaveTheActionButtonsInPlace() {
        PlayFixture f;
        pairDanish(f);
        QApplication::processEvents();
        const std::map<QString, QPoint> action = buttonPlaces(f.action);
        QListWidget* pairs = f.action->pairList();
        pairs->setCurrentRow(0);
        QTest::keyClick(pairs, Qt::Key_Return);
        QVERIFY(f.score->isVisible());
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.action), action);
        QTest::keyClicks(f.score->score1Edit(), QStringLiteral("350"));
        QTest::keyClick(f.score->score1Edit(), Qt::Key_Return);
        QTest::keyClicks(f.score->score2Edit(), QStringLiteral("300"));
        QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
        QVERIFY(!f.score->isVisible());
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.action), action);

        // A port of its own, so that tests run side by side do not meet.
        QFile port(QString::fromStdString((f.dataDir() / "Serwer.stt").string()));
        QVERIFY(port.open(QIODevice::WriteOnly));
        port.write(QByteArray("WWW_PORT ") +
                   QByteArray::number(20000 + QCoreApplication::applicationPid() % 20000) + "\r\n");
        port.close();
        auto* web = f.form->findChild<QToolButton*>(QStringLiteral("WebResults"));
        QVERIFY(web != nullptr);
        QTest::mouseClick(web, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.action), action);
        QTest::mouseClick(web, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(buttonPlaces(f.action), action);
    }
};

QTEST_MAIN(PanelClicksTest)
#include "test_panel_clicks.moc"
