// The main window on a screen of 1024 x 768: it never grows past the screen,
// a panel that needs more room makes it larger only as far as the screen
// allows and gives the size back when it closes, and the lists' text follows
// Ctrl + plus, Ctrl + minus and Ctrl + 0, kept for the next run.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/list_font_file.h"
#include "form_fixture.h"
#include "play_fixture.h"
#include "ui/fixed_pitch_list.h"
#include "ui/half_setting_panel.h"
#include "ui/list_zoom.h"
#include "ui/main_menu.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

const QSize kScreen(1024, 768);

QList<QListWidget*> fixedPitchLists(const QWidget* form) {
    QList<QListWidget*> lists;
    for (QListWidget* list : form->findChildren<QListWidget*>()) {
        if (list->property("fixedPitchList").toBool())
            lists << list;
    }
    return lists;
}

// Every fixed-pitch list of the window has `points`; the message names the first that has not.
QString listsNotAt(const QWidget* form, int points) {
    const QList<QListWidget*> lists = fixedPitchLists(form);
    if (lists.size() < 10)
        return QStringLiteral("only %1 lists").arg(lists.size());
    for (const QListWidget* list : lists) {
        if (list->font().pointSize() != points)
            return list->objectName() + QStringLiteral(" has ") +
                   QString::number(list->font().pointSize());
    }
    return {};
}

