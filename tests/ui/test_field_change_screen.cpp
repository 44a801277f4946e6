// Changing the field from the screens: "Zmień skład turnieju" on the action
// panel, admissions and withdrawals between rounds and during a round with
// each question answered both ways, new players from the player database,
// the rank change, and the return to the action panel with the pair list,
// the standings and the button states redrawn.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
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
#include "play_fixture.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/start.h"
#include "ui/action_screen.h"
#include "ui/add_ptt_panel.h"
#include "ui/new_round_screen.h"
#include "ui/score_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// The register of tests/data/round_play, sorted: Lis, Mak, Nowak,
// Wiśniewska, Zając. The first `field` seeded by rating get numbers 1..:
// Nowak, Wiśniewska, Lis, Mak, Zając.
constexpr int kSeededLines[] = {2, 3, 0, 1, 4};

class FieldFixture : public PlayFixture {
  public:
    // Passes the first `field` entries of kSeededLines as the register lines to seed, so `field`
    // must lie in 0..5. With field 4 they are {2, 3, 0, 1}: Nowak, Wiśniewska, Lis and Mak take
    // numbers 1 to 4, and Zając stays only in the register.
    explicit FieldFixture(int field)
        : PlayFixture(QStringLiteral("Liga"), std::vector<int>(std::begin(kSeededLines),
                                                               std::begin(kSeededLines) + field)) {
        // qobject_cast yields nullptr when the panel is missing or of another type;
        // opensFromTheActionPanelWithBothLists checks for that before anything else uses `screen`.
        screen = qobject_cast<AddPtTPanel*>(form->panel(QStringLiteral("AddPtTPanel")));
    }

    // The register list ("Wszyscy zawodnicy"), sorted by surname. Its rows are the ones selectLine
    // and the add button pick from.
    QListWidget* all() const { return screen->allPlayerList(); }
    // The list of tournament participants in number order. Delete and rank change act on the row
    // selected here.
    QListWidget* field() const { return screen->tourPlayerList(); }

    AddPtTPanel* screen = nullptr;
};

// Buttons expected enabled on the action panel when no round is open. The list is sorted once here
// so it can be compared whole against enabledButtons.
const QStringList kNoRoundButtons =
    sorted({"NewRoundAny", "Equal", "AddPtT", "TourEndNR", "TourEnd", "Blokuj", "PrintReports",
            "HallScreen", "CsvExport", "BackToMenu"});
// Buttons expected enabled while a round is open: score entry, cancelling and hand change take the
// place of the new-round and end-of-tournament buttons.
const QStringList kRoundButtons = sorted({"Score", "RoundCancel", "HandChange", "AddPtT", "Blokuj",
                                          "PrintReports", "HallScreen", "CsvExport", "BackToMenu"});

// A negative width in QString::arg pads on the right. So the name fills 22 columns and the town
// 12, both left-aligned, and the rank is right-aligned in 3. For example ("Adam Nowak", "Kraków",
// 160) gives "Adam Nowak" padded to 22, a space, "Kraków" padded to 12, a space, "160".
QString participantLine(const QString& name, const QString& town, int rank) {
    return QStringLiteral("%1 %2 %3").arg(name, -22).arg(town, -12).arg(rank, 3);
}

// Same column layout as participantLine, but the last column is the rating text right-aligned in
// 6, which "140.00" fills exactly. The callers pass surname first here and first name first in
// participantLine, as the two lists show them.
QString registerLine(const QString& name, const QString& town, const QString& rating) {
    return QStringLiteral("%1 %2 %3").arg(name, -22).arg(town, -12).arg(rating, 6);
}

// The first name is right-aligned in 16 and the second left-aligned in 16, so both meet at " - ".
// A table whose result is entered is expected with " 350 : 300" appended by the caller.
QString pairLine(int table, const QString& first, const QString& second) {
    return QStringLiteral("%1. %2 - %3").arg(table).arg(first, 16).arg(second, -16);
}

// The bye row: the player stands where the first of a table would, and "PAUZA" takes the place of
// the opponent. `line` is the row number after the last table.
QString byeLine(int line, const QString& name) {
    return QStringLiteral("%1. %2 - PAUZA").arg(line).arg(name, 16);
}

