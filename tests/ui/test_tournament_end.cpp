// Ending a tournament from the action panel: both buttons with their
// questions answered both ways, the second question for a tournament the
// archive already holds, the refusal while a round is open and a file that
// cannot be written.
#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/app_state.h"
#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "pairing/danish.h"
#include "register/kept_register.h"
#include "play_fixture.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/start.h"
#include "ui/action_screen.h"
#include "ui/tournament_end.h"
#include "ui/tournament_form.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Reads the whole file in binary mode, so line endings and encoded bytes compare exactly. A file
// that cannot be opened yields an empty string rather than an error.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The register of tests/data/round_play, a tournament "Liga" of its five
// players with one accepted round, on the action panel between rounds.
class EndFixture : public PlayFixture {
  public:
    // Builds a tournament with one accepted round and no open round. It pairs and opens a round,
    // types both tables' scores as text, and accepts the round. It then shows the action panel
    // alone.
    EndFixture() {
        open_round(state, pair_danish(state, random), random, dataDir());
        enter_table_scores(state, 0, "300", "250");
        enter_table_scores(state, 1, "200", "200");
        // Accepting writes to the data folder. The register snapshot below is taken after this
        // step, so a later difference can only come from ending the tournament.
        accept_round(state, dataDir());
        action->showStartedTournament();
        form->showOnly(QStringLiteral("ActionPanel"));
        // This byte copy lets tests tell whether an end rewrote the register, and lets a test put
        // the file back after breaking it.
        playersBefore = readBytes(dataDir() / "Zawodnicy.stt");
    }

    // Paths are taken relative to the fixture's data folder, for example "Liga/Liga.txt" for the
    // tournament's own folder.
    bool exists(const std::string& name) const { return std::filesystem::exists(dataDir() / name); }
    // Both conditions are needed: a screen that left the action panel showing over the main panel
    // does not count as a return to the menu.
    bool onMainMenu() const {
        return form->panel(QStringLiteral("MainPanel"))->isVisible() && !action->isVisible();
    }

    std::string playersBefore;
};

// These are the exact confirmation texts of the two end buttons. They are compared whole, so any
// change in wording fails the test.
const QString kAskRanking = QStringLiteral("Na pewno zakończyć turniej i wliczyć go do rankingu?");
const QString kAskNoRanking =
    QStringLiteral("Na pewno zakończyć turniej i nie wliczać go do rankingu?");

}  // namespace

class TournamentEndTest : public QObject {
    Q_OBJECT
  private slots:
    // Each case builds a fresh fixture, so the first button's refused end cannot leave state
    // behind for the second.
    void bothButtonsAnsweredNoChangeNothing() {
        struct Case {
            const char* button;
            QString question;
        };
        // Object names of the two end buttons, each paired with the question it must ask.
        const Case cases[] = {{"TourEnd", kAskRanking}, {"TourEndNR", kAskNoRanking}};
        for (const Case& c : cases) {
            EndFixture f;
            auto* button = f.form->findChild<QPushButton*>(QString::fromLatin1(c.button));
            QVERIFY(button != nullptr && button->isEnabled());
            // The answer is queued before the click because the question is asked while the click
            // is being handled.
            f.messages.answerNext(false);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(f.messages.shown().size(), size_t(1));
            QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Koniec"));
            QCOMPARE(f.messages.shown()[0].text, c.question);
            // Answering No must leave everything as it was: the tournament stays open, the panel
            // stays up, and none of the end's output files exist.
            QVERIFY(f.state.current_tournament != nullptr);
            QVERIFY(f.action->isVisible());
            QVERIFY(!f.exists("Liga/Liga.txt"));
            QVERIFY(!f.exists("Ranking.txt"));
            QVERIFY(!f.exists("baza.stt"));
        }
    }

