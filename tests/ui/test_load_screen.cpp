// Continuing a saved tournament by its name: the load screen over the main
// menu, its refusals, the missing-player and date questions while the file is
// read, the action panel as it was after the last accepted round, and the
// archive mode kept for the archive screen.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/random.h"
#include "dialog_script.h"
#include "machine_clicks.h"
#include "pairing/danish.h"
#include "register/register_files.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/start.h"
#include "storage/open_round_file.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/dialogs.h"
#include "ui/load_screen.h"
#include "ui/main_menu.h"
#include "ui/new_round_screen.h"
#include "ui/score_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;
namespace fs = std::filesystem;

namespace {

// The day the tests run on (a function: date values are not ready during
// static initialisation).
double today() {
    // Midnight of the fixed test day as a date value; every `Program` clock reads this plus 0.5,
    // and tournaments started under that clock show 2026-12-15 as their date.
    return date_from_ymd(2026, 12, 15);
}

// Test files live under the folder named by SELVANO_TEST_DATA, in its "load" subfolder; if the
// variable is unset, `qEnvironmentVariable` gives an empty string and the path becomes relative to
// the working directory.
fs::path testData(const char* name) {
    return fs::path(qEnvironmentVariable("SELVANO_TEST_DATA").toStdString()) / "load" / name;
}

// Parent folders are created first because targets such as a state file in a folder of its own, or
// a planted "work/a/b/a/b.stt", need folders that do not exist yet; `overwrite_existing` lets a
// later copy replace an earlier one, and any failure throws `filesystem_error`, which ends the
// test.
void copyData(const char* name, const fs::path& target) {
    fs::create_directories(target.parent_path());
    fs::copy_file(testData(name), target, fs::copy_options::overwrite_existing);
}

// Reads the whole file in binary so that before/after comparisons are byte-exact with no newline
// translation; a file that cannot be opened yields an empty string.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data folder "work" inside a temporary root, so that names leading out
// of it can be tried against files that really exist outside.
struct DataFolder {
    // Runs after the `dir` member is built, so the temporary root already exists and a single
    // `create_directory` for "work" is enough.
    DataFolder() { fs::create_directory(work()); }
    fs::path root() const { return fs::path(dir.path().toStdString()); }
    fs::path work() const { return root() / "work"; }
    // Copies the chosen register under the name the program reads (`kPlayersFile`) together with
    // Config.stt, whose settings the load screen reads on entry; the variant registers lack
    // players or contain a fault.
    void withRegister(const char* registerFile = "Zawodnicy.stt") const {
        copyData(registerFile, work() / kPlayersFile);
        copyData("Config.stt", work() / "Config.stt");
    }
    // A hand-written state file saved as the tournament `name`.
    void withTournament(const char* file, const std::string& name) const {
        // `state_file_path` gives the same location the load screen looks up for `name`, so the
        // hand-written file is found as if it had been saved under that name.
        copyData(file, state_file_path(work(), name));
    }
    // Removed with everything in it when the `DataFolder` is destroyed, so each test starts from
    // empty folders.
    QTemporaryDir dir;
};

// The program as it starts: its own state, the main window over `dataDir`.
struct Program {
    // The form is built after `state`, `clock`, `random` and `messages` because members are
    // constructed in declaration order; `form` must stay the last member so it can take these
    // members as already built.
    explicit Program(const fs::path& dataDir)
        : form(std::make_unique<TTournamentForm>(state,
                                                 Services{dataDir, clock, random, messages})) {
        clickAtMachineSpeed();
        form->show();
    }

    // `qobject_cast` gives null when the named panel is missing or of another type, which the
    // first test checks for the load panel.
    LoadPanel* load() const { return qobject_cast<LoadPanel*>(panel("LoadPanel")); }
    ActionPanel* action() const { return qobject_cast<ActionPanel*>(panel("ActionPanel")); }
    QWidget* panel(const char* name) const { return form->panel(QString::fromLatin1(name)); }

    // A real mouse click on the menu button, so the whole path through the menu's click handler
    // runs, including the clearing of the name edit.
    void openFromMenu() const { QTest::mouseClick(form->mainMenu()->loadButton(), Qt::LeftButton); }
    // "Kontynuacja Turnieju", the name typed, "Wczytaj".
    void continueTournament(const QString& name) const {
        // Opening from the menu empties the name edit, so the typed keys form the whole name
        // rather than adding to an earlier one.
        openFromMenu();
        QTest::keyClicks(load()->nameEdit(), name);
        QTest::mouseClick(load()->okButton(), Qt::LeftButton);
    }