// Place right-aligned in 2 and glued to the dot, name left-aligned in 25, small points
// right-aligned in 5, big points with one decimal in 4. For example (1, "Adam Nowak", 350, 1.0,
// true) ends in "  350  1.0 +". In these tests `marked` is set only for the two players whose
// result in the open round has been entered.
QString standing(int place, const QString& name, int small, double big, bool marked = false) {
    return QStringLiteral("%1.%2 %3 %4%5")
        .arg(place, 2)
        .arg(name, -25)
        .arg(small, 5)
        .arg(big, 4, 'f', 1)
        .arg(marked ? QStringLiteral(" +") : QString());
}

// Opens the new-round screen and picks the Danish pairing. The tests then expect pair_array to be
// 1..N, so consecutive numbers share a table and with an odd N the last one has the bye.
void pairDanish(FieldFixture& f) {
    QTest::mouseClick(f.action->newRoundButton(), Qt::LeftButton);
    QTest::mouseClick(f.newRound->danishButton(), Qt::LeftButton);
}

// `line` is the row of the table in the pair list; Return on that row brings up score entry. Each
// score is confirmed with its own Return, first before second.
void enterScores(FieldFixture& f, int line, const QString& first, const QString& second) {
    f.action->pairList()->setCurrentRow(line);
    QTest::keyClick(f.action->pairList(), Qt::Key_Return);
    QTest::keyClicks(f.score->score1Edit(), first);
    QTest::keyClick(f.score->score1Edit(), Qt::Key_Return);
    QTest::keyClicks(f.score->score2Edit(), second);
    QTest::keyClick(f.score->score2Edit(), Qt::Key_Return);
}

void openScreen(FieldFixture& f) {
    QTest::mouseClick(f.action->changeFieldButton(), Qt::LeftButton);
}

// Sets both the current row and the selection, so the row counts whichever of the two the panel
// reads.
void selectLine(QListWidget* list, int row) {
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

// Scrolls first so visualItemRect gives a point inside the viewport. The single click makes the
// row current before the double click that triggers the action.
void doubleClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Reads the raw bytes with no text decoding, so a check such as contains("PAUZA") works on the
// file as written. A missing file yields an empty array, which is why the report test first
// asserts that it is not empty.
QByteArray fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return QByteArray::fromStdString(text.str());
}

}  // namespace

class FieldChangeScreenTest : public QObject {
    Q_OBJECT
  private slots:
    // With four seeded players and no round, checks every caption and object name on the screen,
    // the bold player count, and the contents of both lists. No message box may appear.
    void opensFromTheActionPanelWithBothLists() {
        FieldFixture f(4);
        QVERIFY(f.screen != nullptr);
        QVERIFY(f.action->changeFieldButton()->isEnabled());
        openScreen(f);
        QVERIFY(f.screen->isVisible());
        QVERIFY(!f.action->isVisible());

        QCOMPARE(f.screen->findChild<QLabel*>("Label9")->text(),
                 QStringLiteral("Zawodnicy w turnieju:"));
        QCOMPARE(f.screen->playersNoLabel()->objectName(), QStringLiteral("PlayersNoTLabel"));
        QCOMPARE(f.screen->playersNoLabel()->text(), QStringLiteral("4"));
        QVERIFY(f.screen->playersNoLabel()->font().bold());
        const QList<QPair<const char*, const char*>> buttons = {
            {"NewPlayerB", "Nowy zawodnik"},
            {"AddPtTB", "Dodaj zawodnika"},
            {"RankChangeTButton", "Zmień ranking"},
            {"DeletePftB", "Usuń zawodnika"},
            {"BackToTour", "Powrót do turnieju"}};
        // Each of the five buttons must exist, carry its Polish caption and be enabled; the object
        // name is passed to QVERIFY2 so a failure says which one.
        for (const auto& [name, caption] : buttons) {
            auto* button = f.screen->findChild<QPushButton*>(name);
            QVERIFY2(button != nullptr, name);
            QCOMPARE(button->text(), QString::fromUtf8(caption));
            QVERIFY2(button->isEnabled(), name);
        }
        // The register caption has no object name to look it up by, so every label on the screen
        // is searched for its text.
        bool captioned = false;
        for (const QLabel* label : f.screen->findChildren<QLabel*>())
            captioned |= label->text() == QStringLiteral("Wszyscy zawodnicy");
        QVERIFY(captioned);

        QCOMPARE(f.all()->objectName(), QStringLiteral("AllPlayerTList"));
        QCOMPARE(listLines(f.all()),
                 (QStringList{registerLine("Lis Cezary", "Opole", "140.00"),
                              registerLine("Mak Dorota", "Gdańsk", "130.00"),
                              registerLine("Nowak Adam", "Kraków", "160.00"),
                              registerLine("Wiśniewska Beata", "Sopot", "150.00"),
                              registerLine("Zając Edward", "Łódź", "100.00")}));
        QCOMPARE(f.field()->objectName(), QStringLiteral("TourPlayerTList"));
        QCOMPARE(listLines(f.field()),
                 (QStringList{participantLine("Adam Nowak", "Kraków", 160),
                              participantLine("Beata Wiśniewska", "Sopot", 150),
                              participantLine("Cezary Lis", "Opole", 140),
                              participantLine("Dorota Mak", "Gdańsk", 130)}));
        QVERIFY(f.messages.shown().empty());
    }

