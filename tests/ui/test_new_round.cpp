// The systems without repeats from the New round screen and the ZSO settings
// screen: a round opened by each, the failures that leave the screens open
// with the hint under the buttons, and the range typed by the director.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "play_fixture.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/start.h"
#include "ui/action_screen.h"
#include "ui/half_setting_panel.h"
#include "ui/new_round_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// The five players of tests/data/round_play in a started tournament, with
// the ZSO settings screen at hand.
class NewRoundFixture : public PlayFixture {
  public:
    // The ZSO settings panel is found by object name. qobject_cast leaves half null if that panel
    // is not a HalfSettingPanel.
    NewRoundFixture() {
        half = qobject_cast<HalfSettingPanel*>(form->panel(QStringLiteral("HalfSettingPanel")));
    }

    // Either report file under Liga in the data directory counts as proof that a round was opened
    // and its report written.
    bool reportWritten() const {
        return std::filesystem::exists(dataDir() / "Liga" / "Liga2R.txt") ||
               std::filesystem::exists(dataDir() / "Liga" / "Liga1R.txt");
    }

    // Everybody has met everybody in earlier rounds: no pairing without repeats.
    void everybodyMet() {
        // With five players, four earlier rounds and one game appended for every ordered pair (5 ×
        // 4 = 20 games), each player has already met all four others.
        tournament_& t = *state.current_tournament;
        t.rounds_played = 4;
        for (auto& a : t.participants) {
            for (auto& b : t.participants) {
                if (a != b)
                    append_game(*a, game_{b->number, 1, 100, 1, 1, 0, 0, 0});
            }
            a->big_points = 4;
        }
    }

    // Places 1 and 2 (one point clear) have met; 3, 4 and 5 have all met each
    // other, so 5 has the bye. Only the ZSO variant cannot pair this.
    void leadersMet() {
        tournament_& t = *state.current_tournament;
        t.rounds_played = 2;
        // meet appends a game to both players, so each side's history records the other. The pairs
        // that have met are (0,1), (2,3), (2,4) and (3,4).
        const auto meet = [&](size_t a, size_t b) {
            participant_& x = *t.participants[a];
            participant_& y = *t.participants[b];
            append_game(x, game_{y.number, 1, 100, 1, 0, 0, 0, 0});
            append_game(y, game_{x.number, 1, 100, 0, 1, 0, 0, 0});
        };
        meet(0, 1);
        meet(2, 3);
        meet(2, 4);
        meet(3, 4);
        // Only the first two players get 4 big points, which puts them level at the top.
        t.participants[0]->big_points = 4;
        t.participants[1]->big_points = 4;
    }

    // Opens the New round screen the way the director does, through the action panel's button.
    void openNewRound() { QTest::mouseClick(action->newRoundButton(), Qt::LeftButton); }

    // Stays null until the constructor finds the panel.
    HalfSettingPanel* half = nullptr;
};

// Every system without repeats shows this same error text when it cannot pair.
const QString kNoRepeats = QStringLiteral("Nie da się utworzyć rozstawienia bez powtórzeń");

}  // namespace

