// The tournament archive screen: baza.stt listed in date order, deleting and
// re-dating in memory, "Anuluj" dropping every change, the missing-player
// dialog while the archive is read, loading tournaments from their folders,
// correcting an archived tournament on the action panel, and the ranking
// rebuild running in the background while the window waits.
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/dates.h"
#include "core/user_prompt.h"
#include "dialog_script.h"
#include "form_fixture.h"
#include "register/kept_register.h"
#include "register/register_files.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/database_screen.h"
#include "ui/dialogs.h"
#include "ui/load_screen.h"
#include "ui/main_menu.h"
#include "ui/new_round_screen.h"
#include "ui/repair_panel.h"
#include "ui/score_screen.h"
#include "ui/tournament_form.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;
namespace fs = std::filesystem;

namespace {

// Reads a whole file as raw bytes, giving an empty string when the file cannot be opened. The
// tests compare these bytes before and after an action to show that a file was left untouched.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Never asked: the fixtures hold every date and every player.
class NoQuestions final : public UserPrompt {
  public:
    // An empty answer, never consulted: every player of the fixture files is present in the
    // register.
    MissingPlayerAnswer ask_missing_player(const std::string&,
                                           const std::vector<std::string>&) override {
        return {};
    }
    // Keeps the date that the file proposes.
    double ask_date(double initial, const std::string&) override { return initial; }
    // Turns down every confirmation.
    bool confirm(const std::string&) override { return false; }
    void report(const std::string&) override {}
};

// The form fixture plus the load data. The config file and the player register are in place before
// any test writes its archive or tournaments.
struct ArchiveScreen : FormFixture {
    ArchiveScreen() {
        copyData(QStringLiteral("load/Config.stt"));
        // The register is copied under the program's register file name, kPlayersFile.
        fs::copy_file(source("load/Zawodnicy.stt"), dataDir() / kPlayersFile);
    }
    static fs::path source(const char* name) {
        return fs::path(qEnvironmentVariable("SELVANO_TEST_DATA").toStdString()) / name;
    }
    // The club tournament saved in its folder under `name` on `date`.
    void savedTournament(const std::string& name, double date) {
        // state_file_path places the file in a folder named for the tournament. That folder is
        // created first, because copy_file does not make directories.
        const fs::path path = state_file_path(dataDir(), name);
        fs::create_directories(path.parent_path());
        fs::copy_file(source("load/club_v15.stt"), path);
        // A local state and register are used for the read, so the fixture's own state stays as
        // the screens will find it.
        AppState reading;
        NoQuestions prompt;
        load_register(dataDir(), reading.settings, clock, reading.register_list);
        ReadContext context{reading.register_list, dataDir(), prompt, clock};
        LoadResult loaded = load_tournament(dataDir(), name, context);
        // QVERIFY returns only from this helper. The calling test carries on and fails on the
        // checks that follow.
        QVERIFY(loaded.status == LoadStatus::loaded);
        // The club fixture is loaded through the normal loader, given the requested date, and
        // written back with save_tournament.
        loaded.tournament->date = date;
        save_tournament(dataDir(), *loaded.tournament);
    }
    // baza.stt with the club tournament under each name and date, in this order.
    void archive(const std::vector<std::pair<std::string, double>>& entries) {
        AppState reading;
        NoQuestions prompt;
        load_register(dataDir(), reading.settings, clock, reading.register_list);
        // The club file is read once, then appended to baza.stt once for each entry, so the
        // archive holds copies of the same tournament in the given order.
        ReadContext context{reading.register_list, dataDir(), prompt, clock};
        fs::copy_file(source("load/club_v15.stt"), dataDir() / "club.stt");
        auto in = StateStream::open(dataDir() / "club.stt", "club.stt");
        StateRead read = read_state_file(*in, "club", context);
        QVERIFY(read.result == ReadResult::read);
        for (const auto& [name, date] : entries) {
            read.tournament->name = name;
            read.tournament->date = date;
            append_to_archive(dataDir(), *read.tournament);
        }
        // The temporary club.stt is removed, so it cannot be mistaken for a tournament folder or a
        // data file.
        fs::remove(dataDir() / "club.stt");
    }

