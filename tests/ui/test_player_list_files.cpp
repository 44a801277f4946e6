// Spreadsheet files on the player database and the main menu, driven through
// object names: "Importuj z pliku…" with its preview, "Eksportuj do pliku…"
// and the ranking list's export.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/cp1250.h"
#include "form_fixture.h"
#include "ui/file_chooser.h"
#include "ui/import_preview.h"
#include "ui/main_menu.h"
#include "widget_queries.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// Hands out the next scripted path, or gives up when the script is empty.
class ScriptedFiles final : public FileChooser {
  public:
    // The path the next file dialog answers with. `take` empties it after one use, so each
    // scripted path serves exactly one dialog. Any dialog asked after that reports that the user
    // gave up.
    std::optional<QString> next;
    // Counts every dialog request, both open and save, whether or not a path was scripted. This
    // lets a test prove that a dialog was shown even when it returned nothing.
    int asked = 0;
    // The parent, caption and filter arguments are ignored. Only the scripted path decides the
    // outcome.
    std::optional<QString> fileToOpen(QWidget*, const QString&, const QString&) override {
        return take();
    }
    std::optional<QString> fileToSave(QWidget*, const QString&, const QString&,
                                      const QString&) override {
        return take();
    }

  private:
    // `std::exchange` returns the scripted value and resets `next` to `std::nullopt` in one step.
    // For example, setting `next` once and clicking twice gives the path first, then `nullopt`.
    std::optional<QString> take() {
        ++asked;
        return std::exchange(next, std::nullopt);
    }
};

