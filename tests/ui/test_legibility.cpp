// What the director reads: the fixed-pitch lists hold every Polish letter in
// rows that do not cut accents, a long name never widens the window, and
// password edits show "*".
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "app/list_font_file.h"
#include "core/records.h"
#include "form_fixture.h"
#include "ui/action_screen.h"
#include "ui/list_zoom.h"
#include "ui/lock_screen.h"
#include "ui/main_menu.h"
#include "ui/text.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

const QString kPolishLetters = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");

const char* const kFixedPitchLists[] = {"PlayersList", "AllPlayerList",      "TourPlayerList",
                                        "PairList",    "ClassificationList", "SavedTourList"};

// A started tournament of two players named `name`, shown on the action panel.
ActionPanel* showTournament(FormFixture& f, const QString& name) {
    auto player = std::make_unique<player_>();
    player->first_name = *toCp1250(QStringLiteral("Źdźisław"));
    player->surname = *toCp1250(QStringLiteral("Śliwiński"));
    player->town = *toCp1250(QStringLiteral("Łódź"));
    f.state.current_tournament = std::make_unique<tournament_>();
    for (int number = 1; number <= 2; ++number) {
        auto participant = std::make_unique<participant_>();
        participant->player = player.get();
        participant->number = number;
        participant->tour_rank = 150;
        f.state.current_tournament->participants.push_back(std::move(participant));
    }
    f.state.register_list.players.push_back(std::move(player));
    f.state.current_tournament->name = *toCp1250(name);
    f.state.current_tournament->date = date_from_ymd(2026, 12, 15);
    auto* action = qobject_cast<ActionPanel*>(f.form->panel(QStringLiteral("ActionPanel")));
    action->showStartedTournament();
    f.form->showOnly(QStringLiteral("ActionPanel"));
    return action;
}

}  // namespace

class LegibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void fixedPitchListsHoldEveryPolishLetter() {
        FormFixture f;
        for (const char* name : kFixedPitchLists) {
            auto* list = f.find<QListWidget>(QString::fromLatin1(name));
            QVERIFY2(list != nullptr, name);
            const QFont font = list->font();
            const QFontInfo used(font);
            QVERIFY2(used.fixedPitch(), qPrintable(used.family()));
            // The face itself, not a fallback picked letter by letter.
            const QRawFont face = QRawFont::fromFont(font);
            const QFontMetrics metrics(font);
            for (const QChar letter : kPolishLetters) {
                QVERIFY2(metrics.inFont(letter), qPrintable(QString(letter) + used.family()));
                QVERIFY2(face.supportsCharacter(letter),
                         qPrintable(QString(letter) + " " + used.family()));
            }
            // A row is at least a line of the font high, so Ź is not cut to Ż.
            list->addItem(QStringLiteral("ŹĆŚ Źdźisław Śliwiński ĄĘŁŃÓŻ"));
            QVERIFY2(list->sizeHintForRow(list->count() - 1) >= metrics.lineSpacing(), name);
        }
    }

    // Every list of every panel, measured on screen once the panel is shown
    // and the form's style has given the list its font: a row holds a line of
    // that font with room for the accents of Ś, Ć, Ó, and every list has the
    // row height of the others, so no pick list cuts what the register shows.
    // So at the default size and at a size the zoom keys give.
    void everyListShowsAccentedCapitalsWhole() {
        FormFixture f;
        f.form->show();
        const QList<QListWidget*> lists = f.form->findChildren<QListWidget*>();
        QVERIFY(lists.size() >= 10);
        for (const int points : {kDefaultListFontSize, 20}) {
            f.form->listZoom().setPoints(points);
            int pitch = 0;
            QString pitchList;
            for (QListWidget* list : lists) {
                QWidget* panel = list->parentWidget();
                while (panel != nullptr && !panel->property("panel").toBool())
                    panel = panel->parentWidget();
                QVERIFY2(panel != nullptr, qPrintable(list->objectName()));
                f.form->showOnly(panel->objectName());
                list->clear();
                list->addItem(QStringLiteral("ŚĆÓŻ Dorota Śliwińska, Łódź"));
                list->addItem(QStringLiteral("Ćwikła Óskar"));
                QApplication::processEvents();
                const QString name = panel->objectName() + "/" + list->objectName() + " at " +
                                     QString::number(points);
                QCOMPARE(list->font().pointSize(), points);
                const QFontMetrics metrics(list->font());
                QVERIFY2(QFontInfo(list->font()).fixedPitch(), qPrintable(name));
                const int row = list->visualItemRect(list->item(0)).height();
                QVERIFY2(row >= metrics.lineSpacing() + 2,
                         qPrintable(name + ": " + QString::number(row)));
                QVERIFY2(list->visualItemRect(list->item(1)).top() >=
                             list->visualItemRect(list->item(0)).bottom(),
                         qPrintable(name));
                if (pitch == 0) {
                    pitch = row;
                    pitchList = name;
                }
                QVERIFY2(row == pitch, qPrintable(name + " " + QString::number(row) + " vs " +
                                                  pitchList + " " + QString::number(pitch)));
                list->clear();
            }
        }
    }

    void windowKeepsItsWidthWithALongName() {
        FormFixture f;
        QApplication::processEvents();
        const int width = f.form->width();
        // 199 characters, the longest name the load screen takes.
        QString name;
        while (name.size() < 199)
            name += QStringLiteral("Źródło_Świąt_");
        name.truncate(199);
        ActionPanel* action = showTournament(f, name);
        action->showStandingsLines({std::string(300, '=') + *toCp1250(QStringLiteral("Ż"))});
        QApplication::processEvents();

        QCOMPARE(f.form->width(), width);
        QVERIFY2(f.form->minimumSizeHint().width() <= width,
                 qPrintable(QString::number(f.form->minimumSizeHint().width())));
        QCOMPARE(action->nameLabel()->text(), name);
        QCOMPARE(action->nameLabel()->toolTip(), name);
        QVERIFY(action->nameLabel()->width() < f.form->width());
        // The wide line scrolls sideways instead.
        QVERIFY(action->classificationList()->horizontalScrollBar()->maximum() > 0);
    }

    void passwordEditsShowStars() {
        FormFixture f;
        QTest::mouseClick(f.form->mainMenu()->settingsButton(), Qt::LeftButton);
        auto* settingsPassword = f.find<QLineEdit>(QStringLiteral("SettingPassword"));
        QTest::keyClicks(settingsPassword, QStringLiteral("abc"));
        QCOMPARE(settingsPassword->displayText(), QStringLiteral("***"));

        f.form->showOnly(QStringLiteral("ActionPanel"));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("Blokuj")), Qt::LeftButton);
        auto* lockPassword = f.find<QLineEdit>(QStringLiteral("BlokujPassword"));
        QTest::keyClicks(lockPassword, QStringLiteral("abcd"));
        QCOMPARE(lockPassword->displayText(), QStringLiteral("****"));
    }
};

QTEST_MAIN(LegibilityTest)
#include "test_legibility.moc"