class TestNewRound : public QObject {
    Q_OBJECT
  private slots:
    // Each row names the object name of the button that selects one system.
    void eachSystemWithoutRepeatsOpensTheRound_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Swiss") << QStringLiteral("Button3");
        QTest::newRow("universal half") << QStringLiteral("Button1");
        QTest::newRow("Dubov") << QStringLiteral("Button4");
    }
    // With no earlier games, each system pairs the five players into three list rows, closes the
    // New round screen, enables the action panel and writes the report.
    void eachSystemWithoutRepeatsOpensTheRound() {
        QFETCH(QString, button);
        NewRoundFixture f;
        f.openNewRound();
        QTest::mouseClick(f.newRound->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.state.round_open);
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.action->isEnabled());
        QCOMPARE(f.action->pairList()->count(), 3);
        QCOMPARE(f.action->roundLabel()->text(), QStringLiteral("Runda 1"));
        QVERIFY(f.reportWritten());
    }

    void aFailedSystemLeavesTheScreenOpenWithTheHint() {
        NewRoundFixture f;
        f.everybodyMet();
        f.openNewRound();
        QVERIFY(!f.newRound->hintLabel()->isVisible());
        // After everybodyMet, each of the three systems fails the same way: one error, no open
        // round, no pairs, no report. The hint then names the Danish system as the only one that
        // can still pair.
        for (QPushButton* system : {f.newRound->swissButton(), f.newRound->halfUniversalButton(),
                                    f.newRound->dubovButton()}) {
            // Cleared on each pass so the single-message check applies to this click only.
            f.messages.clear();
            QTest::mouseClick(system, Qt::LeftButton);
            QCOMPARE(f.messages.shown().size(), size_t{1});
            QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
            QCOMPARE(f.messages.shown()[0].text, kNoRepeats);
            QVERIFY(!f.state.round_open);
            QVERIFY(f.newRound->isVisible());
            QVERIFY(!f.action->isEnabled());
            QCOMPARE(f.action->pairList()->count(), 0);
            QVERIFY(!f.reportWritten());
            QVERIFY(f.newRound->hintLabel()->isVisible());
            QCOMPARE(f.newRound->hintLabel()->text(),
                     QStringLiteral("Tę rundę można rozstawić: system duński."));
        }
        // A second system chosen after the failure opens the round.
        QTest::mouseClick(f.newRound->danishButton(), Qt::LeftButton);
        QVERIFY(f.state.round_open);
        QVERIFY(!f.newRound->isVisible());
        QCOMPARE(f.action->pairList()->count(), 3);
        // The hint belongs to the failed attempt: the next opening starts clean.
        f.state.round_open = false;
        f.newRound->open();
        QVERIFY(!f.newRound->hintLabel()->isVisible());
    }

    void zsoSettingsShowTheKeptValuesAndRefuseABadRange() {
        NewRoundFixture f;
        f.openNewRound();
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QVERIFY(f.half->isVisible());
        // The New round screen is disabled while the ZSO settings are open.
        QVERIFY(!f.newRound->isEnabled());
        QCOMPARE(f.half->findChild<QLabel*>("Label23")->text(),
                 QStringLiteral("Ustawienia systemu połówkowego"));
        QCOMPARE(f.half->findChild<QLabel*>("Label24")->text(), QStringLiteral("Zasięg grupy:"));
        QCOMPARE(f.half->findChild<QPushButton*>("HalfSettingOK")->text(),
                 QStringLiteral("Utwórz rozstawienie"));
        QCOMPARE(f.half->findChild<QPushButton*>("HalfSettingCancel")->text(),
                 QStringLiteral("Anuluj"));
        QLineEdit* range = f.half->findChild<QLineEdit*>("GroupSizeE");
        auto* odd = f.half->findChild<QComboBox*>("OddWithWorseCB");
        auto* leader = f.half->findChild<QComboBox*>("LinkSingleFirstCB");
        // The kept defaults: a range of "1.0", the first odd-group rule and the second leader
        // rule.
        QCOMPARE(range->text(), QStringLiteral("1.0"));
        QCOMPARE(odd->currentIndex(), 0);
        QCOMPARE(leader->currentIndex(), 1);
        QVERIFY(!odd->isEditable());
        QCOMPARE(odd->itemText(1), QStringLiteral("Przenieś najsłabszego do grupy słabszej"));
        QCOMPARE(leader->itemText(0),
                 QStringLiteral("Potraktuj jak inne grupy o nieparzystej ilości zawodników"));

        // Values outside the allowed range (0.4 and 51) get one message; text that is not a plain
        // number ("abc", or "1,5" followed by a unit) gets the other.
        const QString outside = QStringLiteral("Nieprawidłowy zasięg grupy");
        const QString letters =
            QStringLiteral("Pole „Zasięg grupy” musi zawierać liczbę (np. 1,5).");
        for (const auto& [bad, message] :
             {std::pair{QStringLiteral("0.4"), outside}, std::pair{QStringLiteral("51"), outside},
              std::pair{QStringLiteral("abc"), letters},
              std::pair{QStringLiteral("1,5 pkt"), letters}}) {
            f.messages.clear();
            range->setText(bad);
            // The odd rule is changed on every attempt, so odd_group_rule still reading 0 proves
            // that a rejected range stores none of the screen's values.
            odd->setCurrentIndex(1);
            QTest::mouseClick(f.half->okButton(), Qt::LeftButton);
            QCOMPARE(f.messages.shown().size(), size_t{1});
            QCOMPARE(f.messages.shown()[0].text, message);
            QVERIFY(f.half->isVisible());
            QVERIFY(!f.state.round_open);
            QCOMPARE(f.state.half.odd_group_rule, 0);  // nothing stored
        }

        f.messages.clear();
        // A comma is accepted as the decimal separator. 1.5 is stored as 3, because group_range
        // counts half points.
        range->setText(QStringLiteral("1,5"));
        leader->setCurrentIndex(0);
        QTest::mouseClick(f.half->okButton(), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        // A successful confirmation opens the round, closes both screens and re-enables the New
        // round screen and the action panel.
        QVERIFY(f.state.round_open);
        QVERIFY(!f.half->isVisible());
        QVERIFY(!f.newRound->isVisible());
        QVERIFY(f.newRound->isEnabled());
        QVERIFY(f.action->isEnabled());
        QCOMPARE(f.state.half.group_range, 3);  // the decimal comma read as a point
        QCOMPARE(f.state.half.odd_group_rule, 1);
        QCOMPARE(f.state.half.leader_rule, 0);
    }

    // The range is offered as text and read back when confirmed unchanged: on
    // every desktop with a full stop, and the same range comes back.
    void theGroupRangeReadsBackAsShown_data() {
        // halfPoints is the stored value and shown is the text offered, so each row holds twice
        // its shown number: 1 → "0.5", 3 → "1.5", 100 → "50.0".
        QTest::addColumn<int>("halfPoints");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.5") << 1 << QStringLiteral("0.5");
        QTest::newRow("1.5") << 3 << QStringLiteral("1.5");
        QTest::newRow("50.0") << 100 << QStringLiteral("50.0");
    }
    void theGroupRangeReadsBackAsShown() {
        QFETCH(int, halfPoints);
        QFETCH(QString, shown);
        NewRoundFixture f;
        f.everybodyMet();  // the pairing fails and the settings screen stays
        f.state.half.group_range = halfPoints;
        f.openNewRound();
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QCOMPARE(f.half->groupSizeEdit()->text(), shown);
        // Confirming the unchanged text must parse back to the same halfPoints, and a failed
        // pairing leaves that value in place.
        QTest::mouseClick(f.half->okButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nie da się utworzyć rozstawienia połówkowego"));
        QCOMPARE(f.state.half.group_range, halfPoints);
    }

    void aFailedZsoPairingKeepsItsSettingsAndItsScreen() {
        NewRoundFixture f;
        f.everybodyMet();
        f.openNewRound();
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        // 2.5 is entered so that the failed attempt stores 5 half points, which the next opening
        // must show again.
        f.half->groupSizeEdit()->setText(QStringLiteral("2.5"));
        QTest::mouseClick(f.half->okButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nie da się utworzyć rozstawienia połówkowego"));
        // After the failure the settings screen stays open and the New round screen stays disabled
        // beneath it.
        QVERIFY(f.half->isVisible());
        QVERIFY(!f.newRound->isEnabled());
        QVERIFY(!f.state.round_open);
        QVERIFY(!f.reportWritten());
        QCOMPARE(f.state.half.group_range, 5);  // kept although the pairing failed

        // Cancel returns to the systems; the Danish system pairs the round.
        QTest::mouseClick(f.half->cancelButton(), Qt::LeftButton);
        QVERIFY(!f.half->isVisible());
        QVERIFY(f.newRound->isEnabled());
        // Cancelling keeps the hint left by the failed ZSO attempt visible on the New round
        // screen.
        QVERIFY(f.newRound->hintLabel()->isVisible());
        QTest::mouseClick(f.newRound->danishButton(), Qt::LeftButton);
        QVERIFY(f.state.round_open);

        // The next opening shows the range kept from the failed attempt.
        f.state.round_open = false;
        // Re-opening shows "2.5" in the edit, which is the stored 5 half points formatted back.
        f.newRound->open();
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QCOMPARE(f.half->groupSizeEdit()->text(), QStringLiteral("2.5"));
    }

    // leadersMet defeats only the ZSO variant, so the hint lists the four other systems in a fixed
    // order and Swiss then pairs the round.
    void theHintNamesTheSystemsThatCanStillPair() {
        NewRoundFixture f;
        f.leadersMet();
        f.openNewRound();
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QTest::mouseClick(f.half->okButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nie da się utworzyć rozstawienia połówkowego"));
        QCOMPARE(f.newRound->hintLabel()->text(),
                 QStringLiteral("Tę rundę można rozstawić: system duński, system szwajcarski, "
                                "system połówkowy uniwersalny, system Dubova."));
        QTest::mouseClick(f.half->cancelButton(), Qt::LeftButton);
        QTest::mouseClick(f.newRound->swissButton(), Qt::LeftButton);
        // Messages are not cleared here, so a count still of one means the Swiss pairing added no
        // message.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QVERIFY(f.state.round_open);
        QCOMPARE(f.action->pairList()->count(), 3);
    }

    void zsoRefusedWhileARoundIsOpen() {
        NewRoundFixture f;
        f.openNewRound();
        // round_open is forced on after the screen is already open. The ZSO button then refuses
        // with a message before the settings screen appears, and the New round screen stays
        // enabled.
        f.state.round_open = true;
        QTest::mouseClick(f.newRound->halfZsoButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("Poprzednia runda jeszcze trwa"));
        QVERIFY(!f.half->isVisible());
        QVERIFY(f.newRound->isEnabled());
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed for the Q_OBJECT class defined in
// this .cpp.
QTEST_MAIN(TestNewRound)
#include "test_new_round.moc"