QString fileText(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(none)");
    return QString::fromLatin1(file.readAll());
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
  private:
    // The window stays on the screen and within its size.
    static bool fits(const QWidget* form, const QString& what) {
        QApplication::processEvents();
        const QRect screen = form->screen()->availableGeometry();
        if (screen.size() != kScreen) {
            qWarning("the screen is %dx%d", screen.width(), screen.height());
            return false;
        }
        if (form->width() > kScreen.width() || form->height() > kScreen.height() ||
            !screen.contains(form->frameGeometry())) {
            qWarning("%s: window %dx%d", qPrintable(what), form->width(), form->height());
            return false;
        }
        return true;
    }

  private slots:
    void windowFitsTheScreenWithEveryPanel() {
        PlayFixture f;
        QVERIFY(fits(f.form.get(), "action panel"));
        QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
        QVERIFY(fits(f.form.get(), "new round"));
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QVERIFY(f.form->panel("HalfSettingPanel")->isVisible());
        QVERIFY(fits(f.form.get(), "half settings"));
        QTest::mouseClick(
            qobject_cast<HalfSettingPanel*>(f.form->panel("HalfSettingPanel"))->cancelButton(),
            Qt::LeftButton);
        QTest::mouseClick(f.newRound->danishButton(), Qt::LeftButton);
        QVERIFY(f.action->pairList()->count() > 0);
        f.action->pairList()->setCurrentRow(0);
        QTest::keyClick(f.action->pairList(), Qt::Key_Return);
        QVERIFY(f.score->isVisible());
        QVERIFY(fits(f.form.get(), "score"));
        // Every panel on its own, the screens of the register and the archive included.
        for (const QString& name : TTournamentForm::panelNames()) {
            f.form->showOnly(name);
            QVERIFY(fits(f.form.get(), name));
            // The panel is shown whole or can be scrolled to: none is cut off.
            QWidget* panel = f.form->panel(name);
            QVERIFY2(panel->height() >= panel->minimumSizeHint().height() ||
                         panel->height() == f.form->centralWidget()->height(),
                     qPrintable(name));
        }
    }

    // A window the director made small grows for a panel that needs more room
    // and takes its size back when the panel closes; a size the director
    // chose meanwhile is kept.
    void sizeComesBackWhenThePanelCloses() {
        PlayFixture f;
        f.form->showOnly(QStringLiteral("MainPanel"));
        QApplication::processEvents();
        const QSize small(420, 300);
        f.form->resize(small);
        QApplication::processEvents();
        QCOMPARE(f.form->size(), small);

        f.form->showOnly(QStringLiteral("ActionPanel"));
        QVERIFY(fits(f.form.get(), "action panel"));
        const QSize grown = f.form->size();
        QVERIFY2(grown.width() > small.width() || grown.height() > small.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(grown.width()).arg(grown.height())));
        QApplication::processEvents();
        f.form->showOnly(QStringLiteral("MainPanel"));
        QApplication::processEvents();
        QCOMPARE(f.form->size(), small);

        f.form->showOnly(QStringLiteral("ActionPanel"));
        QApplication::processEvents();
        const QSize chosen(kScreen.width() - 20, kScreen.height() - 20);
        f.form->resize(chosen);
        QApplication::processEvents();
        f.form->showOnly(QStringLiteral("MainPanel"));
        QApplication::processEvents();
        QCOMPARE(f.form->size(), chosen);
    }

    void zoomKeysSizeEveryListAndTheSizeIsKept() {
        FormFixture f;
        QApplication::processEvents();
        QCOMPARE(listsNotAt(f.form.get(), kDefaultListFontSize), QString());
        QListWidget* players = f.find<QListWidget>(QStringLiteral("PlayersList"));
        QVERIFY(players != nullptr);

        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(listsNotAt(f.form.get(), 11), QString());
        QCOMPARE(fileText(f.dataDir() / "Czcionka.stt"), QStringLiteral("LIST_FONT 11\r\n"));
        // Ctrl + = is the same key on a keyboard where plus needs Shift.
        QTest::keyClick(f.form.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(listsNotAt(f.form.get(), 12), QString());
        QTest::keyClick(f.form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(f.form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(f.form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(listsNotAt(f.form.get(), 9), QString());
        QTest::keyClick(f.form.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(listsNotAt(f.form.get(), kDefaultListFontSize), QString());
        QCOMPARE(fileText(f.dataDir() / "Czcionka.stt"), QStringLiteral("LIST_FONT 10\r\n"));

        // The range holds at both ends.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(listsNotAt(f.form.get(), kLargestListFontSize), QString());
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(players, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(listsNotAt(f.form.get(), kSmallestListFontSize), QString());
        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(players, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(listsNotAt(f.form.get(), 14), QString());
        QVERIFY(f.messages.shown().empty());

        // A fresh window over the same folder reads the size back, and a list
        // made after the window (a dialog's) gets it too.
        f.form.reset();
        f.form = std::make_unique<TTournamentForm>(
            f.state, Services{f.dataDir(), f.clock, f.random, f.messages});
        f.form->show();
        QApplication::processEvents();
        QCOMPARE(f.form->listZoom().points(), 14);
        QCOMPARE(listsNotAt(f.form.get(), 14), QString());
        QWidget later(f.form.get(), Qt::Dialog);
        QListWidget* list = fixedPitchList(&later, "LaterList");
        later.show();
        QApplication::processEvents();
        QCOMPARE(list->font().pointSize(), 14);
    }

    // A file that cannot be read is named and the lists keep the default; a
    // file that holds no size is taken as the default without a word.
    void unreadableAndMalformedSizeFiles() {
        {
            FormFixture f;
            f.form.reset();
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Czcionka.stt")));
            f.form = std::make_unique<TTournamentForm>(
                f.state, Services{f.dataDir(), f.clock, f.random, f.messages});
            f.form->show();
            QApplication::processEvents();
            QCOMPARE(f.form->listZoom().points(), kDefaultListFontSize);
            QCOMPARE(listsNotAt(f.form.get(), kDefaultListFontSize), QString());
            QCOMPARE(f.messages.shown().size(), size_t{1});
            QVERIFY2(f.messages.shown()[0].text.contains(QStringLiteral("Czcionka.stt")),
                     qPrintable(f.messages.shown()[0].text));
            // The zoom keeps working; only keeping the size fails, and says so.
            QTest::keyClick(f.form.get(), Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(listsNotAt(f.form.get(), 11), QString());
            QCOMPARE(f.messages.shown().size(), size_t{2});
            QVERIFY2(f.messages.shown()[1].text.contains(QStringLiteral("Czcionka.stt")),
                     qPrintable(f.messages.shown()[1].text));
        }
        for (const char* malformed :
             {"LIST_FONT duży\r\n", "LIST_FONT 30\r\n", "CZCIONKA 12\r\n"}) {
            FormFixture f;
            f.form.reset();
            QFile file(f.dir.filePath(QStringLiteral("Czcionka.stt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(malformed);
            file.close();
            f.form = std::make_unique<TTournamentForm>(
                f.state, Services{f.dataDir(), f.clock, f.random, f.messages});
            f.form->show();
            QApplication::processEvents();
            QCOMPARE(listsNotAt(f.form.get(), kDefaultListFontSize), QString());
            QVERIFY2(f.messages.shown().empty(), malformed);
        }
    }
};

// The tests run on a screen of 1024 x 768 of their own.
int main(int argc, char** argv) {
    QTemporaryDir screens;
    const QString config = screens.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(
        QStringLiteral("{\"screens\": [{\"name\": \"S1\", \"x\": 0, \"y\": 0, \"width\": %1, "
                       "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
                       "\"dpr\": 1}]}")
            .arg(kScreen.width())
            .arg(kScreen.height())
            .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    WindowFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_fit.moc"