    // Shared with the form; the tests read it directly to check what a load left behind.
    AppState state;
    // Half a day after `today()`, so dates the program takes from the clock fall on the test day.
    FixedClock clock{today() + 0.5};
    // A fixed seed keeps pairings the same from run to run.
    SeededRandom random{1};
    // Records every message box shown and answers questions with the values queued by
    // `answerNext`.
    ScriptedMessages messages;
    std::unique_ptr<TTournamentForm> form;
};

// Object names of the action-panel buttons expected to be enabled between rounds; "RoundRepairB"
// joins them only once a round has been accepted. The list is sorted because it is compared whole
// with `enabledButtons`.
QStringList betweenRounds(bool roundPlayed) {
    QStringList names = {"AddPtT",     "Blokuj", "PrintReports", "HallScreen", "CsvExport",
                         "BackToMenu", "Equal",  "NewRoundAny",  "TourEnd",    "TourEndNR"};
    if (roundPlayed)
        names << "RoundRepairB";
    names.sort();
    return names;
}

// As when the screens behind every button are built, so the state the load
// applies shows in full.
void makeEveryButtonLive(ActionPanel* action) {
    // Calls `makeLive` on each push button of the panel before a load, so every button's state set
    // by the load can be checked.
    for (QPushButton* button : action->findChildren<QPushButton*>())
        action->makeLive(button);
}

// Standings of the hand-written club tournament: Marek withdrew after
// round 1 and keeps his place among the others.
QStringList clubStandings(const QString& withdrawnName) {
    // `arg(name, -25)` left-aligns the name in 25 characters, keeping the score column in line:
    // "Marek Mazur" (11 characters) gets 14 blanks, then "   372", giving 28 characters before the
    // number, the same as "Anna Nowak" plus 18 blanks in the line above.
    return {
        QStringLiteral(" 1.Anna Nowak                  410  1.0"),
        QStringLiteral(" 2.%1   372  1.0").arg(withdrawnName, -25),
        QStringLiteral(" 3.Jan Kowalski                390  0.0"),
        QStringLiteral(" 4.Łukasz Zieliński            350  0.0"),
    };
}

// Converts each line with `toQt`, keeping their order, so that lines computed by the core can be
// compared with list-widget lines.
QStringList toQtLines(const std::vector<std::string>& lines) {
    QStringList converted;
    for (const std::string& line : lines)
        converted << toQt(line);
    return converted;
}

// What the last accepted round reported: its standings lines and its round label.
struct Played {
    QStringList standings;
    QString roundLabel;
};

// Two Danish rounds of the five players first in name order, played on a
// state of their own and saved after each acceptance as the round screens do.
void playTwoRounds(const fs::path& dir, const std::string& name, Played& played) {
    // A state, clock and random source of its own, separate from the `Program` that later loads
    // the files, so only what was written to disk connects the two.
    AppState state;
    FixedClock clock(today() + 0.5);
    SeededRandom random(1);
    open_setup(state, dir, clock);
    for (int line = 0; line < 5; ++line)
        add_to_field(state, line);
    // `start_tournament` takes the name by non-const reference, so a copy is passed and `name`
    // stays as the caller gave it.
    std::string typed = name;
    start_tournament(state, dir, clock, typed);
    // Indexed as [round][table][first, second player]: round 1 has tables 420:310 and 365:365,
    // round 2 has 390:402 and 410:300; with five players the fifth sits out each round.
    const int scores[2][2][2] = {{{420, 310}, {365, 365}}, {{390, 402}, {410, 300}}};
    for (const auto& round : scores) {
        // Pairs with the seeded random source, so the pairings, and with them the expected
        // standings, repeat on every run.
        open_round(state, pair_danish(state, random), random, dir);
        for (int table = 0; table < 2; ++table) {
            enter_table_scores(state, table, std::to_string(round[table][0]),
                               std::to_string(round[table][1]));
        }
        // The callback stages the tournament file inside the acceptance, so the state file on disk
        // matches each accepted round, just as it does when the round screens accept a round.
        const AcceptanceResult result =
            accept_round(state, dir, [](FileCommit& files, const AppState& saved) {
                stage_tournament(files, *saved.current_tournament);
            });
        // A failed `QVERIFY2` returns only from this helper, so callers must check
        // `QTest::currentTestFailed` before going on.
        QVERIFY2(result.failures.empty(), result.failures.text().c_str());
        // Cleared on each round, so only the standings of the last accepted round remain.
        played.standings.clear();
        for (const std::string& line : result.standings_lines)
            played.standings << toQt(line);
        played.roundLabel = toQt(result.round_label);
    }
}

// Collects entry addresses, so two sets compare equal only when the register still holds the very
// same entry objects, not merely equal ones.
std::set<const player_*> entriesOf(const Register& reg) {
    std::set<const player_*> entries;
    for (const auto& entry : reg.players)
        entries.insert(entry.get());
    return entries;
}

// Compares by address: a participant passes only if its player is one of the current register's
// entries, not a separate object with the same data.
bool inRegister(const Register& reg, const player_* player) {
    for (const auto& entry : reg.players) {
        if (entry.get() == player)
            return true;
    }
    return false;
}

}  // namespace

class LoadScreenTest : public QObject {
    Q_OBJECT
  private slots:
    // Checks the menu button and load-panel widgets by object name and text, then the opening over
    // a disabled main menu, and a cancel that restores the menu without loading anything or
    // showing a message.
    void loadScreenOpensOverTheMainMenu() {
        DataFolder folder;
        folder.withRegister();
        Program program(folder.work());
        QPushButton* menuButton = program.form->mainMenu()->loadButton();
        QCOMPARE(menuButton->objectName(), QStringLiteral("LoadTour"));
        QCOMPARE(menuButton->text(), QStringLiteral("Kontynuacja Turnieju"));
        QVERIFY(menuButton->isEnabled());

        LoadPanel* load = program.load();
        QVERIFY(load != nullptr);
        QCOMPARE(load->nameEdit()->objectName(), QStringLiteral("NameE"));
        QCOMPARE(load->okButton()->objectName(), QStringLiteral("LoadOK"));
        QCOMPARE(load->okButton()->text(), QStringLiteral("Wczytaj"));
        QCOMPARE(load->cancelButton()->objectName(), QStringLiteral("LoadCancel"));
        QCOMPARE(load->cancelButton()->text(), QStringLiteral("Anuluj"));
        bool caption = false;
        for (const QLabel* label : load->findChildren<QLabel*>())
            caption = caption || label->text() == QStringLiteral("Nazwa turnieju");
        QVERIFY(caption);
        QVERIFY(!load->isVisible());

        // A leftover name and a leftover archive flag are set first, so the checks below show that
        // opening from the menu clears both.
        load->nameEdit()->setText(QStringLiteral("Poprzedni"));
        program.state.load_into_archive = true;
        program.openFromMenu();
        QWidget* mainPanel = program.panel("MainPanel");
        QVERIFY(load->isVisible());
        // The main panel stays visible under the load panel but cannot be used until the load
        // panel closes.
        QVERIFY(mainPanel->isVisible());
        QVERIFY(!mainPanel->isEnabled());
        QVERIFY(load->nameEdit()->text().isEmpty());
        QVERIFY(!program.state.load_into_archive);
        // The settings are read on entry: Config.stt sets RANK_START 2 and BYE_SMALL 150.
        QCOMPARE(program.state.settings.RANK_START, 2);
        QCOMPARE(program.state.settings.BYE_SMALL, 150);

        // Typing a name and then cancelling must load nothing; the checks below confirm no
        // tournament and no message.
        QTest::keyClicks(load->nameEdit(), QStringLiteral("Klub"));
        QTest::mouseClick(load->cancelButton(), Qt::LeftButton);
        QVERIFY(!load->isVisible());
        QVERIFY(mainPanel->isVisible());
        QVERIFY(mainPanel->isEnabled());
        QVERIFY(program.state.current_tournament == nullptr);
        QVERIFY(program.messages.shown().empty());
    }

