// The action panel: its controls and captions, the fixed-pitch lists and the
// two button states applied to the current tournament.
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "core/records.h"
#include "form_fixture.h"
#include "ui/action_screen.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Looks up the panel the form installed under its name. The result is null if the cast fails,
// which the first test checks.
ActionPanel* actionPanel(FormFixture& f) {
    return qobject_cast<ActionPanel*>(f.form->panel(QStringLiteral("ActionPanel")));
}

// A started tournament of `count` participants without the screens before it.
void giveTournament(FormFixture& f, int count, int roundsPlayed) {
    // Replaces any current tournament. The participants are empty records with no player, which is
    // enough for tests that look only at counts, rounds played and button states.
    f.state.current_tournament = std::make_unique<tournament_>();
    for (int i = 0; i < count; ++i) {
        f.state.current_tournament->participants.push_back(std::make_unique<participant_>());
    }
    f.state.current_tournament->rounds_played = roundsPlayed;
}

// As when the screens behind every button are built.
void makeEveryButtonLive(ActionPanel* panel) {
    // Calls makeLive on every push button, as an installed screen does for its own button. After
    // that, only the state methods decide which buttons are enabled.
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        panel->makeLive(button);
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

class ActionScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void controlsCarryTheirCaptions() {
        FormFixture f;
        ActionPanel* panel = actionPanel(f);
        QVERIFY(panel != nullptr);
        // The fifteen push buttons by object name, each with its caption. The size check below
        // makes this list complete: a button added to the panel without an entry here fails the
        // test.
        const QList<QPair<QString, QString>> buttons = {
            {"NewRoundAny", "Nowa runda"},
            {"Score", "Podaj Wynik"},
            {"RoundCancel", "Anuluj rundę"},
            {"RoundOK", "Akceptuj wyniki rundy"},
            {"HandChange", "Ręczna zmiana rozstawienia"},
            {"Equal", "Wyrównania"},
            {"RoundRepairB", "Popraw wyniki poprzedniej rundy"},
            {"AddPtT", "Zmień skład turnieju"},
            {"TourEndNR", "Zakończ Turniej (bez rankingu)"},
            {"TourEnd", "Zakończ Turniej (ranking)"},
            {"PrintReports", "Drukuj"},
            {"Blokuj", "Blokuj"},
            {"HallScreen", "Ekran dla zawodników"},
            {"CsvExport", "Eksport CSV"},
            {"BackToMenu", "Powrót do menu"}};
        for (const auto& [objectName, caption] : buttons) {
            auto* button = panel->findChild<QPushButton*>(objectName);
            QVERIFY2(button != nullptr, qPrintable(objectName));
            QCOMPARE(button->text(), caption);
        }
        QCOMPARE(panel->findChildren<QPushButton*>().size(), buttons.size());
        QCOMPARE(panel->findChild<QLabel*>("Label7")->text(),
                 QStringLiteral("Klasyfikacja Turnieju"));
        // The pair heading has no object name to look up, so any label carrying that text passes.
        bool pairCaption = false;
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            pairCaption = pairCaption || label->text() == QStringLiteral("Rozstawienie");
        }
        QVERIFY(pairCaption);
        // Each of the three headings must be drawn larger than the panel's own font.
        for (const char* heading : {"LName", "LRound", "LDate"}) {
            auto* label = panel->findChild<QLabel*>(heading);
            QVERIFY2(label != nullptr, heading);
            QVERIFY2(label->font().pointSizeF() > panel->font().pointSizeF(), heading);
        }
        // The accessors hand out the same controls other screens will drive.
        QCOMPARE(panel->roundOkButton(), panel->findChild<QPushButton*>("RoundOK"));
        QCOMPARE(panel->pairList(), panel->findChild<QListWidget*>("PairList"));
        QCOMPARE(panel->lockButton(), panel->findChild<QPushButton*>("Blokuj"));
    }

    void listsUseTheFixedPitchFont() {
        FormFixture f;
        ActionPanel* panel = actionPanel(f);
        // Both lists use Courier New so that the padded columns of their lines stay aligned.
        for (QListWidget* list : {panel->pairList(), panel->classificationList()}) {
            QVERIFY2(list->font().fixedPitch(), qPrintable(list->objectName()));
            QCOMPARE(list->font().family(), QStringLiteral("Courier New"));
        }
        // The standings are not a Tab stop.
        QVERIFY(!(panel->classificationList()->focusPolicy() & Qt::TabFocus));
        // The pair list does take Tab focus, since a director drives it from the keyboard.
        QVERIFY(panel->pairList()->focusPolicy() & Qt::TabFocus);
    }

    // With no round played RoundRepairB is off. One played round turns it on and changes nothing
    // else.
    void noRoundStateFollowsRoundsPlayed() {
        FormFixture f;
        ActionPanel* panel = actionPanel(f);
        makeEveryButtonLive(panel);
        giveTournament(f, 4, 0);
        // This uses four participants and no rounds played.
        panel->applyNoRoundState();
        QCOMPARE(enabledButtons(panel),
                 sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj",
                         "PrintReports", "HallScreen", "CsvExport", "BackToMenu"}));
        f.state.current_tournament->rounds_played = 1;
        panel->applyNoRoundState();
        QCOMPARE(enabledButtons(panel),
                 sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj",
                         "PrintReports", "HallScreen", "CsvExport", "BackToMenu", "RoundRepairB"}));
    }

    void roundStateEnablesAcceptanceOnceEveryTableIsScored() {
        FormFixture f;
        ActionPanel* panel = actionPanel(f);
        makeEveryButtonLive(panel);
        // Five participants with one round already played.
        giveTournament(f, 5, 1);
        f.state.round_open = true;
        // Entry 1 is still unscored, which keeps RoundOK off. Entry 4 stays kNoScore throughout
        // the test.
        f.state.score_array = {120, kNoScore, 90, 100, kNoScore};
        // In the round state the pairing, Equal, end-of-tournament and repair buttons go off, and
        // RoundOK waits for the scores.
        panel->applyRoundState();
        QCOMPARE(enabledButtons(panel),
                 sorted({"Score", "RoundCancel", "HandChange", "AddPtT", "Blokuj", "PrintReports",
                         "HallScreen", "CsvExport", "BackToMenu"}));
        f.state.score_array[1] = 140;  // the bye slot stays without a score
        // With entry 1 scored, RoundOK turns on even though entry 4 still holds kNoScore.
        panel->applyRoundState();
        QCOMPARE(enabledButtons(panel),
                 sorted({"Score", "RoundCancel", "HandChange", "AddPtT", "Blokuj", "PrintReports",
                         "HallScreen", "CsvExport", "BackToMenu", "RoundOK"}));
        // Back between rounds.
        f.state.round_open = false;
        // Leaving the round brings back exactly the no-round set of one played round, RoundRepairB
        // included.
        panel->applyNoRoundState();
        QCOMPARE(enabledButtons(panel),
                 sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj",
                         "PrintReports", "HallScreen", "CsvExport", "BackToMenu", "RoundRepairB"}));
    }

    // A button whose screen is not built stays disabled in every state; the
    // built ones follow the states. Every screen of the panel is built now, so
    // the installed panel follows its states alone and a bare one shows the rule.
    void onlyButtonsWithABuiltScreenAreEnabled() {
        FormFixture f;
        ActionPanel* panel = actionPanel(f);
        // This is the installed panel with no makeLive calls by the test. It still follows the
        // states, because the form has built the screen behind every one of its buttons.
        giveTournament(f, 4, 1);
        panel->applyNoRoundState();
        QCOMPARE(enabledButtons(panel),
                 sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj",
                         "PrintReports", "HallScreen", "CsvExport", "BackToMenu", "RoundRepairB"}));

        // A panel no screen was installed for offers nothing at all.
        ActionPanel bare(*f.form);
        bare.applyNoRoundState();
        QVERIFY(enabledButtons(&bare).isEmpty());
        f.state.round_open = true;
        // Four entries, with entry 1 unscored.
        f.state.score_array = {120, kNoScore, 90, 100};
        bare.applyRoundState();
        QVERIFY(enabledButtons(&bare).isEmpty());

        // A screen installed later makes its button live in the state in force.
        bare.makeLive(bare.scoreButton());
        bare.makeLive(bare.roundOkButton());
        QCOMPARE(enabledButtons(&bare), sorted({"Score"}));
        f.state.score_array[1] = 140;
        // Once entry 1 holds 140, reapplying the round state turns RoundOK on.
        bare.applyRoundState();
        QCOMPARE(enabledButtons(&bare), sorted({"Score", "RoundOK"}));
        f.state.round_open = false;
        // In the no-round state, neither of the two live buttons belongs to the allowed set, so
        // nothing is enabled.
        bare.applyNoRoundState();
        QVERIFY(enabledButtons(&bare).isEmpty());
    }

    void startedTournamentIsShown() {
        FormFixture f;
        ActionPanel* panel = actionPanel(f);
        // Both participants will point to this one register player, so both classification lines
        // show the same name and town.
        auto* register_player = new player_;
        f.state.register_list.players.emplace_back(register_player);
        register_player->first_name = "Jan";
        register_player->surname = "Nowak";
        register_player->town = "Opole";
        giveTournament(f, 2, 0);
        f.state.current_tournament->name = "Liga";
        f.state.current_tournament->date = date_from_ymd(2026, 12, 15);
        int number = 1;
        for (auto& participant : f.state.current_tournament->participants) {
            participant->player = register_player;
            participant->number = number++;
            // The rank of 155 appears as the last column of each classification line.
            participant->tour_rank = 155;
        }
        // Leftovers that showStartedTournament has to clear: the pair list must empty and the
        // round label must blank.
        panel->pairList()->addItem(QStringLiteral("an old line"));
        panel->roundLabel()->setText(QStringLiteral("Runda 3"));
        panel->showStartedTournament();
        QCOMPARE(panel->nameLabel()->text(), QStringLiteral("Liga"));
        QCOMPARE(panel->dateLabel()->text(), QStringLiteral("2026-12-15"));
        QVERIFY(panel->roundLabel()->text().isEmpty());
        QCOMPARE(panel->pairList()->count(), 0);
        QCOMPARE(panel->classificationList()->count(), 2);
        // The participant number, name, town and rank sit in fixed columns, padded with spaces.
        QCOMPARE(panel->classificationList()->item(1)->text(),
                 QStringLiteral(" 2.Jan Nowak              Opole        155"));
        // Right after the start a new round can be paired, but no score can be entered yet.
        QVERIFY(panel->newRoundButton()->isEnabled());
        QVERIFY(!panel->scoreButton()->isEnabled());
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(ActionScreenTest)
#include "test_action_screen.moc"