    // Answering Yes on the ranking end asks only the one question, closes the tournament and
    // empties the register list in memory.
    void endWithRankingReturnsToTheMainMenu() {
        EndFixture f;
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(1));
        QVERIFY(f.onMainMenu());
        QVERIFY(f.state.current_tournament == nullptr);
        QVERIFY(f.state.register_list.players.empty());
        QVERIFY(f.exists("Liga/Liga.txt"));
        QVERIFY(f.exists("Liga/LigaHH.txt"));
        QVERIFY(f.exists("Ranking.txt"));
        // rfind with position 0 is a prefix test: the archive must begin with the tournament's
        // name-and-date line followed by the version line.
        QVERIFY(readBytes(f.dataDir() / "baza.stt").rfind("Liga 2026-12-15\nVERSION 15\n", 0) == 0);
        // The register file must differ from the snapshot, because an end with ranking rewrites
        // the players' file.
        QVERIFY(readBytes(f.dataDir() / "Zawodnicy.stt") != f.playersBefore);
        // The register just written is read again for the next screen.
        QVERIFY(register_kept(f.dataDir(), f.state, f.clock));
    }

    // An end without ranking writes only the tournament's own files. The ranking, the archive and
    // Daty.stt stay absent, and the register is left byte for byte as it was.
    void endWithoutRankingReturnsToTheMainMenu() {
        EndFixture f;
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endNoRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(1));
        QVERIFY(f.onMainMenu());
        QVERIFY(f.state.current_tournament == nullptr);
        QVERIFY(f.exists("Liga/Liga.txt"));
        QVERIFY(f.exists("Liga/LigaHH.txt"));
        QVERIFY(!f.exists("Ranking.txt"));
        QVERIFY(!f.exists("baza.stt"));
        QVERIFY(!f.exists("Daty.stt"));
        QCOMPARE(readBytes(f.dataDir() / "Zawodnicy.stt"), f.playersBefore);
        // isVisibleTo is used because the action panel itself is hidden now. The checks show the
        // buttons are restored for the next tournament: the ranking button is visible again and
        // the other keeps its default caption.
        QVERIFY(f.action->endRankingButton()->isVisibleTo(f.action));
        QCOMPARE(f.action->endNoRankingButton()->text(),
                 QStringLiteral("Zakończ Turniej (bez rankingu)"));
    }

    // Writes an archive that already holds this tournament's header, so an end with ranking must
    // ask a second question.
    void aTournamentAlreadyInTheArchiveIsAskedAboutAgain() {
        EndFixture f;
        const std::string archived = "Liga 2026-12-15\nVERSION 15\n0 0 0 2026-12-15\n----------\n";
        std::ofstream(f.dataDir() / "baza.stt", std::ios::binary) << archived;

        // Two answers are queued: Yes to the end and No to the second question. After that No,
        // even the archive is unchanged.
        f.messages.answerNext(true);
        f.messages.answerNext(false);
        QTest::mouseClick(f.action->endRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(2));
        QCOMPARE(f.messages.shown()[1].caption, QStringLiteral("Potwierdź"));
        QVERIFY(f.messages.shown()[1].text.contains(QStringLiteral("jest już w bazie turniejów")));
        QVERIFY(f.state.current_tournament != nullptr);
        QVERIFY(f.action->isVisible());
        QCOMPARE(readBytes(f.dataDir() / "baza.stt"), archived);

        // The second attempt answers Yes twice. The archive then starts with its old bytes
        // followed by a new header, so the entry is appended rather than replacing the old one.
        f.messages.clear();
        f.messages.answerNext(true);
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(2));
        QVERIFY(f.onMainMenu());
        const std::string archive = readBytes(f.dataDir() / "baza.stt");
        QVERIFY(archive.rfind(archived + "Liga 2026-12-15\n", 0) == 0);
    }

    void aRoundInProgressIsRefusedBeforeAnyQuestion() {
        EndFixture f;
        // A second round is opened but not accepted. applyRoundState then refreshes the buttons,
        // which become disabled.
        open_round(f.state, pair_danish(f.state, f.random), f.random, f.dataDir());
        f.action->applyRoundState();
        QVERIFY(!f.action->endRankingButton()->isEnabled());
        QVERIFY(!f.action->endNoRankingButton()->isEnabled());
        // The handlers are called directly to get past the disabled buttons. No answer is queued,
        // and exactly two error messages appear, so each handler refuses before asking anything.
        endWithRanking(*f.form);
        endWithoutRanking(*f.form, *f.action);
        QCOMPARE(f.messages.shown().size(), size_t(2));
        for (const ShownMessage& shown : f.messages.shown()) {
            QCOMPARE(shown.caption, QStringLiteral("Błąd"));
            QCOMPARE(shown.text, QStringLiteral("Poprzednia runda jeszcze trwa"));
        }
        QVERIFY(f.state.current_tournament != nullptr);
        QVERIFY(f.action->isVisible());
    }

    // The state file, the archive and the register are saved together or not
    // at all: when that fails the tournament stays on the action panel as it
    // was, the message says what failed, and the end can be tried again.
    void aSaveThatFailsKeepsTheTournamentOpen() {
        EndFixture f;
        // Replacing the register file with a folder of the same name makes writing it fail.
        std::filesystem::remove(f.dataDir() / "Zawodnicy.stt");
        std::filesystem::create_directory(f.dataDir() / "Zawodnicy.stt");
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(2));
        const ShownMessage& failure = f.messages.shown()[1];
        QCOMPARE(failure.caption, QStringLiteral("Błąd"));
        QVERIFY(failure.text.contains(QStringLiteral("Zawodnicy.stt")));
        QVERIFY(failure.text.contains(QStringLiteral("Turniej nie został zakończony")));
        // The negative check rules out a message that carries the success wording beside the
        // failure wording.
        QVERIFY(!failure.text.contains(QStringLiteral("Turniej został zakończony")));
        QVERIFY(f.action->isVisible());
        QVERIFY(f.state.current_tournament != nullptr);
        QVERIFY(!f.state.register_list.players.empty());
        // None of the archive, the tournament file and the ranking file exist, which shows nothing
        // was written ahead of the failing register.
        QVERIFY(!f.exists("baza.stt"));
        QVERIFY(!f.exists("Liga/Liga.txt"));
        QVERIFY(!f.exists("Ranking.txt"));

        // The file is put back from the snapshot and the end is tried again. This time there is a
        // single question and the end succeeds.
        std::filesystem::remove(f.dataDir() / "Zawodnicy.stt");
        std::ofstream(f.dataDir() / "Zawodnicy.stt", std::ios::binary) << f.playersBefore;
        f.messages.clear();
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(1));
        QVERIFY(f.onMainMenu());
        QVERIFY(f.exists("Ranking.txt"));
        const std::string archive = readBytes(f.dataDir() / "baza.stt");
        QVERIFY(archive.rfind("Liga 2026-12-15\nVERSION 15\n", 0) == 0);
        // Searching from position 1 must find no second header, so the failed attempt left no
        // partial archive entry.
        QCOMPARE(archive.find("Liga 2026-12-15", 1), std::string::npos);  // archived once
    }

    void aFileThatCannotBeWrittenIsNamed() {
        EndFixture f;
        // A folder named Ranking.txt makes only the ranking file unwritable. The error names the
        // file, but the end still completes and the tournament files are written.
        std::filesystem::create_directory(f.dataDir() / "Ranking.txt");
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->endRankingButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(2));
        QCOMPARE(f.messages.shown()[1].caption, QStringLiteral("Błąd"));
        QVERIFY(f.messages.shown()[1].text.contains(QStringLiteral("Ranking.txt")));
        QVERIFY(f.onMainMenu());
        QVERIFY(f.exists("Liga/LigaHH.txt"));
    }
};

// QTEST_MAIN generates main, which runs each private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TournamentEndTest)
#include "test_tournament_end.moc"
