// Playing a tournament from the screens: a main window over a temporary data
// folder with the register of tests/data/round_play, five players started on
// the action panel, and the director's steps of a round.
#pragma once

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "machine_clicks.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/start.h"
#include "ui/action_screen.h"
#include "ui/new_round_screen.h"
#include "ui/score_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui::test {

// Every draw answers 0: the first candidate gets the first-round bye and a coin
// toss between equal seat balances never swaps a table.
class FirstChoice final : public RandomSource {
  public:
    int below(int) override { return 0; }
};

// A main window over a temporary data folder holding the register of
// tests/data/round_play, with a tournament of its players at `fieldLines`
// (all five by default) started on the action panel.
class PlayFixture {
  public:
    explicit PlayFixture(const QString& name = QStringLiteral("Liga"),
                         const std::vector<int>& fieldLines = {0, 1, 2, 3, 4}) {
        for (const char* file : {"Zawodnicy.stt", "Config.stt"}) {
            const QString from = qEnvironmentVariable("SELVANO_TEST_DATA") +
                                 QStringLiteral("/round_play/") + QString::fromLatin1(file);
            if (!QFile::copy(from, dir.filePath(QString::fromLatin1(file))))
                qFatal("cannot copy %s", qPrintable(from));
        }
        clickAtMachineSpeed();
        form =
            std::make_unique<TTournamentForm>(state, Services{dataDir(), clock, random, messages});
        form->show();
        form->activateWindow();
        // The focus checks ask the application, which answers only for the active window.
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the main window did not become active");
        action = qobject_cast<ActionPanel*>(form->panel(QStringLiteral("ActionPanel")));
        newRound = qobject_cast<PanelNewRound*>(form->panel(QStringLiteral("PanelNewRound")));
        score = qobject_cast<ScorePanel*>(form->panel(QStringLiteral("ScorePanel")));

        open_setup(state, dataDir(), clock);
        for (const int line : fieldLines)
            add_to_field(state, line);
        std::string typed = *toCp1250(name);
        start_tournament(state, dataDir(), clock, typed);
        action->showStartedTournament();
        form->showOnly(QStringLiteral("ActionPanel"));
    }

    std::filesystem::path dataDir() const {
        return std::filesystem::path(dir.path().toStdString());
    }
    std::filesystem::path folder() const {
        return dataDir() / cp1250_to_utf8(state.current_tournament->name);
    }

    QTemporaryDir dir;
    AppState state;
    FixedClock clock{date_from_ymd(2026, 12, 15) + 0.5};
    FirstChoice random;
    ScriptedMessages messages;
    std::unique_ptr<TTournamentForm> form;
    ActionPanel* action = nullptr;
    PanelNewRound* newRound = nullptr;
    ScorePanel* score = nullptr;
};

inline QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

inline void pairDanish(PlayFixture& f) {
    QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
    QTest::mouseClick(f.newRound->danishButton(), Qt::LeftButton);
}

// Selects a line of the pair list, opens it with Enter, types both scores
// with Enter after each, as a director does without the mouse.
inline void enterScores(PlayFixture& f, int line, const QString& first, const QString& second) {
    QListWidget* pairs = f.action->pairList();
    pairs->setCurrentRow(line);
    QTest::keyClick(pairs, Qt::Key_Return);
    QVERIFY(f.score->isVisible());
    QCOMPARE(f.form->focusWidget(), f.score->score1Edit());
    QTest::keyClicks(f.score->score1Edit(), first);
    QTest::keyClick(f.score->score1Edit(), Qt::Key_Return);
    QCOMPARE(f.form->focusWidget(), f.score->score2Edit());
    QTest::keyClicks(f.score->score2Edit(), second);
    QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
}

inline void accept(PlayFixture& f) {
    f.messages.answerNext(true);
    QTest::mouseClick(f.action->roundOkButton(), Qt::LeftButton);
}

}  // namespace selvano::ui::test