    // Each row gives the text typed into NameE, an optional file to plant relative to the
    // temporary root, the expected error text, and whether that text must match exactly or only be
    // contained in the message.
    void refusedNamesOpenNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("planted");  // where a naive path would find a state file
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("exact");
        const QString none = QStringLiteral("Nie ma takiego turnieju");
        QTest::newRow("nothing typed")
            << QString() << QString() << QStringLiteral("Proszę podać nazwę turnieju") << true;
        QTest::newRow("no such tournament") << "Brak" << QString() << none << true;
        QTest::newRow("extra blank") << "Klub " << QString() << none << true;
        // "..", joined naively as work/../(".." + ".stt"), reaches "...stt" in the root, where a
        // file is planted.
        QTest::newRow("parent folder") << ".."
                                       << "...stt" << none << true;
        // Joined naively as work/../Klub/../Klub.stt, this name resolves to root/Klub.stt once the
        // folder root/Klub exists.
        QTest::newRow("through the parent") << "../Klub"
                                            << "Klub.stt" << none << true;
        QTest::newRow("slash") << "a/b"
                               << "work/a/b/a/b.stt" << none << true;
        QTest::newRow("backslash") << "a\\b"
                                   << "work/a\\b/a\\b.stt" << none << true;
        QTest::newRow("control character") << "Kl\x01ub"
                                           << "work/Kl\x01ub/Kl\x01ub.stt" << none << true;
        // Not exact: the message only has to contain the path of the damaged state file.
        QTest::newRow("damaged file")
            << "Zepsuty" << QString() << QStringLiteral("Zepsuty/Zepsuty.stt") << false;
        QTest::newRow("character outside the code page")
            << QStringLiteral("Klub\u2603") << QString()
            << unsupportedCharacterMessage(QStringLiteral("\u2603")) << true;
    }

    // Every refused name must show exactly one error and leave the load panel open over the
    // disabled menu, with no tournament set.
    void refusedNamesOpenNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, planted);
        QFETCH(QString, message);
        QFETCH(bool, exact);
        DataFolder folder;
        folder.withRegister();
        // A valid "Klub" and a damaged "Zepsuty" sit in the data folder, so refusals of names
        // close to them are not explained by missing files.
        folder.withTournament("club_v15.stt", "Klub");
        folder.withTournament("damaged_v15.stt", "Zepsuty");
        const std::string name = typed.toStdString();
        // Plants a real state file where the typed name, joined naively, would point, and checks
        // that it is there, so a refusal proves the name was rejected rather than merely not
        // found.
        if (!planted.isEmpty()) {
            const fs::path plantedFile = folder.root() / planted.toStdString();
            copyData("club_v15.stt", plantedFile);
            fs::create_directories(folder.root() / "Klub");  // lets "../Klub/../Klub.stt" resolve
            // Joined by hand: the program builds no path from a refused name.
            QVERIFY2(fs::is_regular_file(folder.work() / name / (name + ".stt")),
                     "the name must lead to a real file");
        }
        Program program(folder.work());
        program.openFromMenu();
        // `setText` puts the row's text into the edit as it is, including the control character
        // and the empty name.
        program.load()->nameEdit()->setText(typed);
        QTest::mouseClick(program.load()->okButton(), Qt::LeftButton);

        // Exactly one message: a refusal must not be followed by a second box.
        QCOMPARE(program.messages.shown().size(), size_t{1});
        QCOMPARE(program.messages.shown()[0].caption, QStringLiteral("Błąd"));
        const QString shown = program.messages.shown()[0].text;
        QVERIFY2(exact ? shown == message : shown.contains(message), qPrintable(shown));
        QVERIFY(program.state.current_tournament == nullptr);
        QVERIFY(program.load()->isVisible());
        QVERIFY(!program.panel("MainPanel")->isEnabled());
        QVERIFY(!program.action()->isVisible());
    }

    // Plays two rounds on a separate state, then starts the program afresh and continues the
    // tournament, which must show the same round label and standings as the last acceptance did.
    void continuesAfterTwoRoundsAsTheyWereLeft() {
        DataFolder folder;
        folder.withRegister();
        Played played;
        playTwoRounds(folder.work(), "Klubowy", played);
        if (QTest::currentTestFailed())
            return;

        Program program(folder.work());  // the program started afresh
        // Done before the load so the enabled buttons checked below are set by the load alone.
        makeEveryButtonLive(program.action());
        program.continueTournament(QStringLiteral("Klubowy"));

        QVERIFY(program.messages.shown().empty());
        ActionPanel* action = program.action();
        QVERIFY(action->isVisible());
        QVERIFY(!program.load()->isVisible());
        QVERIFY(!program.panel("MainPanel")->isVisible());
        // The main panel is hidden yet enabled again, so it can be used when the action panel
        // returns to the menu.
        QVERIFY(program.panel("MainPanel")->isEnabled());
        QCOMPARE(action->nameLabel()->text(), QStringLiteral("Klubowy"));
        // The tournament was started under a clock on the test day, so that date is shown.
        QCOMPARE(action->dateLabel()->text(), QStringLiteral("2026-12-15"));
        QCOMPARE(action->roundLabel()->text(), QStringLiteral("Po 2 rundzie"));
        QCOMPARE(action->roundLabel()->text(), played.roundLabel);
        // One line for each of the five players.
        QCOMPARE(played.standings.size(), 5);
        QCOMPARE(listLines(action->classificationList()), played.standings);
        // Between rounds no pairs are listed.
        QCOMPARE(action->pairList()->count(), 0);
        QCOMPARE(enabledButtons(action), betweenRounds(true));

        const tournament_& tournament = *program.state.current_tournament;
        QVERIFY(!program.state.round_open);
        QCOMPARE(tournament.rounds_played, 2);
        // Each round holds five slots, and the last one keeps `kNoScore` for the player who sat
        // out.
        for (const auto& round : tournament.rounds) {
            QCOMPARE(round->length(), 5);
            QCOMPARE(round->scores.back(), kNoScore);  // the bye's slot
        }
        // After the load each participant points at an entry of the register that was read, not at
        // a separate copy.
        for (const auto& participant : tournament.participants)
            QVERIFY(inRegister(program.state.register_list, participant->player));
    }

    // A round kept across a crash is offered under "Potwierdź": Yes opens it
    // on the action panel as it was, No removes its file.
    void continuesAKeptRoundWhenConfirmed_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Tak") << true;
        QTest::newRow("Nie") << false;
    }

    // Queues the answer to the "Potwierdź" question before the load, which asks it while the file
    // is being read.
    void continuesAKeptRoundWhenConfirmed() {
        QFETCH(bool, yes);
        DataFolder folder;
        folder.withRegister();
        Played played;
        playTwoRounds(folder.work(), "Klubowy", played);
        if (QTest::currentTestFailed())
            return;
        const fs::path kept = open_round_file_path(folder.work(), "Klubowy");
        // The kept round is written by hand: round 3, five players in the order 2 1 4 3 5, and
        // scores only for the first table, with "-" in the other slots.
        std::ofstream(kept) << "Runda 3\n5\n2 1 4 3 5\n300 200 - - -\nKoniec\n";

        Program program(folder.work());
        // The queued answer replies to the one question the load asks about the kept round.
        program.messages.answerNext(yes);
        program.continueTournament(QStringLiteral("Klubowy"));

        QCOMPARE(program.messages.shown().size(), size_t{1});
        QCOMPARE(program.messages.shown()[0].caption, QStringLiteral("Potwierdź"));
        ActionPanel* action = program.action();
        QVERIFY(action->isVisible());
        QCOMPARE(program.state.round_open, yes);
        // With No, the kept file is deleted and the panel shows the state after round 2 with no
        // pairs.
        if (!yes) {
            QVERIFY(!fs::exists(kept));
            QCOMPARE(action->roundLabel()->text(), QStringLiteral("Po 2 rundzie"));
            QCOMPARE(action->pairList()->count(), 0);
            return;
        }
        // With Yes, the kept file stays on disk while the round is open again.
        QVERIFY(fs::exists(kept));
        QCOMPARE(program.state.pair_array, (std::vector<int>{2, 1, 4, 3, 5}));
        QCOMPARE(action->roundLabel()->text(), QStringLiteral("Runda 3"));
        // The expected pair and standings lines are computed from the loaded state by the same
        // view the score screens use, and the panel must show exactly these.
        const ScoreEntryResult view = open_round_view(program.state);
        QCOMPARE(listLines(action->pairList()), toQtLines(view.pair_lines));
        QCOMPARE(listLines(action->classificationList()), toQtLines(view.live_standings));
        // Table 2 is still to be entered, so the round cannot be accepted yet.
        QVERIFY(action->scoreButton()->isEnabled());
        QVERIFY(!action->roundOkButton()->isEnabled());
        QVERIFY(!action->newRoundButton()->isEnabled());
    }

    // `answeredDate` is the date given to the date question, invalid when no question is expected;
    // `active` is what `count()` must return, which is 3 in the club rows, whose standings list
    // four names with one withdrawn.
    void continuesHandWrittenFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("answeredDate");  // invalid: no date question expected
        QTest::addColumn<QString>("shownDate");
        QTest::addColumn<QString>("roundText");
        QTest::addColumn<QStringList>("standings");
        QTest::addColumn<int>("active");
        QTest::addColumn<bool>("roundPlayed");
        // The version 14 file carries no date, so the load asks for one, and the date given is the
        // one shown.
        QTest::newRow("version 14 asks for the date")
            << "old_v14.stt"
            << "Stary" << QDate(2025, 3, 8) << "2025-03-08"
            << "Po 1 rundzie" << clubStandings(QStringLiteral("Marek Mazur")) << 3 << true;
        QTest::newRow("version 15 carries its date")
            << "club_v15.stt"
            << "Klub" << QDate() << "2026-11-21"
            << "Po 1 rundzie" << clubStandings(QStringLiteral("Marek Mazur")) << 3 << true;
        QTest::newRow("no round played yet")
            << "no_rounds_v15.stt"
            << "Start" << QDate() << "2026-12-01"
            << "Po 0 rundzie"
            << QStringList{QStringLiteral(" 1.Ewa Lis                       0  0.0"),
                           QStringLiteral(" 2.Zofia Żak                     0  0.0")}
            << 2 << false;
    }

    // Reads one hand-written file per row and checks the date question, the labels, the standings
    // and the enabled buttons against that row.
    void continuesHandWrittenFiles() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QDate, answeredDate);
        QFETCH(QString, shownDate);
        QFETCH(QString, roundText);
        QFETCH(QStringList, standings);
        QFETCH(int, active);
        QFETCH(bool, roundPlayed);
        DataFolder folder;
        folder.withRegister();
        folder.withTournament(file.toStdString().c_str(), name.toStdString());
        Program program(folder.work());
        TDateAskForm* dateForm = program.form->dateAskForm();
        // The action queued with `then` runs while the date form is open, so it can read what the
        // form proposes and answer it.
        DialogScript dates(dateForm);
        QString proposed;
        QString named;
        dates.then([&] {
            // The proposed date and the name are read before the answer is set, because `setDate`
            // overwrites the proposal.
            proposed = dateForm->dateEdit()->date().toString(Qt::ISODate);
            named = dateForm->nameLabel()->text();
            dateForm->dateEdit()->setDate(answeredDate);
            QTest::mouseClick(dateForm->okButton(), Qt::LeftButton);
        });
        makeEveryButtonLive(program.action());
        program.continueTournament(name);

        QVERIFY(program.messages.shown().empty());
        // The date question must come up exactly once for a file without a date and never for one
        // that carries its own.
        QCOMPARE(dates.timesShown(), answeredDate.isValid() ? 1 : 0);
        QCOMPARE(dates.leftOpen(), 0);
        if (answeredDate.isValid()) {
            // The proposal is the day the clock reads.
            QCOMPARE(proposed, QStringLiteral("2026-12-15"));  // today
            QCOMPARE(named, name);
        }
        ActionPanel* action = program.action();
        QVERIFY(action->isVisible());
        QCOMPARE(action->nameLabel()->text(), name);
        QCOMPARE(action->dateLabel()->text(), shownDate);
        QCOMPARE(action->roundLabel()->text(), roundText);
        QCOMPARE(listLines(action->classificationList()), standings);
        QCOMPARE(enabledButtons(action), betweenRounds(roundPlayed));
        // A withdrawn player is not counted, so the club file gives 3.
        QCOMPARE(program.state.current_tournament->count(), active);
    }

    // Return in the name edit must load like the "Wczytaj" button.
    void enterInTheNameLoads() {
        DataFolder folder;
        folder.withRegister();
        folder.withTournament("club_v15.stt", "Klub");
        Program program(folder.work());
        program.openFromMenu();
        QTest::keyClicks(program.load()->nameEdit(), QStringLiteral("Klub"));
        QTest::keyClick(program.load()->nameEdit(), Qt::Key_Return);
        QVERIFY(program.action()->isVisible());
        QCOMPARE(program.action()->nameLabel()->text(), QStringLiteral("Klub"));
    }

    // The saved tournaments are offered newest first; a double click or Enter
    // on one puts its name in NameE and loads it.
    void savedTournamentsAreOfferedAndLoadByDoubleClickOrEnter() {
        // Lists the saved tournaments newest first, then loads one with a double click and one
        // with Enter, and checks that Enter with nothing selected does nothing.
        DataFolder folder;
        folder.withRegister();
        folder.withTournament("club_v15.stt", "Klub");
        folder.withTournament("no_rounds_v15.stt", pl("Źródło_Świąt"));
        folder.withTournament("old_v14.stt", "Stary");
        // A folder without a state file must not be listed.
        fs::create_directory(folder.work() / "Pusty");  // no state file: not a tournament
        Program program(folder.work());
        program.form->activateWindow();
        // The window must be active for `focusWidget` to report where focus went when the panel
        // opened.
        QVERIFY(QTest::qWaitForWindowActive(program.form.get()));
        program.openFromMenu();
        QListWidget* saved = program.load()->savedList();
        QCOMPARE(saved->objectName(), QStringLiteral("SavedTourList"));
        // Sorted by the saved date, newest first; the version 14 file has no date, so its date
        // column is blank and it comes last.
        QCOMPARE(listLines(saved), (QStringList{QStringLiteral("2026-12-01  Źródło_Świąt"),
                                                QStringLiteral("2026-11-21  Klub"),
                                                QStringLiteral("            Stary")}));
        QCOMPARE(QApplication::focusWidget(), program.load()->nameEdit());

        // The row is scrolled into view before clicking, so its rectangle lies inside the
        // viewport; the single click before the double click follows the event order of a real
        // double click.
        saved->scrollToItem(saved->item(1));
        const QPoint at = saved->visualItemRect(saved->item(1)).center();
        QTest::mouseClick(saved->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(saved->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(program.messages.shown().empty());
        QVERIFY(program.action()->isVisible());
        // The chosen name is written into NameE before the load.
        QCOMPARE(program.load()->nameEdit()->text(), QStringLiteral("Klub"));
        QCOMPARE(program.action()->nameLabel()->text(), QStringLiteral("Klub"));

        // Again from the menu, this time with the keyboard.
        program.form->showOnly(QStringLiteral("MainPanel"));
        program.openFromMenu();
        saved->setFocus();
        // Row 0 is the newest tournament, the one with Polish letters in its name.
        saved->setCurrentRow(0);
        QTest::keyClick(saved, Qt::Key_Return);
        QVERIFY(program.messages.shown().empty());
        QVERIFY(program.action()->isVisible());
        QCOMPARE(program.action()->nameLabel()->text(), QStringLiteral("Źródło_Świąt"));
        QCOMPARE(program.state.current_tournament->name, pl("Źródło_Świąt"));

        // Enter with no line selected loads nothing and says nothing.
        program.form->showOnly(QStringLiteral("MainPanel"));
        program.openFromMenu();
        // With no line selected, Enter on the list must not load and must show no message.
        saved->clearSelection();
        QTest::keyClick(saved, Qt::Key_Return);
        QVERIFY(program.load()->isVisible());
        QVERIFY(program.messages.shown().empty());
    }

    // The start turns blanks into "_": typed with blanks, the name still finds
    // the tournament, which keeps the name it is saved under.
    void typedNameWithBlanksFindsTheSavedTournament() {
        // The file is saved as "Klub_Seniora" while the name typed has a blank in its place.
        DataFolder folder;
        folder.withRegister();
        folder.withTournament("club_v15.stt", "Klub_Seniora");
        Program program(folder.work());
        program.continueTournament(QStringLiteral("Klub Seniora"));
        QVERIFY(program.messages.shown().empty());
        QVERIFY(program.action()->isVisible());
        QCOMPARE(program.action()->nameLabel()->text(), QStringLiteral("Klub_Seniora"));
        QCOMPARE(program.state.current_tournament->name, std::string("Klub_Seniora"));
    }

    // The register lacks one tournament player; the load asks about him and links him to an entry
    // chosen from the register, leaving both register files untouched.
    void missingPlayerPointedToAnotherEntry() {
        DataFolder folder;
        folder.withRegister("missing_one_Zawodnicy.stt");
        folder.withTournament("club_v15.stt", "Klub");
        // Kept so that the byte comparison at the end shows the register file was not rewritten.
        const std::string registerBefore = bytesOf(folder.work() / kPlayersFile);
        Program program(folder.work());
        TAskPlayerForm* dialog = program.form->askPlayerForm();
        DialogScript script(dialog);
        QString question;
        QStringList offered;
        // Records the question and the offered names, then picks "Mazurek Marek" from the list and
        // accepts.
        script.then([&] {
            question = dialog->messageLabel()->text();
            for (int i = 0; i < dialog->playersBox()->count(); ++i)
                offered << dialog->playersBox()->itemText(i);
            dialog->playersBox()->setCurrentIndex(
                dialog->playersBox()->findText(QStringLiteral("Mazurek Marek")));
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        });
        program.continueTournament(QStringLiteral("Klub"));

        QCOMPARE(script.timesShown(), 1);
        QCOMPARE(script.leftOpen(), 0);
        QCOMPARE(question,
                 QStringLiteral("Turniej Klub - brak zawodnika w bazie danych: Marek Mazur"));
        // The register in name order, not in file order.
        QCOMPARE(offered, (QStringList{"Kowalski Jan", "Lis Ewa", "Mazurek Marek", "Nowak Anna",
                                       "Zieliński Łukasz", "Żak Zofia"}));
        QVERIFY(program.messages.shown().empty());
        // The standings now show the chosen entry's name where the file had "Marek Mazur".
        QCOMPARE(listLines(program.action()->classificationList()),
                 clubStandings(QStringLiteral("Marek Mazurek")));
        const player_* linked =
            program.state.current_tournament->withdrawn.front().participant->player;
        QCOMPARE(toQt(linked->surname), QStringLiteral("Mazurek"));
        QVERIFY(inRegister(program.state.register_list, linked));
        QVERIFY(bytesOf(folder.work() / kPlayersFile) == registerBefore);
        // Linking to an existing entry writes no dates file.
        QVERIFY(!fs::exists(folder.work() / kDatesFile));
    }

    // The missing player is added to the register with a town; a first accept with no town is
    // refused and the dialog stays open.
    void missingPlayerAddedWithTown() {
        DataFolder folder;
        folder.withRegister("missing_one_Zawodnicy.stt");
        folder.withTournament("club_v15.stt", "Klub");
        Program program(folder.work());
        TAskPlayerForm* dialog = program.form->askPlayerForm();
        DialogScript script(dialog);
        bool stayedWithoutTown = false;
        script.then([&] {
            // The first accept has no town yet, so it must produce the error and keep the dialog
            // open for the second accept.
            dialog->addPlayerButton()->click();
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
            stayedWithoutTown = dialog->isVisible();
            QTest::keyClicks(dialog->cityEdit(), QStringLiteral("Nowe Miasto"));
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        });
        program.continueTournament(QStringLiteral("Klub"));

        QVERIFY(stayedWithoutTown);
        QCOMPARE(script.leftOpen(), 0);
        // The only message is the refusal of the empty town.
        QCOMPARE(program.messages.shown().size(), size_t{1});
        QCOMPARE(program.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(program.messages.shown()[0].text, QStringLiteral("Proszę podać miejscowość"));
        QVERIFY(program.action()->isVisible());
        QCOMPARE(listLines(program.action()->classificationList()),
                 clubStandings(QStringLiteral("Marek Mazur")));
        const player_* added =
            program.state.current_tournament->withdrawn.front().participant->player;
        // The blank typed in the town is stored as "_".
        QCOMPARE(added->town, std::string("Nowe_Miasto"));
        QVERIFY(inRegister(program.state.register_list, added));
        // Both register files know the new player.
        QVERIFY(bytesOf(folder.work() / kPlayersFile).find("Marek Mazur Nowe_Miasto 100.00 0\n") !=
                std::string::npos);
        QVERIFY(bytesOf(folder.work() / kDatesFile).find("Marek Mazur Nowe_Miasto") !=
                std::string::npos);
    }

    // Two players are missing; declining the first stops the load before the second is asked
    // about, and a second try asks the same question again.
    void missingPlayerDeclinedLoadsNothing() {
        DataFolder folder;
        folder.withRegister("missing_two_Zawodnicy.stt");  // lacks Jan Kowalski and Marek Mazur
        folder.withTournament("club_v15.stt", "Klub");
        const std::string registerBefore = bytesOf(folder.work() / kPlayersFile);
        Program program(folder.work());
        TAskPlayerForm* dialog = program.form->askPlayerForm();
        DialogScript script(dialog);
        QStringList questions;
        // Two actions are queued because the second OK press further down shows the dialog once
        // more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            script.then([&] {
                questions << dialog->messageLabel()->text();
                dialog->noTourButton()->click();
                QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
            });
        }
        program.continueTournament(QStringLiteral("Klub"));

        // Only the first missing player is asked about; nothing is said afterwards.
        QCOMPARE(questions, QStringList{QStringLiteral(
                                "Turniej Klub - brak zawodnika w bazie danych: Jan Kowalski")});
        QVERIFY(program.messages.shown().empty());
        QVERIFY(program.state.current_tournament == nullptr);
        // The register read for the refused load is emptied again.
        QVERIFY(program.state.register_list.players.empty());
        QVERIFY(program.load()->isVisible());
        QVERIFY(!program.panel("MainPanel")->isEnabled());
        QVERIFY(!program.action()->isVisible());
        QVERIFY(bytesOf(folder.work() / kPlayersFile) == registerBefore);

        // The file still names the same players: a second try asks again.
        QTest::mouseClick(program.load()->okButton(), Qt::LeftButton);
        QCOMPARE(questions.size(), 2);
        QCOMPARE(script.leftOpen(), 0);
        // Cancel returns to the usable menu.
        QTest::mouseClick(program.load()->cancelButton(), Qt::LeftButton);
        QVERIFY(program.panel("MainPanel")->isEnabled());
        QVERIFY(!program.load()->isVisible());
    }

    // The register file has a fault, but the players of this tournament lie before it, so the load
    // goes ahead and the fault is reported in a single error message.
    void damagedRegisterIsReportedAfterTheLoad() {
        DataFolder folder;
        folder.withRegister("faulty_Zawodnicy.stt");  // Ewa and Zofia come before the fault
        folder.withTournament("no_rounds_v15.stt", "Start");
        Program program(folder.work());
        program.continueTournament(QStringLiteral("Start"));

        QVERIFY(program.action()->isVisible());
        // Both players were found among the entries read before the fault.
        QCOMPARE(program.state.current_tournament->count(), 2);
        QCOMPARE(program.messages.shown().size(), size_t{1});
        QCOMPARE(program.messages.shown()[0].caption, QStringLiteral("Błąd"));
        const QString text = program.messages.shown()[0].text;
        QVERIFY2(text.contains(QStringLiteral("Zawodnicy.stt")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Wczytano tylko zawodników")), qPrintable(text));
    }

    // The missing player lies behind the register's fault; an attempt to add him must be refused,
    // and the load must leave nothing loaded and both register files as they were.
    void playerCannotBeAddedToADamagedRegister() {
        DataFolder folder;
        folder.withRegister("faulty_Zawodnicy.stt");  // Anna Nowak lies behind the fault
        folder.withTournament("club_v15.stt", "Klub");
        const std::string registerBefore = bytesOf(folder.work() / kPlayersFile);
        Program program(folder.work());
        TAskPlayerForm* dialog = program.form->askPlayerForm();
        DialogScript script(dialog);
        script.then([&] {
            dialog->addPlayerButton()->click();
            QTest::keyClicks(dialog->cityEdit(), QStringLiteral("Opole"));
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        });
        program.continueTournament(QStringLiteral("Klub"));

        QCOMPARE(script.timesShown(), 1);
        QCOMPARE(script.leftOpen(), 0);
        // One error message, for the refused addition.
        QCOMPARE(program.messages.shown().size(), size_t{1});
        QCOMPARE(program.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(program.state.current_tournament == nullptr);
        QVERIFY(program.state.register_list.players.empty());
        QVERIFY(program.load()->isVisible());
        QVERIFY(!program.action()->isVisible());
        QVERIFY(bytesOf(folder.work() / kPlayersFile) == registerBefore);
        QVERIFY(!fs::exists(folder.work() / kDatesFile));
    }

    // In archive mode a load fills the archive list, keeps the register already read, and signals
    // the archive screen only after a load succeeds.
    void archiveModeKeepsTheRegisterAndFillsTheArchiveList() {
        DataFolder folder;
        folder.withRegister("missing_one_Zawodnicy.stt");
        folder.withTournament("club_v15.stt", "Klub");
        folder.withTournament("no_rounds_v15.stt", "Start");
        Program program(folder.work());
        // What the archive screen does before offering "Wczytaj Turniej".
        load_register(folder.work(), program.state.settings, program.clock,
                      program.state.register_list);
        const std::set<const player_*> entries = entriesOf(program.state.register_list);
        QWidget* database = program.panel("DatabasePanel");
        database->show();
        TAskPlayerForm* dialog = program.form->askPlayerForm();
        DialogScript script(dialog);
        script.then([&] {
            dialog->noTourButton()->click();
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        });
        // Counts `loadedIntoArchive` signals, which must come only from a successful load.
        QSignalSpy loaded(program.load(), &LoadPanel::loadedIntoArchive);

        // Opens the load panel for the archive rather than from the menu, setting the archive flag
        // and disabling the database panel.
        program.load()->openForArchive();
        QVERIFY(program.state.load_into_archive);
        QVERIFY(!database->isEnabled());
        QVERIFY(program.load()->isVisible());

        // A declined player keeps the register the archive refers to.
        QTest::keyClicks(program.load()->nameEdit(), QStringLiteral("Klub"));
        QTest::mouseClick(program.load()->okButton(), Qt::LeftButton);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(program.state.archive_list.empty());
        QVERIFY(entriesOf(program.state.register_list) == entries);
        QVERIFY(program.load()->isVisible());

        // "Start" needs no question, so this load succeeds in archive mode.
        program.load()->nameEdit()->setText(QStringLiteral("Start"));
        QTest::mouseClick(program.load()->okButton(), Qt::LeftButton);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(program.state.archive_list.size(), size_t{1});
        QCOMPARE(program.state.archive_list.front()->name, std::string("Start"));
        // An archive load fills only the archive list and leaves no current tournament.
        QVERIFY(program.state.current_tournament == nullptr);
        QVERIFY(entriesOf(program.state.register_list) == entries);  // not loaded again
        QVERIFY(!program.load()->isVisible());
        QVERIFY(database->isEnabled());
        QVERIFY(!program.action()->isVisible());
        QCOMPARE(script.leftOpen(), 0);
        QVERIFY(program.messages.shown().empty());
    }

    // Played on the window: a new tournament of the whole register with a
    // rank override, round 1 paired and every table scored, the window closed
    // with "Tak". The next start continues it with the round as it was.
    void roundOneClosedOnTheWindowIsContinued() {
        // The first program plays round 1 on the window and is destroyed at the end of the block,
        // so the second program starts only from the files on disk.
        DataFolder folder;
        folder.withRegister();
        std::vector<int> pairs;
        std::vector<int> scores;
        std::vector<float> overrides;
        {
            Program first(folder.work());
            makeEveryButtonLive(first.action());
            QTest::mouseClick(first.form->mainMenu()->tournamentButton(), Qt::LeftButton);
            auto* all = first.form->findChild<QListWidget*>(QStringLiteral("AllPlayerList"));
            // Return on each row moves that player into the tournament list.
            for (int row = 0; row < all->count(); ++row) {
                all->setCurrentRow(row);
                QTest::keyClick(all, Qt::Key_Return);
            }
            // The player in row 3 of the tournament list gets a rank override of 130, which must
            // survive the restart.
            first.form->findChild<QListWidget*>(QStringLiteral("TourPlayerList"))->setCurrentRow(3);
            first.form->findChild<QPushButton*>(QStringLiteral("RankChange"))->click();
            first.form->findChild<QLineEdit*>(QStringLiteral("RankChangeEdit"))
                ->setText(QStringLiteral("130"));
            first.form->findChild<QPushButton*>(QStringLiteral("RankOKButton"))->click();
            first.form->findChild<QLineEdit*>(QStringLiteral("TourName"))
                ->setText(QStringLiteral("Zamknięta"));
            QTest::mouseClick(first.form->findChild<QPushButton*>(QStringLiteral("TourOK")),
                              Qt::LeftButton);
            QVERIFY(first.action()->isVisible());
            QVERIFY(first.messages.shown().empty());

            QTest::mouseClick(first.action()->newRoundButton(), Qt::LeftButton);
            auto* newRound = qobject_cast<PanelNewRound*>(first.panel("PanelNewRound"));
            QTest::mouseClick(newRound->danishButton(), Qt::LeftButton);
            auto* score = qobject_cast<ScorePanel*>(first.panel("ScorePanel"));
            QListWidget* pairList = first.action()->pairList();
            // The round is paired at three tables.
            QCOMPARE(pairList->count(), 3);
            for (int table = 0; table < 3; ++table) {
                pairList->setCurrentRow(table);
                QTest::keyClick(pairList, Qt::Key_Return);
                // The first player's scores are 300, 301 and 302, one per table, each against 250.
                QTest::keyClicks(score->score1Edit(), QString::number(300 + table));
                QTest::keyClick(score->score1Edit(), Qt::Key_Return);
                QTest::keyClicks(score->score2Edit(), QStringLiteral("250"));
                QTest::keyClick(score->score2Edit(), Qt::Key_Return);
            }
            QVERIFY(first.action()->roundOkButton()->isEnabled());
            pairs = first.state.pair_array;
            scores = first.state.score_array;
            for (const auto& p : first.state.current_tournament->participants)
                overrides.push_back(p->rank_override);

            // Answers Yes to the question shown on close about the unaccepted round, letting the
            // window close.
            first.messages.answerNext(true);
            QVERIFY(first.form->close());
            // All three tables were scored, yet the round was not accepted, and the closing
            // message says so.
            QVERIFY(first.messages.shown().back().text.contains(
                QStringLiteral("Runda 1 nie została zaakceptowana (wyniki 3 z 3 stołów)")));
        }

        Program second(folder.work());
        makeEveryButtonLive(second.action());
        // Answers Yes to the "Potwierdź" question, continuing the kept round.
        second.messages.answerNext(true);
        second.openFromMenu();
        second.load()->nameEdit()->setText(QStringLiteral("Zamknięta"));
        QTest::mouseClick(second.load()->okButton(), Qt::LeftButton);
        QCOMPARE(second.messages.shown().size(), size_t{1});
        QCOMPARE(second.messages.shown()[0].caption, QStringLiteral("Potwierdź"));
        QVERIFY(second.action()->isVisible());
        QVERIFY(second.state.round_open);
        // Pairs, scores and rank overrides must come back exactly as they were when the window
        // closed.
        QCOMPARE(second.state.pair_array, pairs);
        QCOMPARE(second.state.score_array, scores);
        std::vector<float> continued;
        for (const auto& p : second.state.current_tournament->participants)
            continued.push_back(p->rank_override);
        QCOMPARE(continued, overrides);
        // Only one participant carries the 130 override.
        QCOMPARE(std::count(continued.begin(), continued.end(), 130.0f), 1);
        QCOMPARE(second.action()->roundLabel()->text(), QStringLiteral("Runda 1"));
        // All tables are scored, so the round can be accepted at once.
        QVERIFY(second.action()->roundOkButton()->isEnabled());
    }
};

// Runs every private slot in the order declared, each `_data` slot supplying the rows of its test;
// the moc file is included because the `Q_OBJECT` class is declared in this source file.
QTEST_MAIN(LoadScreenTest)
#include "test_load_screen.moc"