    DatabasePanel* screen() const {
        return qobject_cast<DatabasePanel*>(form->panel(QStringLiteral("DatabasePanel")));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(QLatin1String(name)); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Enters the archive screen as a user does, through the main menu button, which is the step
    // that reads baza.stt.
    void open() const { QTest::mouseClick(form->mainMenu()->databaseButton(), Qt::LeftButton); }
    QStringList lines() const { return listLines(screen()->tourList()); }
    void select(int line) const { screen()->tourList()->setCurrentRow(line); }
    ActionPanel* action() const {
        return qobject_cast<ActionPanel*>(form->panel(QStringLiteral("ActionPanel")));
    }
    // "Aktualizuj Rankingi" answered Yes, and the wait until the main menu is back.
    void rebuild() {
        // The advice box shown first answers without using the script. This single Yes therefore
        // goes to the Koniec question.
        messages.answerNext(true);
        // The spy is created before the click, because the work may finish while the click is
        // still being handled. In that case the count is already 1; otherwise the wait lasts up to
        // 60 seconds.
        QSignalSpy finished(screen(), &DatabasePanel::rebuildFinished);
        click("DatabaseSaveButton");
        QVERIFY(finished.count() == 1 || finished.wait(60000));
    }
};

// The club tournament's scores of round 1 as its state file writes them.
bool hasRound1Scores(const std::string& stateText, const char* scores) {
    // The state file writes round 1's scores as one line ending in a space. The four numbers are
    // therefore searched for between a newline and " \n".
    return stateText.find(std::string("\n") + scores + " \n") != std::string::npos;
}

// Date values for days of May 2026.
double may(int day) {
    return date_from_ymd(2026, 5, day);
}

}  // namespace

class DatabaseScreenTest final : public QObject {
    Q_OBJECT
  private slots:
    void opensWithTheArchiveInDateOrder() {
        ArchiveScreen s;
        // The entries are written in the order Y, A, X, B, with A and B both on 3 May.
        s.archive({{"Y", may(1)}, {"A", may(3)}, {"X", may(9)}, {"B", may(3)}});
        QVERIFY(s.form->mainMenu()->databaseButton()->isEnabled());
        s.open();
        QVERIFY(s.screen()->isVisible());
        QVERIFY(!s.form->mainMenu()->isVisible());
        QVERIFY(!s.screen()->waitPanel()->isVisible());
        // The two tournaments of 3 May are listed B before A. That is the reverse of their order
        // in the file, so equal dates are neither kept in file order nor sorted by name.
        QCOMPARE(s.lines(), QStringList({
                                QStringLiteral("  1. Y                         2026-05-01"),
                                QStringLiteral("  2. B                         2026-05-03"),
                                QStringLiteral("  3. A                         2026-05-03"),
                                QStringLiteral("  4. X                         2026-05-09"),
                            }));
        QCOMPARE(enabledButtons(s.screen()),
                 QStringList({"DatabaseAddButton", "DatabaseCancelButton", "DatabaseDateChange",
                              "DatabaseDeleteButton", "DatabaseEditButton", "DatabaseSaveButton",
                              "btAutomaticDatabase"}));
        QCOMPARE(s.find<QPushButton>("DatabaseSaveButton")->text(),
                 QStringLiteral("Aktualizuj Rankingi"));
        // Opening a good archive shows no message box.
        QVERIFY(s.messages.shown().empty());
    }

    void missingArchiveIsAnEmptyList() {
        ArchiveScreen s;
        // With no baza.stt at all, the screen opens with an empty list and no error box.
        s.open();
        QVERIFY(s.screen()->isVisible());
        QVERIFY(s.lines().isEmpty());
        QVERIFY(s.messages.shown().empty());
    }