// Reads a fixture from `SELVANO_TEST_DATA/register/`. A missing fixture ends the whole run with
// `qFatal`, because the test could not mean anything without it.
QByteArray registerData(const QString& name) {
    QFile file(qEnvironmentVariable("SELVANO_TEST_DATA") + QStringLiteral("/register/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// Writes into the fixture's temporary directory under `name`. A file that cannot be opened aborts
// the run instead of letting later checks fail for an unrelated reason.
void writeFile(const FormFixture& f, const QString& name, const QByteArray& content) {
    QFile file(f.dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    file.write(content);
}

// Returns an empty array when the file is missing or unreadable. Comparisons against expected
// content then fail as ordinary test failures instead of aborting.
QByteArray readFile(const FormFixture& f, const QString& name) {
    QFile file(f.dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Jan Kowalski, Adam Nowak and Ewa Żak.
void copyRegister(const FormFixture& f) {
    // Stores the fixtures prefixed `screen_` under the plain register names that the player screen
    // loads from the data directory.
    writeFile(f, QStringLiteral("Zawodnicy.stt"),
              registerData(QStringLiteral("screen_Zawodnicy.stt")));
    writeFile(f, QStringLiteral("Daty.stt"), registerData(QStringLiteral("screen_Daty.stt")));
}

// Runs `act` on the preview as soon as it is shown (inside its own event loop).
void whenPreviewShown(FormFixture& f, std::function<void(ImportPreview*)> act) {
    // Parented to the form, so the timer is destroyed with the fixture even if the preview never
    // appears. With a zero interval it fires on every pass of whichever event loop is running.
    // That includes the preview's loop, which is started by the click that opened it.
    auto* timer = new QTimer(f.form.get());
    timer->setInterval(0);
    // `f` is captured by reference, so the fixture must outlive the timer. `act` is copied into
    // the lambda and stays valid after this function returns.
    QObject::connect(timer, &QTimer::timeout, timer, [&f, timer, act] {
        auto* preview = f.form->findChild<ImportPreview*>(QStringLiteral("ImportPreview"));
        // Until the preview exists and is on screen, each tick returns and the timer keeps
        // polling.
        if (preview == nullptr || !preview->isVisible())
            return;
        // The timer is stopped before `act` runs, so an event loop entered by `act`, such as the
        // one a button click runs, cannot fire it a second time. `deleteLater` postpones the
        // deletion until control is back in an event loop, outside this slot.
        timer->stop();
        timer->deleteLater();
        act(preview);
    });
    timer->start();
}

// Looks up a named child of the preview. A missing widget aborts the run with `qFatal`, because
// `QVERIFY` returns without a value and cannot be used in a function that returns a pointer.
template <typename T>
T* in(ImportPreview* preview, const char* name) {
    T* widget = preview->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("no %s in the preview", name);
    return widget;
}

// A title row followed by five rows. Only Abacki and Mazur are expected to pass. Counting the
// title row as row 1, rows 3, 4 and 6 are refused: a namesake already in the register, an empty
// first name, and a letter outside code page 1250. The rank `150,5` uses a decimal comma.
const QByteArray kMembers =
    "\xEF\xBB\xBF"
    "Nazwisko;Imię;Miasto;Ranking\r\n"
    "Abacki;Aaron;Opole;150,5\r\n"
    "Kowalski;Jan;Kraków;\r\n"
    "Lis;;Gdańsk;\r\n"
    "Mazur;Piotr;Nowa Wieś;\r\n"
    "Ørsted;Hans;Kraków;\r\n";

}  // namespace

class PlayerListFilesTest : public QObject {
    Q_OBJECT

    static void openPlayers(FormFixture& f, ScriptedFiles& files) {
        // The chooser must be installed before any click that opens a dialog. `files` is a local
        // of each test, so it lives as long as the fixture that uses it.
        f.form->setFileChooser(&files);
        QTest::mouseClick(f.form->mainMenu()->playersButton(), Qt::LeftButton);
        QVERIFY(f.form->panel(QStringLiteral("PlayersPanel"))->isVisible());
    }

  private slots:
    // Import flow: the preview reports the file, its encoding and separator, detects the header,
    // splits accepted and refused rows, and "Dodaj" puts the accepted ones on the screen.
    void importShowsThePreviewAndAddsTheGoodRows() {
        FormFixture f;
        ScriptedFiles files;
        copyRegister(f);
        writeFile(f, QStringLiteral("członkowie.csv"), kMembers);
        openPlayers(f, files);

        QString fileLine;
        bool header = false;
        QStringList rows, refused;
        // Registered before the click because the click does not return until the preview closes.
        // The lambda only copies what it sees into the locals, then presses Add to close the
        // preview.
        whenPreviewShown(f, [&](ImportPreview* preview) {
            fileLine = in<QLabel>(preview, "ImportFile")->text();
            header = in<QCheckBox>(preview, "ImportHeader")->isChecked();
            rows = listLines(in<QListWidget>(preview, "ImportRows"));
            refused = listLines(in<QListWidget>(preview, "ImportRefused"));
            QTest::mouseClick(in<QPushButton>(preview, "ImportAdd"), Qt::LeftButton);
        });
        // Consumed by the single open dialog that `ImportPlayers` asks for.
        files.next = f.dir.filePath(QStringLiteral("członkowie.csv"));
        QTest::mouseClick(f.find<QPushButton>("ImportPlayers"), Qt::LeftButton);

        QCOMPARE(
            fileLine,
            QStringLiteral("Plik: członkowie.csv   (kodowanie: UTF-8 z BOM, separator: średnik)"));
        QVERIFY(header);
        // Exactly the two accepted rows from `kMembers`.
        QCOMPARE(rows.size(), 2);
        // The decimal comma in `150,5` is shown as `150.50`.
        QVERIFY2(rows[0].contains(QStringLiteral("Abacki, Aaron")) &&
                     rows[0].contains(QStringLiteral("Opole")) &&
                     rows[0].endsWith(QStringLiteral("150.50")),
                 qPrintable(rows[0]));
        // The space inside the town is shown as an underscore.
        QVERIFY2(rows[1].contains(QStringLiteral("Mazur, Piotr")) &&
                     rows[1].contains(QStringLiteral("Nowa_Wieś")),
                 qPrintable(rows[1]));
        // Each refused row shows its row number in the file, its fields joined by `"; "`, and the
        // reason.
        QCOMPARE(refused,
                 QStringList({QStringLiteral("    3  Kowalski; Jan; Kraków;   —  zawodnik o tym "
                                             "imieniu i nazwisku jest już w rejestrze"),
                              QStringLiteral("    4  Lis; ; Gdańsk;   —  brak imienia"),
                              QStringLiteral("    6  Ørsted; Hans; Kraków;   —  nazwisko zawiera "
                                             "znak U+00D8 spoza strony kodowej 1250")}));

        // The register on the screen has them; OK writes them with the rest.
        QCOMPARE(f.find<QLabel>("AllPlayersNo")->text(), QStringLiteral("5"));
        // Sorted by surname: Abacki, Kowalski, Mazur, Nowak, Żak. This puts Mazur at index 2.
        const QStringList lines = listLines(f.find<QListWidget>("PlayersList"));
        QVERIFY2(lines[0].startsWith(QStringLiteral("Abacki Aaron")), qPrintable(lines[0]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("Mazur Piotr")), qPrintable(lines[2]));
        // Importing needs no message box. The preview alone reports the results.
        QVERIFY(f.messages.shown().empty());
        // `Zawodnicy.stt` is read back as code-page bytes and converted to UTF-8 so the Polish
        // letters compare as text.
        QTest::mouseClick(f.find<QPushButton>("PlayersOK"), Qt::LeftButton);
        const QString written = QString::fromStdString(
            cp1250_to_utf8(readFile(f, QStringLiteral("Zawodnicy.stt")).toStdString()));
        // Each register line holds first name, surname, town, rank and a final number. The empty
        // rank cell of the second player becomes `100.00`.
        QVERIFY2(written.contains(QStringLiteral("Aaron Abacki Opole 150.50 0\n")),
                 qPrintable(written));
        QVERIFY2(written.contains(QStringLiteral("Piotr Mazur Nowa_Wieś 100.00 0\n")),
                 qPrintable(written));
    }

    // Changes in the preview take effect at once, so the lists are read again after each picker or
    // checkbox change.
    void thePickersAndTheHeaderChangeThePreview() {
        FormFixture f;
        ScriptedFiles files;
        copyRegister(f);
        writeFile(f, QStringLiteral("lista.csv"), kMembers);
        openPlayers(f, files);

        QStringList rowsWithoutRank, refusedWithoutHeader;
        whenPreviewShown(f, [&](ImportPreview* preview) {
            // Index 0 takes away the rank column, and every accepted row falls back to `100.00`.
            in<QComboBox>(preview, "ImportRankColumn")->setCurrentIndex(0);
            rowsWithoutRank = listLines(in<QListWidget>(preview, "ImportRows"));
            // Without a header the title row becomes row 1 of the data.
            in<QCheckBox>(preview, "ImportHeader")->setChecked(false);
            refusedWithoutHeader = listLines(in<QListWidget>(preview, "ImportRefused"));
            // "Anuluj" closes the preview without adding anything.
            QTest::mouseClick(in<QPushButton>(preview, "ImportCancel"), Qt::LeftButton);
        });
        files.next = f.dir.filePath(QStringLiteral("lista.csv"));
        QTest::mouseClick(f.find<QPushButton>("ImportPlayers"), Qt::LeftButton);

        QVERIFY2(
            rowsWithoutRank.size() == 2 && rowsWithoutRank[0].endsWith(QStringLiteral("100.00")),
            qPrintable(rowsWithoutRank.join(QLatin1Char('\n'))));
        // Without a header the pickers fall back to columns 1 and 2, and the
        // titles row is one more row that cannot be a player.
        QVERIFY2(!refusedWithoutHeader.isEmpty() &&
                     refusedWithoutHeader[0].startsWith(QStringLiteral("    1  Nazwisko; Imię")),
                 qPrintable(refusedWithoutHeader.join(QLatin1Char('\n'))));
        // "Anuluj" changes nothing.
        QCOMPARE(f.find<QLabel>("AllPlayersNo")->text(), QStringLiteral("3"));
        // With nothing added, Cancel leaves without asking anything.
        QTest::mouseClick(f.find<QPushButton>("PlayersCancel"), Qt::LeftButton);
        QVERIFY(f.messages.shown().empty());
        QVERIFY(f.form->panel(QStringLiteral("MainPanel"))->isVisible());
    }

    // An unreadable list is refused before any preview opens, and the message quotes the file
    // name.
    void aFileThatIsNotAListIsRefusedNamingIt() {
        FormFixture f;
        ScriptedFiles files;
        copyRegister(f);
        // Seven binary bytes that cannot be parsed as a separated text list.
        writeFile(f, QStringLiteral("wyniki.xlsx"), QByteArray("PK\x03\x04\0\0\0", 7));
        openPlayers(f, files);
        bool previewShown = false;
        // If the preview did appear, `reject` closes it, so the test fails instead of hanging.
        whenPreviewShown(f, [&](ImportPreview* preview) {
            previewShown = true;
            preview->reject();
        });
        files.next = f.dir.filePath(QStringLiteral("wyniki.xlsx"));
        QTest::mouseClick(f.find<QPushButton>("ImportPlayers"), Qt::LeftButton);
        QVERIFY(!previewShown);
        // A single error whose text quotes the file name in Polish quotation marks.
        QCOMPARE(f.messages.shown().size(), size_t(1));
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY2(f.messages.shown()[0].text.contains(QStringLiteral("„wyniki.xlsx”")),
                 qPrintable(f.messages.shown()[0].text));
        // The register count stays at 3: nothing was imported.
        QCOMPARE(f.find<QLabel>("AllPlayersNo")->text(), QStringLiteral("3"));

        // Giving up in the file dialog does nothing at all.
        f.messages.clear();
        // `next` was emptied by the previous dialog, so this dialog reports that the user gave up.
        // `asked == 2` proves that the dialog was still shown.
        QTest::mouseClick(f.find<QPushButton>("ImportPlayers"), Qt::LeftButton);
        QCOMPARE(files.asked, 2);
        QVERIFY(f.messages.shown().empty());
    }

    // Export writes the register in screen order as UTF-8 CSV with CRLF line ends and a title row.
    void exportWritesTheRegisterAsTheScreenHoldsIt() {
        FormFixture f;
        ScriptedFiles files;
        copyRegister(f);
        openPlayers(f, files);
        files.next = f.dir.filePath(QStringLiteral("rejestr.csv"));
        QTest::mouseClick(f.find<QPushButton>("ExportPlayers"), Qt::LeftButton);
        // Columns: surname and first name, town, rank with two decimals, rounded rank, games,
        // category.
        QCOMPARE(QString::fromUtf8(readFile(f, QStringLiteral("rejestr.csv"))),
                 QStringLiteral(
                     "Nazwisko i imię,Miejscowość,Ranking,Ranking zaokrąglony,Gry,Kategoria\r\n"
                     "Kowalski Jan,Kraków,101.25,101,12,RANKING\r\n"
                     "Nowak Adam,Poznań,99.00,99,3,POCZEKALNIA\r\n"
                     "Żak Ewa,Łódź,100.00,100,0,BEZ GIER\r\n"));
        // One information message confirms the export.
        QCOMPARE(f.messages.shown().size(), size_t(1));
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Informacja"));
    }

    // The ranking export on the main menu reads the register files when it is clicked.
    void mainMenuExportsTheRankingList() {
        FormFixture f;
        ScriptedFiles files;
        f.form->setFileChooser(&files);
        QPushButton* button = f.find<QPushButton>("ExportRanking");
        // The button is enabled even before any register file exists.
        QVERIFY(button->isEnabled());

        // No register yet: refused, nothing written.
        files.next = f.dir.filePath(QStringLiteral("ranking.csv"));
        // An error, and the chosen file is never created.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t(1));
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("ranking.csv"))));

        // The files are copied only now, so the second click succeeds only because the export
        // reads the files again at click time.
        copyRegister(f);
        f.messages.clear();
        files.next = f.dir.filePath(QStringLiteral("ranking.csv"));
        QTest::mouseClick(button, Qt::LeftButton);
        // Two rows only: the player listed as `BEZ GIER` in the register export does not appear in
        // the ranking. Columns are place, first name then surname, town, rounded rank, rank,
        // "Skalpy", games and section.
        QCOMPARE(
            QString::fromUtf8(readFile(f, QStringLiteral("ranking.csv"))),
            QStringLiteral(
                "Miejsce,Zawodnik,Miejscowość,Ranking zaokrąglony,Ranking,Skalpy,Gry,Sekcja\r\n"
                "1,Jan Kowalski,Kraków,101,101.25,1210,12,RANKING\r\n"
                "2,Adam Nowak,Poznań,99,99.00,297,3,POCZEKALNIA\r\n"));
    }
};

// `QTEST_MAIN` creates the application and runs each private slot in turn. The `.moc` include is
// needed because the `Q_OBJECT` class is declared in this `.cpp`.
QTEST_MAIN(PlayerListFilesTest)
#include "test_player_list_files.moc"