    // With two players and no round, four refusals in a row: add with nothing selected, add
    // someone already playing, delete with nothing selected, and delete down below two. Each
    // refusal shows a box captioned "Błąd" and changes nothing.
    void refusalsBetweenRounds() {
        FieldFixture f(2);
        openScreen(f);
        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        selectLine(f.all(), 2);  // Nowak, already playing
        QTest::keyClick(f.all(), Qt::Key_Return);
        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);
        selectLine(f.field(), 0);
        // Row 0 is now selected, so this second delete passes the selection check and fails on the
        // two-player minimum.
        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);
        const QStringList expected = {
            "Nie wybrano zawodnika do dodania.",
            "Ten zawodnik już bierze udział w turnieju",
            "Proszę wybrać zawodnika do usunięcia.",
            "W turnieju musi brać udział przynajmniej dwóch zawodników.",
        };
        // The count is compared before the loop so the indexing below stays inside the shown
        // messages.
        QCOMPARE(f.messages.shown().size(), size_t(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(f.messages.shown()[size_t(i)].caption, QStringLiteral("Błąd"));
            QCOMPARE(f.messages.shown()[size_t(i)].text, expected[i]);
        }
        QCOMPARE(f.field()->count(), 2);
        QCOMPARE(f.state.current_tournament->count(), 2);
        QVERIFY(f.state.current_tournament->withdrawn.empty());
    }

    // N = 4 during round 1: the newcomer will have the bye. No first, then Yes.
    void admissionDuringAnEvenRound() {
        FieldFixture f(4);
        pairDanish(f);
        // Danish pairing of four: tables (1,2) and (3,4), no bye.
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 2, 3, 4}));
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        // The round's report is read before the admission so the final check proves the admission
        // rewrote it with a bye.
        const QByteArray reportBefore = fileBytes(f.dataDir() / "Liga" / "Liga1R.txt");
        QVERIFY(!reportBefore.isEmpty());
        QVERIFY(!reportBefore.contains("PAUZA"));
        openScreen(f);

        selectLine(f.all(), 4);  // Zając
        // Scripts "No" as the answer to the next question box; the answer is used once.
        f.messages.answerNext(false);
        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Potwierdź"));
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Dodany zawodnik będzie pauzował w bieżącej rundzie. Na pewno go "
                                "dodać do zawodów teraz?"));
        // After "No" the list, the count and pair_array are all as before.
        QCOMPARE(f.field()->count(), 4);
        QCOMPARE(f.screen->playersNoLabel()->text(), QStringLiteral("4"));
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 2, 3, 4}));

        f.messages.answerNext(true);
        // A double click on the register row admits like the add button and asks the same
        // question, this time answered "Yes".
        doubleClickRow(f.all(), 4);
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(f.field()->count(), 5);
        QCOMPARE(f.field()->item(4)->text(), participantLine("Edward Zając", "Łódź", 100));
        QCOMPARE(f.screen->playersNoLabel()->text(), QStringLiteral("5"));
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 5}));

        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        QVERIFY(f.action->isVisible());
        QVERIFY(!f.screen->isVisible());
        QCOMPARE(listLines(f.action->pairList()),
                 (QStringList{pairLine(1, "A.Nowak", "B.Wiśniewska") + " 350 : 300",
                              pairLine(2, "C.Lis", "D.Mak"), byeLine(3, "E.Zając")}));
        QCOMPARE(listLines(f.action->classificationList()),
                 (QStringList{standing(1, "Adam Nowak", 350, 1.0, true),
                              standing(2, "Beata Wiśniewska", 300, 0.0, true),
                              standing(3, "Cezary Lis", 0, 0.0), standing(4, "Dorota Mak", 0, 0.0),
                              standing(5, "Edward Zając", 0, 0.0)}));
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
        // Back on the action panel the caller marker is 0 again.
        QCOMPARE(f.state.players_caller, 0);
        // The pairing report of the round now shows the newcomer's bye.
        QVERIFY(fileBytes(f.dataDir() / "Liga" / "Liga1R.txt").contains("PAUZA"));
        // Returning to the action panel asks nothing, so the count stays at the two questions of
        // the admission.
        QCOMPARE(f.messages.shown().size(), size_t{2});
    }

    // N = 5 during round 1: the first player of table 1 leaves; his opponent
    // plays the bye participant. He never played, so the return purges him.
    void withdrawalDuringAnOddRound() {
        FieldFixture f(5);
        pairDanish(f);
        // Five players: tables (1,2) and (3,4), and 5 has the bye.
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 5}));
        // Row 1 is table 2, Lis against Mak.
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("210"));
        openScreen(f);

        const QString question = QStringLiteral(
            "Usunięcie zawodnika spowoduje, że w bieżącej rundzie zagrają ze sobą Beata "
            "Wiśniewska i Edward Zając. Na pewno usunąć go z zawodów teraz?");
        selectLine(f.field(), 0);
        f.messages.answerNext(false);
        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().caption, QStringLiteral("Potwierdź"));
        QCOMPARE(f.messages.shown().back().text, question);
        QCOMPARE(f.field()->count(), 5);
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 5}));

        f.messages.answerNext(true);
        // Return on the participant list deletes like the button and asks the same question.
        QTest::keyClick(f.field(), Qt::Key_Return);
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(f.messages.shown().back().text, question);
        QCOMPARE(f.field()->count(), 4);
        QCOMPARE(f.screen->playersNoLabel()->text(), QStringLiteral("4"));
        QVERIFY(f.screen->deleteButton()->isEnabled());
        // Number 1 leaves table 1. His opponent 2 takes the bye player 5, and table 2 stays (3,4):
        // {2, 5, 3, 4}.
        QCOMPARE(f.state.pair_array, (std::vector<int>{2, 5, 3, 4}));

        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        QVERIFY(f.state.current_tournament->withdrawn.empty());
        // Nowak never played, so he is removed outright rather than kept in `withdrawn`. The
        // numbers above his move down by one: 2→1, 5→4, 3→2, 4→3, which turns {2, 5, 3, 4} into
        // {1, 4, 2, 3}.
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 4, 2, 3}));
        QCOMPARE(listLines(f.action->pairList()),
                 (QStringList{pairLine(1, "B.Wiśniewska", "E.Zając"),
                              pairLine(2, "C.Lis", "D.Mak") + " 200 : 210"}));
        // Only table 2 has a result, so Mak with the win leads; the other two players follow.
        QCOMPARE(listLines(f.action->classificationList()),
                 (QStringList{standing(1, "Dorota Mak", 210, 1.0, true),
                              standing(2, "Cezary Lis", 200, 0.0, true),
                              standing(3, "Beata Wiśniewska", 0, 0.0),
                              standing(4, "Edward Zając", 0, 0.0)}));
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
    }

    // N = 5 during round 1: a newcomer plays the bye participant (No, then
    // Yes); then, with N = 6, the second player of table 1 leaves, the tables
    // after his move up and his opponent has the bye.
    void oddAdmissionThenEvenWithdrawal() {
        FieldFixture f(5);
        pairDanish(f);
        openScreen(f);
        // A player created from this screen goes straight into the register list. PlayersOK brings
        // the screen back.
        QTest::mouseClick(f.screen->newPlayerButton(), Qt::LeftButton);
        QTest::keyClicks(f.form->findChild<QLineEdit*>("FirstName"), QStringLiteral("Aaron"));
        QTest::keyClicks(f.form->findChild<QLineEdit*>("Surname"), QStringLiteral("Abacki"));
        QTest::keyClicks(f.form->findChild<QLineEdit*>("Town"), QStringLiteral("Opole"));
        QTest::mouseClick(f.form->findChild<QPushButton*>("AddPlayer"), Qt::LeftButton);
        QTest::mouseClick(f.form->findChild<QPushButton*>("PlayersOK"), Qt::LeftButton);
        // Six register entries now; the new surname sorts first, so the newcomer is row 0.
        QCOMPARE(f.all()->count(), 6);

        const QString admission = QStringLiteral(
            "Przeciwnikiem dodanego zawodnika w bieżącej rundzie będzie Edward "
            "Zając. Na pewno go dodać do zawodów teraz?");
        selectLine(f.all(), 0);
        f.messages.answerNext(false);
        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().text, admission);
        QCOMPARE(f.field()->count(), 5);
        f.messages.answerNext(true);
        QTest::keyClick(f.all(), Qt::Key_Return);
        QCOMPARE(f.messages.shown().size(), size_t{2});
        QCOMPARE(f.messages.shown().back().text, admission);
        QCOMPARE(f.screen->playersNoLabel()->text(), QStringLiteral("6"));
        // The newcomer takes number 6, and pair_array now holds three full tables, the last one
        // Zając (5) against Abacki (6).
        QCOMPARE(f.state.pair_array, (std::vector<int>{1, 2, 3, 4, 5, 6}));

        const QString withdrawal = QStringLiteral(
            "Usunięcie zawodnika spowoduje, że w bieżącej rundzie Adam Nowak będzie mieć pauzę. "
            "Na pewno usunąć go z zawodów teraz?");
        // Row 1 of the participant list is number 2, Nowak's opponent at table 1.
        selectLine(f.field(), 1);  // Wiśniewska
        f.messages.answerNext(false);
        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().back().text, withdrawal);
        QCOMPARE(f.field()->count(), 6);
        f.messages.answerNext(true);
        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);
        // Two admission questions and two withdrawal questions: four boxes.
        QCOMPARE(f.messages.shown().size(), size_t{4});
        QCOMPARE(f.messages.shown().back().caption, QStringLiteral("Potwierdź"));
        QCOMPARE(f.field()->count(), 5);
        // Removing 2 leaves 1 alone. The tables after his move up, (3,4) and (5,6), and 1 goes to
        // the end as the bye: {3, 4, 5, 6, 1}.
        QCOMPARE(f.state.pair_array, (std::vector<int>{3, 4, 5, 6, 1}));

        // She never played: the return purges her and closes the gap.
        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        // Number 2 is purged and each higher number drops by one: 3→2, 4→3, 5→4, 6→5, which gives
        // {2, 3, 4, 5, 1}.
        QCOMPARE(f.state.pair_array, (std::vector<int>{2, 3, 4, 5, 1}));
        QCOMPARE(listLines(f.action->pairList()),
                 (QStringList{pairLine(1, "C.Lis", "D.Mak"), pairLine(2, "E.Zając", "A.Abacki"),
                              byeLine(3, "A.Nowak")}));
        QCOMPARE(f.action->classificationList()->count(), 5);
        QCOMPARE(enabledButtons(f.action), kRoundButtons);
        QCOMPARE(f.messages.shown().size(), size_t{4});
    }

    // After round 1: a player who has played leaves, keeps his place in the
    // standings, comes back with his record, and the rank change refuses him.
    void leavingAndReturningBetweenRounds() {
        // Four players finish round 1 with both results, and the round is closed before the field
        // is changed.
        FieldFixture f(4);
        pairDanish(f);
        enterScores(f, 0, QStringLiteral("350"), QStringLiteral("300"));
        enterScores(f, 1, QStringLiteral("200"), QStringLiteral("250"));
        // Answers "Yes" to the question that closing the round asks.
        f.messages.answerNext(true);
        QTest::mouseClick(f.action->roundOkButton(), Qt::LeftButton);
        QVERIFY(!f.state.round_open);
        // Clears the boxes shown so far, so the counts below start from zero.
        f.messages.clear();

        openScreen(f);
        selectLine(f.field(), 0);  // Nowak
        // A participant with games behind him cannot change rank: the refusal shows and the rank
        // panel stays hidden.
        QTest::mouseClick(f.screen->rankChangeButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Zawodnik brał udział w poprzednich rundach."));
        QVERIFY(!f.form->panel(QStringLiteral("RankChangePanel"))->isVisible());

        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);  // no question between rounds
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.field()->count(), 3);
        QVERIFY(f.screen->deleteButton()->isEnabled());
        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        // Nowak played a game, so on return he is kept in `withdrawn` instead of being purged.
        QCOMPARE(f.state.current_tournament->withdrawn.size(), size_t{1});
        // The withdrawn player keeps his place in the standings; the round's winners lead on big
        // points and then on small points.
        QCOMPARE(
            listLines(f.action->classificationList()),
            (QStringList{standing(1, "Adam Nowak", 350, 1.0), standing(2, "Dorota Mak", 250, 1.0),
                         standing(3, "Beata Wiśniewska", 300, 0.0),
                         standing(4, "Cezary Lis", 200, 0.0)}));
        // With a closed round behind, the repair button is enabled as well; the list is sorted
        // again after appending so the comparison still holds.
        QCOMPARE(enabledButtons(f.action), sorted(kNoRoundButtons + QStringList{"RoundRepairB"}));
        QCOMPARE(f.action->pairList()->count(), 0);

        openScreen(f);
        QCOMPARE(f.field()->count(), 3);
        selectLine(f.all(), 2);  // Nowak comes back
        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        QCOMPARE(f.field()->item(3)->text(), participantLine("Adam Nowak", "Kraków", 160));
        // He returns with his old number and record: one game, 350 small points.
        const participant_& back = *f.state.current_tournament->participants.back();
        QCOMPARE(back.number, 1);
        QCOMPARE(back.games, 1);
        QCOMPARE(back.small_points, 350);
        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        QVERIFY(f.state.current_tournament->withdrawn.empty());
        // The return to the action panel moves him back to the front, before numbers 2 to 4.
        QCOMPARE(f.state.current_tournament->participants.front().get(), &back);
        QCOMPARE(f.messages.shown().size(), size_t{1});
    }

    // No round is open here, so neither delete nor add asks a question. The delete button is
    // disabled at two players and enabled again at three.
    void withdrawingToTwoDisablesTheButton() {
        FieldFixture f(3);
        openScreen(f);
        selectLine(f.field(), 2);
        QTest::mouseClick(f.screen->deleteButton(), Qt::LeftButton);
        QCOMPARE(f.field()->count(), 2);
        QCOMPARE(f.screen->playersNoLabel()->text(), QStringLiteral("2"));
        QVERIFY(!f.screen->deleteButton()->isEnabled());
        selectLine(f.all(), 4);
        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        QVERIFY(f.screen->deleteButton()->isEnabled());
        QVERIFY(f.messages.shown().empty());
    }

    // The round is paired, but Mak's table has no result, so the rank change is allowed.
    void rankChangeOfAParticipantWhoHasNotPlayed() {
        FieldFixture f(4);
        pairDanish(f);
        openScreen(f);
        selectLine(f.field(), 3);  // Mak
        QTest::mouseClick(f.screen->rankChangeButton(), Qt::LeftButton);
        QWidget* dialog = f.form->panel(QStringLiteral("RankChangePanel"));
        QVERIFY(dialog->isVisible());
        // While the rank panel is open the field screen is disabled, and it is enabled again when
        // the panel closes.
        QVERIFY(!f.screen->isEnabled());
        auto* edit = dialog->findChild<QLineEdit*>("RankChangeEdit");
        edit->clear();
        // A fractional rating is entered; the participant line and tour_rank both come out as 172.
        QTest::keyClicks(edit, QStringLiteral("171.5"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QVERIFY(f.screen->isEnabled());
        QCOMPARE(f.field()->item(3)->text(), participantLine("Dorota Mak", "Gdańsk", 172));
        QCOMPARE(f.state.current_tournament->participants[3]->tour_rank, 172);
        QVERIFY(f.messages.shown().empty());
    }

    // "Nowy zawodnik": Cancel drops the players of the visit, OK keeps them.
    void newPlayersFromThePlayerDatabase() {
        FieldFixture f(4);
        openScreen(f);
        // Fills the three name fields of the player database form and presses AddPlayer, with the
        // town always "Opole".
        auto type = [&](const char* first, const char* surname) {
            QTest::keyClicks(f.form->findChild<QLineEdit*>("FirstName"), QString::fromUtf8(first));
            QTest::keyClicks(f.form->findChild<QLineEdit*>("Surname"), QString::fromUtf8(surname));
            QTest::keyClicks(f.form->findChild<QLineEdit*>("Town"), QStringLiteral("Opole"));
            QTest::mouseClick(f.form->findChild<QPushButton*>("AddPlayer"), Qt::LeftButton);
        };

        QTest::mouseClick(f.screen->newPlayerButton(), Qt::LeftButton);
        QWidget* players = f.form->panel(QStringLiteral("PlayersPanel"));
        QVERIFY(players->isVisible());
        QVERIFY(!f.screen->isVisible());
        // The caller marker is 1 while the player database is open from this screen, and it
        // returns to 0 once the action panel is back.
        QCOMPARE(f.state.players_caller, 1);
        QVERIFY(!f.form->findChild<QPushButton*>("ModifyPlayer")->isEnabled());
        type("Aaron", "Abacki");
        type("Zenon", "Zyzak");
        // Five players from the data plus the two just typed.
        QCOMPARE(f.state.register_list.players.size(), size_t{7});
        // Answers "Yes" to the question about leaving without saving, so the players added on this
        // visit are dropped.
        f.messages.answerNext(true);
        QTest::mouseClick(f.form->findChild<QPushButton*>("PlayersCancel"), Qt::LeftButton);
        QVERIFY(f.screen->isVisible());
        QCOMPARE(f.state.register_list.players.size(), size_t{5});
        QCOMPARE(f.all()->count(), 5);

        QTest::mouseClick(f.screen->newPlayerButton(), Qt::LeftButton);
        type("Aaron", "Abacki");
        QTest::mouseClick(f.form->findChild<QPushButton*>("PlayersOK"), Qt::LeftButton);
        QVERIFY(f.screen->isVisible());
        QCOMPARE(f.all()->count(), 6);
        QCOMPARE(f.all()->item(0)->text(), registerLine("Abacki Aaron", "Opole", "100.00"));
        // OK also writes the new player into the register file.
        QVERIFY(fileBytes(f.dataDir() / "Zawodnicy.stt").contains("Aaron Abacki Opole"));

        // The new player joins with the next number.
        selectLine(f.all(), 0);
        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        // Numbers 1 to 4 are taken, so the admitted player gets 5.
        QCOMPARE(f.state.current_tournament->participants.back()->number, 5);
        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        QCOMPARE(f.state.players_caller, 0);
        QCOMPARE(f.action->classificationList()->count(), 5);
        // The only box was the question before the cancelled additions were dropped.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Na pewno wyjść bez zapisywania zmian?"));
    }
};

QTEST_MAIN(FieldChangeScreenTest)
#include "test_field_change_screen.moc"