    void deleteAndCancelLeaveTheArchiveFileAlone() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"A", may(3)}});
        const std::string before = bytesOf(s.dataDir() / kArchiveFile);
        s.open();
        // Delete with no line selected is refused with an error box and removes nothing.
        s.click("DatabaseDeleteButton");
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(s.messages.shown()[0].text, QStringLiteral("Proszę wybrać turniej do usunięcia."));
        QCOMPARE(s.lines().size(), 2);

        s.select(0);
        s.click("DatabaseDeleteButton");
        QCOMPARE(s.lines(),
                 QStringList({QStringLiteral("  1. A                         2026-05-03")}));
        // The deletion is made only in state.archive_list; baza.stt itself is not touched here.
        QCOMPARE(s.state.archive_list.size(), size_t{1});

        // "No" stays on the screen with the change.
        s.messages.clear();
        // The Koniec question answered No: the screen stays open and the deletion is kept.
        s.messages.answerNext(false);
        s.click("DatabaseCancelButton");
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].caption, QStringLiteral("Koniec"));
        QCOMPARE(s.messages.shown()[0].text,
                 QStringLiteral("Na pewno wyjść bez zapisywania zmian?"));
        QVERIFY(s.screen()->isVisible());
        QCOMPARE(s.lines().size(), 1);

        // Yes leaves the screen. The archive list and the register read for it are dropped, and
        // baza.stt is byte for byte what it was before.
        s.messages.answerNext(true);
        s.click("DatabaseCancelButton");
        QVERIFY(!s.screen()->isVisible());
        QVERIFY(s.form->mainMenu()->isVisible());
        QVERIFY(s.state.archive_list.empty());
        QVERIFY(s.state.register_list.players.empty());
        QVERIFY(bytesOf(s.dataDir() / kArchiveFile) == before);

        // Opened again, the deleted tournament is back.
        s.open();
        // Opening the screen again reads the file anew, so the deleted tournament is back.
        QCOMPARE(s.lines().size(), 2);
    }

    void dateChangeMovesTheLine() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"A", may(3)}, {"X", may(9)}});
        s.open();
        s.click("DatabaseDateChange");
        // Date change with no selection is refused with its own error text.
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].text,
                 QStringLiteral("Proszę wybrać turniej do zmiany daty."));

        // The date dialog is modal. The script runs inside its event loop, notes what the dialog
        // was opened with, sets a new date and presses OK.
        TDateAskForm* dialog = s.form->dateAskForm();
        DialogScript script(dialog);
        QDate shown;
        QString name;
        script.then([&] {
            shown = dialog->dateEdit()->date();
            name = dialog->nameLabel()->text();
            // Moving Y to 20 May takes it from the first line to the last.
            dialog->dateEdit()->setDate(QDate(2026, 5, 20));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        s.select(0);
        s.click("DatabaseDateChange");
        // The dialog was shown once and closed by the scripted OK, not by the script's fallback.
        QCOMPARE(script.timesShown(), 1);
        QCOMPARE(script.leftOpen(), 0);
        QCOMPARE(shown, QDate(2026, 5, 1));
        QCOMPARE(name, QStringLiteral("Y"));
        QCOMPARE(s.lines(), QStringList({
                                QStringLiteral("  1. A                         2026-05-03"),
                                QStringLiteral("  2. X                         2026-05-09"),
                                QStringLiteral("  3. Y                         2026-05-20"),
                            }));
        QVERIFY(!fs::exists(s.dataDir() / "Y"));  // no state file written
        // Still only the earlier error box: the date change itself shows no message.
        QCOMPARE(s.messages.shown().size(), size_t{1});
    }

    void declinedPlayerDropsTheWholeArchive() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"A", may(3)}});
        // A register without one of the archive's players.
        fs::copy_file(ArchiveScreen::source("load/missing_one_Zawodnicy.stt"),
                      s.dataDir() / kPlayersFile, fs::copy_options::overwrite_existing);
        // The ask-player dialog appears while baza.stt is read on opening. The script clicks
        // noTourButton and then accept.
        TAskPlayerForm* dialog = s.form->askPlayerForm();
        DialogScript script(dialog);
        script.then([&] {
            dialog->noTourButton()->click();
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        });
        s.open();
        QCOMPARE(script.timesShown(), 1);
        QCOMPARE(script.leftOpen(), 0);
        QVERIFY(s.screen()->isVisible());
        // Giving up the one missing player leaves the whole archive unread, not just the
        // tournament that needed the player.
        QVERIFY(s.lines().isEmpty());
        QVERIFY(s.state.archive_list.empty());
        QVERIFY(s.messages.shown().empty());
    }

    void damagedArchiveIsReported() {
        ArchiveScreen s;
        // A file that begins like an archive entry and then breaks off. The error box names
        // baza.stt and the list stays empty.
        std::ofstream(s.dataDir() / kArchiveFile) << "Y 2026-05-01\nVERSION 15\n1 x\n";
        s.open();
        QVERIFY(s.screen()->isVisible());
        QVERIFY(s.lines().isEmpty());
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(s.messages.shown()[0].text.contains(QStringLiteral("baza.stt")));
    }

    // Until baza.stt has been read whole the list is not the archive: only
    // "Anuluj" stays live, and the screen says why. Opened again with the file
    // repaired, everything is live again.
    void aRefusedArchiveAllowsOnlyLeaving() {
        struct Case {
            const char* what;
            bool damaged;  // else a missing player is given up
            QString reason;
        };
        const Case cases[] = {
            {"damaged", true, QStringLiteral("baza.stt")},
            {"missing player given up", false, QStringLiteral("Pominięto brakującego zawodnika")},
        };
        for (const Case& c : cases) {
            ArchiveScreen s;
            s.archive({{"Y", may(1)}, {"A", may(3)}});
            const std::string good = bytesOf(s.dataDir() / kArchiveFile);
            const std::string players = bytesOf(s.dataDir() / kPlayersFile);
            std::unique_ptr<DialogScript> script;
            if (c.damaged) {
                // Twenty bytes are cut off the end of a good archive, which ends the file inside
                // its last entry.
                std::ofstream(s.dataDir() / kArchiveFile, std::ios::binary)
                    << good.substr(0, good.size() - 20);  // cut inside the last entry
            } else {
                // The register lacks one archive player, and the script gives that player up.
                fs::copy_file(ArchiveScreen::source("load/missing_one_Zawodnicy.stt"),
                              s.dataDir() / kPlayersFile, fs::copy_options::overwrite_existing);
                TAskPlayerForm* dialog = s.form->askPlayerForm();
                script = std::make_unique<DialogScript>(dialog);
                script->then([dialog] {
                    dialog->noTourButton()->click();
                    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
                });
            }
            // The archive's bytes as the screen will find them, damaged or not.
            const std::string archiveBefore = bytesOf(s.dataDir() / kArchiveFile);
            s.open();
            QVERIFY2(s.screen()->isVisible(), c.what);
            QVERIFY(s.lines().isEmpty());
            // While the list is not the whole archive, only DatabaseCancelButton is enabled.
            QCOMPARE(enabledButtons(s.screen()), QStringList({"DatabaseCancelButton"}));
            auto* notice = s.find<QLabel>("ArchiveNotWholeNotice");
            QVERIFY(notice->isVisible());
            QVERIFY2(notice->text().contains(c.reason), qPrintable(notice->text()));
            QVERIFY(notice->text().contains(QStringLiteral("nie można aktualizować rankingów")));
            // Where the list's first line is, once the layout has settled.
            const auto listTop = [&s] {
                // Processing pending events lets the layout settle before the list's position is
                // read in form coordinates.
                QCoreApplication::processEvents();
                return s.screen()->tourList()->mapTo(s.form.get(), QPoint()).y();
            };
            const int listTopWithNotice = listTop();
            // A click on the disabled rebuild does nothing.
            s.click("DatabaseSaveButton");
            // The click on the disabled rebuild button starts no rebuild, leaves baza.stt as it
            // was, and creates neither a kopia folder nor Ranking.txt.
            QVERIFY(!s.screen()->rebuilding());
            QCOMPARE(bytesOf(s.dataDir() / kArchiveFile), archiveBefore);
            QVERIFY(!fs::exists(s.dataDir() / "kopia"));
            QVERIFY(!fs::exists(s.dataDir() / "Ranking.txt"));

            // Both files are restored to their good bytes, and the test leaves with Yes and opens
            // the screen again.
            std::ofstream(s.dataDir() / kArchiveFile, std::ios::binary) << good;
            std::ofstream(s.dataDir() / kPlayersFile, std::ios::binary) << players;
            s.messages.answerNext(true);
            s.click("DatabaseCancelButton");
            s.open();
            QCOMPARE(s.lines().size(), 2);
            // This is the same notice label as before, now hidden, on the reopened screen.
            QVERIFY(!notice->isVisible());
            // The notice never moves the lines of the list.
            QCOMPARE(listTop(), listTopWithNotice);
            QCOMPARE(enabledButtons(s.screen()),
                     QStringList({"DatabaseAddButton", "DatabaseCancelButton", "DatabaseDateChange",
                                  "DatabaseDeleteButton", "DatabaseEditButton",
                                  "DatabaseSaveButton", "btAutomaticDatabase"}));
        }
    }

    void automaticLoadAddsEachFolderOnce() {
        ArchiveScreen s;
        s.archive({{"Klub", may(3)}});
        // Klub is both listed in the archive and saved in its own folder.
        s.savedTournament("Klub", may(3));  // listed already: skipped
        s.savedTournament("Zima", may(1));
        s.savedTournament("Lato", may(9));
        // A folder whose state file is damaged must be named in a message, while the folders
        // around it still load.
        fs::create_directories(s.dataDir() / "Zepsuty");
        std::ofstream(s.dataDir() / "Zepsuty" / "Zepsuty.stt") << "VERSION 15\n1 x\n";
        s.open();
        s.click("btAutomaticDatabase");
        // Zima and Lato are added in date order around Klub, and Klub appears only once. The wait
        // panel is gone by the time the click returns.
        QCOMPARE(s.lines(), QStringList({
                                QStringLiteral("  1. Zima                      2026-05-01"),
                                QStringLiteral("  2. Klub                      2026-05-03"),
                                QStringLiteral("  3. Lato                      2026-05-09"),
                            }));
        QVERIFY(!s.screen()->waitPanel()->isVisible());
        // The damaged one is named, not passed over in silence.
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QVERIFY(s.messages.shown()[0].text.contains(QStringLiteral("Zepsuty/Zepsuty.stt")));

        // A second automatic load adds nothing, because every good folder is already listed.
        s.click("btAutomaticDatabase");
        QCOMPARE(s.lines().size(), 3);
    }

    void loadScreenAddsOneTournament() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"X", may(9)}});
        s.savedTournament("Klub", may(3));
        s.open();
        s.click("DatabaseAddButton");
        auto* load = qobject_cast<LoadPanel*>(s.form->panel(QStringLiteral("LoadPanel")));
        QVERIFY(load->isVisible());
        // While the load panel is open the archive screen is disabled, and load_into_archive marks
        // the load as one into the archive.
        QVERIFY(!s.screen()->isEnabled());
        QVERIFY(s.state.load_into_archive);
        QTest::keyClicks(load->nameEdit(), QStringLiteral("Klub"));
        QTest::mouseClick(load->okButton(), Qt::LeftButton);
        QVERIFY(!load->isVisible());
        QVERIFY(s.screen()->isEnabled());
        // The loaded Klub of 3 May takes its place between Y and X.
        QCOMPARE(s.lines(), QStringList({
                                QStringLiteral("  1. Y                         2026-05-01"),
                                QStringLiteral("  2. Klub                      2026-05-03"),
                                QStringLiteral("  3. X                         2026-05-09"),
                            }));
        QVERIFY(s.messages.shown().empty());
    }

    void rebuildAskedTwiceThenWritesAndLeaves() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"A", may(3)}});
        const std::string archiveBefore = bytesOf(s.dataDir() / kArchiveFile);
        const std::string playersBefore = bytesOf(s.dataDir() / kPlayersFile);
        s.open();
        QVERIFY(s.button("DatabaseSaveButton")->isEnabled());

        // "Nie" changes nothing and stays.
        s.messages.answerNext(false);
        // The advice box does not use the script, so the scripted No answers the Koniec question.
        s.click("DatabaseSaveButton");
        QCOMPARE(s.messages.shown().size(), size_t{2});
        QCOMPARE(s.messages.shown()[0].caption, QStringLiteral("Informacja"));
        QVERIFY(s.messages.shown()[0].text.startsWith(
            QStringLiteral("Aby zapobiec ewentualnej utracie danych")));
        QCOMPARE(s.messages.shown()[1].caption, QStringLiteral("Koniec"));
        // The question says that the old files are kept by the program, and where.
        const QString question = s.messages.shown()[1].text;
        const QString backupNote = QStringLiteral(
            "Na pewno zapisać wszystkie dokonane zmiany w rankingach?\n\nPrzed zapisem program "
            "sam zachowa kopię plików baza.stt, Zawodnicy.stt, Daty.stt i Ranking.txt w nowym "
            "folderze kopia/");
        QVERIFY2(question.startsWith(backupNote), qPrintable(question));
        // The backup folder name follows the fixed text up to the first space, for example a name
        // like 2026-05-03_1430.
        const QString folder = question.mid(backupNote.size()).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d{4}$"))
                     .match(folder)
                     .hasMatch(),
                 qPrintable(folder));
        // The question ends with the data folder written with the platform's native separators.
        QVERIFY(question.endsWith(
            QStringLiteral(" katalogu danych.\nKatalog danych: ") +
            QDir::toNativeSeparators(QString::fromStdString(s.dataDir().string()))));
        QVERIFY(s.screen()->isVisible());
        QVERIFY(bytesOf(s.dataDir() / kPlayersFile) == playersBefore);
        // Answering No writes no backup and leaves the register untouched.
        QVERIFY(!fs::exists(s.dataDir() / "kopia"));

        // The first tournament deleted, then "Tak".
        s.select(0);
        s.click("DatabaseDeleteButton");
        s.messages.clear();
        // rebuild answers the question Yes and waits for rebuildFinished.
        s.rebuild();
        // After the clear, three messages are shown: the advice, the question and the success.
        QCOMPARE(s.messages.shown().size(), size_t{3});
        QCOMPARE(s.messages.shown()[2].caption, QStringLiteral("Koniec"));
        QVERIFY(s.messages.shown()[2].text.startsWith(QStringLiteral(
            "Aktualizacja danych zakończona pomyślnie\nKopia poprzednich plików: kopia/")));
        // The folder the question named is the one the backup went to.
        QVERIFY(s.messages.shown()[2].text.endsWith(
            s.messages.shown()[1]
                .text.section(QStringLiteral("folderze kopia/"), 1)
                .section(QLatin1Char(' '), 0, 0)));
        // The rebuild returns to the main menu and drops the lists read for the archive screen.
        QVERIFY(!s.screen()->isVisible());
        QVERIFY(!s.screen()->waitPanel()->isVisible());
        QVERIFY(s.form->mainMenu()->isVisible());
        QVERIFY(s.state.archive_list.empty());
        QVERIFY(s.state.register_list.players.empty());
        // The register just written is read again for the next screen.
        QVERIFY(register_kept(s.dataDir(), s.state, s.clock));
        QVERIFY(fs::exists(s.dataDir() / "Ranking.txt"));
        const std::string archiveAfter = bytesOf(s.dataDir() / kArchiveFile);
        QVERIFY(archiveAfter != archiveBefore);
        // rfind with a start of 0 tests whether the text starts with a string. A, the one
        // tournament left, now opens the file, and Y is gone.
        QVERIFY(archiveAfter.rfind("A 2026-05-03", 0) == 0);
        QVERIFY(archiveAfter.find("Y 2026-05-01") == std::string::npos);
    }

    void archivedEditWithACorrectionIsConfirmed() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"Klub", may(3)}, {"X", may(9)}});
        const std::string archiveBefore = bytesOf(s.dataDir() / kArchiveFile);
        s.open();
        QVERIFY(s.button("DatabaseEditButton")->isEnabled());
        // Edit with no line selected is refused and the screen stays open.
        s.click("DatabaseEditButton");
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QCOMPARE(s.messages.shown()[0].text, QStringLiteral("Proszę wybrać turniej do edycji."));
        QVERIFY(s.screen()->isVisible());
        s.messages.clear();

        s.select(1);
        s.click("DatabaseEditButton");
        ActionPanel* action = s.action();
        QVERIFY(action->isVisible());
        QVERIFY(!s.screen()->isVisible());
        QVERIFY(!s.form->mainMenu()->isVisible());
        QCOMPARE(action->nameLabel()->text(), QStringLiteral("Klub"));
        QCOMPARE(action->dateLabel()->text(), QStringLiteral("2026-05-03"));
        QCOMPARE(action->roundLabel()->text(), QStringLiteral("Po 1 rundzie"));
        // While an archived tournament is being edited, the ranking end button is hidden and the
        // other end button confirms the changes.
        QVERIFY(action->endRankingButton()->isHidden());
        QCOMPARE(action->endNoRankingButton()->text(), QStringLiteral("Zatwierdź zmiany"));
        QVERIFY(action->pairList()->count() == 0);
        // Standings after round 1: Nowak 410 and Mazur 372 won, while Kowalski 390 and Zieliński
        // 350 lost.
        QCOMPARE(listLines(action->classificationList()),
                 QStringList({QStringLiteral(" 1.Anna Nowak                  410  1.0"),
                              QStringLiteral(" 2.Marek Mazur                 372  1.0"),
                              QStringLiteral(" 3.Jan Kowalski                390  0.0"),
                              QStringLiteral(" 4.Łukasz Zieliński            350  0.0")}));
        // Between rounds: the no-round state after one round.
        for (QPushButton* on :
             {action->newRoundButton(), action->equalButton(), action->roundRepairButton(),
              action->changeFieldButton(), action->endNoRankingButton()})
            QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
        for (QPushButton* off : {action->scoreButton(), action->roundOkButton(),
                                 action->roundCancelButton(), action->handChangeButton()})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));

        // Table 2 of round 1 corrected from 350:372 to 380:300.
        auto* repair = qobject_cast<RepairPanel*>(s.form->panel(QStringLiteral("RepairPanel")));
        // The repair panel reuses the score panel for the correction.
        auto* score = qobject_cast<ScorePanel*>(s.form->panel(QStringLiteral("ScorePanel")));
        QTest::mouseClick(action->roundRepairButton(), Qt::LeftButton);
        QVERIFY(repair->isVisible());
        // Row 1 of the repair list is table 2. Enter opens it in the score panel, just as on the
        // action panel.
        repair->pairList()->setCurrentRow(1);
        QTest::keyClick(repair->pairList(), Qt::Key_Return);
        QVERIFY(score->isVisible());
        // The texts are set directly; Enter on the second score saves them both.
        score->score1Edit()->setText(QStringLiteral("380"));
        score->score2Edit()->setText(QStringLiteral("300"));
        QTest::keyClick(score->score2Edit(), Qt::Key_Return);
        QTest::mouseClick(repair->backButton(), Qt::LeftButton);
        QVERIFY(action->isVisible());
        // After winning 380:300, Zieliński rises from fourth with 350 and 0.0 to second with 380
        // and 1.0.
        QCOMPARE(listLines(action->classificationList()).at(1),
                 QStringLiteral(" 2.Łukasz Zieliński            380  1.0"));
        QVERIFY(s.messages.shown().empty());

        // "Zatwierdź zmiany": no question, back to the archive screen.
        QTest::mouseClick(action->endNoRankingButton(), Qt::LeftButton);
        // Confirming the changes asks no question and returns to the archive screen with its list
        // unchanged.
        QVERIFY(s.messages.shown().empty());
        QVERIFY(s.screen()->isVisible());
        QVERIFY(!action->isVisible());
        QCOMPARE(s.lines(), QStringList({
                                QStringLiteral("  1. Y                         2026-05-01"),
                                QStringLiteral("  2. Klub                      2026-05-03"),
                                QStringLiteral("  3. X                         2026-05-09"),
                            }));
        // The edit is over: no current tournament remains, while the archive list and its register
        // stay loaded for the screen.
        QVERIFY(!s.state.editing_archived);
        QVERIFY(s.state.current_tournament == nullptr);
        QCOMPARE(s.state.archive_list.size(), size_t{3});
        QVERIFY(!s.state.register_list.players.empty());
        // The end buttons are as usual for the next tournament.
        QVERIFY(!action->endRankingButton()->isHidden());
        QCOMPARE(action->endNoRankingButton()->text(),
                 QStringLiteral("Zakończ Turniej (bez rankingu)"));

        // The state file and the final reports carry the correction; the
        // archive file waits for the rebuild.
        const fs::path folder = s.dataDir() / "Klub";
        // The state file's round 1 line now reads 410 390 380 300 in place of 410 390 350 372.
        QVERIFY(hasRound1Scores(bytesOf(folder / "Klub.stt"), "410 390 380 300"));
        const std::string classification = bytesOf(folder / "Klub.txt");
        // The final classification is ordered Nowak 410 1.0, Zieliński 380 1.0, Kowalski 390 0.0,
        // Mazur 300 0.0, so Zieliński comes before Kowalski and Kowalski before Mazur.
        const std::size_t zielinski = classification.find("Zieli");
        QVERIFY(zielinski != std::string::npos);
        QVERIFY(zielinski < classification.find("Kowalski"));
        QVERIFY(classification.find("Kowalski") < classification.find("Mazur"));
        QVERIFY(bytesOf(folder / "KlubHH.txt").find("380") != std::string::npos);
        // baza.stt keeps its old bytes and no ranking file exists until the rebuild.
        QVERIFY(bytesOf(s.dataDir() / kArchiveFile) == archiveBefore);
        QVERIFY(!fs::exists(s.dataDir() / "Ranking.txt"));

        // The rebuild writes the corrected tournament into baza.stt at its place.
        s.rebuild();
        // Y is another copy of the same club file, so its entry before Klub keeps the original
        // scores, while Klub's entry carries the corrected ones.
        const std::string archive = bytesOf(s.dataDir() / kArchiveFile);
        const std::size_t klub = archive.find("Klub 2026-05-03");
        QVERIFY(archive.rfind("Y 2026-05-01", 0) == 0);
        QVERIFY(klub != std::string::npos && klub < archive.find("X 2026-05-09"));
        QVERIFY(hasRound1Scores(archive.substr(klub), "410 390 380 300"));
        QVERIFY(hasRound1Scores(archive.substr(0, klub), "410 390 350 372"));
    }

    void archivedEditConfirmationThatCannotBeWrittenStays() {
        ArchiveScreen s;
        s.archive({{"Klub", may(3)}});
        s.open();
        s.select(0);
        s.click("DatabaseEditButton");
        // The work file of the player histories cannot be made.
        fs::create_directories(s.dataDir() / "Klub" / "KlubHH.tmp");
        // A directory stands where KlubHH.tmp has to be written, so the confirmation fails. An
        // error box names KlubHH, the panel stays in editing, and no Klub.stt appears.
        QTest::mouseClick(s.action()->endNoRankingButton(), Qt::LeftButton);
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(s.messages.shown()[0].text.contains(QStringLiteral("KlubHH")));
        QVERIFY(s.action()->isVisible());
        QCOMPARE(s.action()->endNoRankingButton()->text(), QStringLiteral("Zatwierdź zmiany"));
        // The folder had no state file before, since this archive was made without
        // savedTournament.
        QVERIFY(!fs::exists(s.dataDir() / "Klub" / "Klub.stt"));
        QVERIFY(s.state.editing_archived);

        // With the directory removed, the same button writes Klub.stt and returns to the archive
        // screen.
        fs::remove(s.dataDir() / "Klub" / "KlubHH.tmp");
        QTest::mouseClick(s.action()->endNoRankingButton(), Qt::LeftButton);
        QVERIFY(s.screen()->isVisible());
        QVERIFY(fs::exists(s.dataDir() / "Klub" / "Klub.stt"));
        QCOMPARE(s.lines().size(), 1);
    }

    void archivedEditPlaysAFurtherRound() {
        ArchiveScreen s;
        s.archive({{"Klub", may(3)}});
        s.open();
        s.select(0);
        s.click("DatabaseEditButton");
        ActionPanel* action = s.action();
        auto* newRound =
            qobject_cast<PanelNewRound*>(s.form->panel(QStringLiteral("PanelNewRound")));
        auto* score = qobject_cast<ScorePanel*>(s.form->panel(QStringLiteral("ScorePanel")));
        QTest::mouseClick(action->newRoundButton(), Qt::LeftButton);
        QTest::mouseClick(newRound->danishButton(), Qt::LeftButton);
        // Pairing a further round counts on from the archived round 1.
        QCOMPARE(action->roundLabel()->text(), QStringLiteral("Runda 2"));
        // Three active players (Mazur withdrew): one table and the bye.
        QCOMPARE(listLines(action->pairList()),
                 QStringList({QStringLiteral("1.       J.Kowalski - A.Nowak         "),
                              QStringLiteral("2.      Ł.Zieliński - PAUZA")}));
        // "Zatwierdź zmiany" waits for the end of the round.
        QVERIFY(!action->endNoRankingButton()->isEnabled());
        // Row 0 is the one real table; the bye row needs no score.
        action->pairList()->setCurrentRow(0);
        QTest::mouseClick(action->scoreButton(), Qt::LeftButton);
        QVERIFY(score->isVisible());
        score->score1Edit()->setText(QStringLiteral("300"));
        score->score2Edit()->setText(QStringLiteral("200"));
        QTest::keyClick(score->score2Edit(), Qt::Key_Return);
        // The acceptance's question answered Yes. It is the only message of the test.
        s.messages.answerNext(true);
        QTest::mouseClick(action->roundOkButton(), Qt::LeftButton);
        QCOMPARE(action->roundLabel()->text(), QStringLiteral("Po 2 rundzie"));
        // Once the round is accepted, confirming the changes is possible again, and the ranking
        // end stays hidden.
        QVERIFY(action->endNoRankingButton()->isEnabled());
        QVERIFY(action->endRankingButton()->isHidden());

        QTest::mouseClick(action->endNoRankingButton(), Qt::LeftButton);
        QVERIFY(s.screen()->isVisible());
        QCOMPARE(s.state.archive_list.size(), size_t{1});
        // The archive entry now records two rounds.
        QCOMPARE(s.state.archive_list[0]->rounds_played, 2);
        const fs::path folder = s.dataDir() / "Klub";
        QVERIFY(fs::exists(folder / "Klub2.txt"));  // the round's own reports
        QVERIFY(bytesOf(folder / "Klub.txt").find("2 rund") != std::string::npos);
        QCOMPARE(s.messages.shown().size(), size_t{1});  // the acceptance's question only
    }

    // An error of the worker thread is shown on the screen's thread and changes no file.
    void rebuildRefusedInTheWorkerIsReported() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}});
        const std::string playersBefore = bytesOf(s.dataDir() / kPlayersFile);
        const std::string archiveBefore = bytesOf(s.dataDir() / kArchiveFile);
        s.open();
        // A register read only in part must never be written back.
        s.state.register_list.partial = true;
        // A register marked partial is refused by the rebuild. The third message is an error, not
        // the success text.
        s.rebuild();
        QCOMPARE(s.messages.shown().size(), size_t{3});
        QCOMPARE(s.messages.shown()[2].caption, QStringLiteral("Błąd"));
        QVERIFY(!s.messages.shown()[2].text.startsWith(QStringLiteral("Aktualizacja")));
        // Even after the error the screen returns to the main menu, and no file is written or
        // copied.
        QVERIFY(s.form->mainMenu()->isVisible());
        QVERIFY(!s.screen()->rebuilding());
        QVERIFY(bytesOf(s.dataDir() / kPlayersFile) == playersBefore);
        QVERIFY(bytesOf(s.dataDir() / kArchiveFile) == archiveBefore);
        QVERIFY(!fs::exists(s.dataDir() / "Ranking.txt"));
        QVERIFY(!fs::exists(s.dataDir() / "kopia"));
    }

    void rebuildRunsInTheBackgroundAndHoldsTheWindow() {
        ArchiveScreen s;
        s.archive({{"Y", may(1)}, {"A", may(3)}, {"X", may(9)}});
        s.open();
        QList<int> seen;
        // closed and listEnabledDuringRun start at the opposite of the expected value, so a slot
        // that never sees 33 leaves their checks failing.
        bool closed = true;
        bool visibleAfterClose = false;
        bool waitShown = false;
        QStringList enabledDuringRun;
        bool listEnabledDuringRun = true;
        std::size_t messagesDuringRun = 0;
        // The slot runs with the screen as its context and probes the window at the moment the bar
        // is set to 33.
        QObject::connect(s.screen()->progressBar(), &QProgressBar::valueChanged, s.screen(),
                         [&](int value) {
                             seen << value;
                             if (value != 33)
                                 return;
                             // The close request is refused without a question.
                             messagesDuringRun = s.messages.shown().size();
                             // Closing the window while the rebuild runs is refused, and it shows
                             // no question.
                             closed = s.form->close();
                             visibleAfterClose = s.form->isVisible();
                             messagesDuringRun = s.messages.shown().size() - messagesDuringRun;
                             waitShown = s.screen()->waitPanel()->isVisible();
                             enabledDuringRun = enabledButtons(s.screen());
                             listEnabledDuringRun = s.screen()->tourList()->isEnabled();
                             // A click on a disabled button leaves nothing to do.
                             s.click("DatabaseCancelButton");
                         });
        s.rebuild();
        // For three tournaments the bar shows 0, 33 and 66, matching 100·i/3 rounded down for i =
        // 0, 1, 2; the value 100 is not seen.
        QCOMPARE(seen, QList<int>({0, 33, 66}));
        QVERIFY(!closed);
        QVERIFY(visibleAfterClose);
        QCOMPARE(messagesDuringRun, size_t{0});
        QVERIFY(waitShown);
        QVERIFY(enabledDuringRun.isEmpty());
        QVERIFY(!listEnabledDuringRun);

        // The messages after it: the advice, the question, the success.
        QCOMPARE(s.messages.shown().size(), size_t{3});
        QCOMPARE(s.messages.shown()[2].caption, QStringLiteral("Koniec"));
        QVERIFY(s.messages.shown()[2].text.startsWith(
            QStringLiteral("Aktualizacja danych zakończona pomyślnie")));
        QVERIFY(s.form->mainMenu()->isVisible());
        QVERIFY(!s.screen()->rebuilding());
        const std::string archive = bytesOf(s.dataDir() / kArchiveFile);
        // The rebuilt archive keeps the tournaments in date order: Y, A, X.
        QVERIFY(archive.find("Y 2026-05-01") < archive.find("A 2026-05-03"));
        QVERIFY(archive.find("A 2026-05-03") < archive.find("X 2026-05-09"));
        QVERIFY(fs::exists(s.dataDir() / "Ranking.txt"));

        // Once it is over the close request is the window's own question again.
        s.messages.clear();
        // With the rebuild over, closing asks the program's usual question. Answered No, the
        // window stays open.
        s.messages.answerNext(false);
        QVERIFY(!s.form->close());
        QCOMPARE(s.messages.shown().size(), size_t{1});
        QCOMPARE(s.messages.shown()[0].text, QStringLiteral("Czy na pewno zakończyć program?"));
        // The buttons work again when the screen is opened anew.
        s.open();
        // The buttons are live again when the screen is reopened.
        QVERIFY(s.button("DatabaseCancelButton")->isEnabled());
        QVERIFY(s.screen()->tourList()->isEnabled());
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(DatabaseScreenTest)
#include "test_database_screen.moc"
