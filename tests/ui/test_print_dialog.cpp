// "Drukuj" on the action panel and on the main menu, through object names:
// the list of reports, a PDF read back with pdftotext, the preview on Enter,
// Escape, and the refusals of a report that cannot be read and of a PDF that
// cannot be written.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "play_fixture.h"
#include "ui/main_menu.h"
#include "ui/print_dialog.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

namespace fs = std::filesystem;

// Clicks the action panel's "PrintReports" button and then looks the dialog up by its object name,
// so the result is null when the click opened no dialog; each caller checks for null before using
// it.
PrintDialog* openFromActionPanel(PlayFixture& f) {
    QTest::mouseClick(f.form->findChild<QPushButton*>(QStringLiteral("PrintReports")),
                      Qt::LeftButton);
    return f.form->findChild<PrintDialog*>(QStringLiteral("PrintDialog"));
}

// Gathers each item's text in row order, so that a whole list can be checked with one QCOMPARE
// against an expected QStringList.
QStringList rows(const QListWidget* list) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

// Selects a row only when exactly one row has this exact title. A missing title or a repeated one
// returns false, which fails the caller's QVERIFY instead of quietly picking some match.
bool selectReport(PrintDialog* dialog, const QString& title) {
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("PrintList"));
    const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    list->setCurrentItem(found.front());
    return true;
}

// Puts a chooser in place of the file window: it returns path without showing anything. When
// offered is given, it also receives the path the dialog suggested, which lets a test check the
// default name. The lambda keeps the raw pointer, so the string it points to must outlive any
// later save.
void answerPdfPath(PrintDialog* dialog, const QString& path, QString* offered = nullptr) {
    dialog->setPdfPathChooser([path, offered](QWidget*, const QString& suggested) {
        if (offered != nullptr)
            *offered = suggested;
        return path;
    });
}

// pdftotext keeps the letters and the order of the words, not the exact run
// of blanks between columns: lines are compared with blanks collapsed, and
// empty lines left out.
QStringList collapsed(const QStringList& lines) {
    // Example: "  1.   A  -  B  " becomes "1. A - B", and a line of blanks alone is dropped.
    QStringList kept;
    // Static, so the pattern is built once and shared by every call.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each line is taken by value, so replace() changes a copy and the caller's list is left as it
    // was.
    for (QString line : lines) {
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            kept << line;
    }
    return kept;
}

// The PDF's pages as text, split at the form feeds pdftotext puts after each page.
QStringList pdfPages(const QString& pdf) {
    QProcess process;
    // "-layout" keeps the columns of a line on one line, and "-" sends the text to standard
    // output, which is read once the process has finished.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A missing pdftotext, a run longer than 30 seconds or a non-zero exit code gives an empty
    // list, so the page-count checks fail instead of reading a partial output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The form feed after the last page leaves one empty piece at the end. Dropping it means a
    // one-page PDF counts as 1 and not 2.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList reportLines(const fs::path& file) {
    // Binary mode reads the bytes unchanged, with no newline translation, so the lines match what
    // the dialog itself reads.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A trailing newline leaves a final empty string, and a missing file gives one empty string;
    // collapsed() removes both.
    return toQt(text).split(QLatin1Char('\n'));
}

// Returns the first shown message, or an empty string when there is none. It serves as the failure
// note of QVERIFY2, so a failed check prints what the dialog said.
QString firstMessage(const ScriptedMessages& messages) {
    return messages.shown().empty() ? QString() : messages.shown().front().text;
}

// Only builds the path inside the temporary directory; no file is created.
QString inDir(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name));
}

}  // namespace

class PrintDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void listsTheOpenRoundsReportsNewestFirst() {
        PlayFixture f;
        // The button is enabled even before any round is paired.
        QVERIFY(f.action->printButton()->isEnabled());
        pairDanish(f);
        PrintDialog* dialog = openFromActionPanel(f);
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        // After round 1 is paired, its three reports are listed in this fixed order.
        QCOMPARE(rows(dialog->findChild<QListWidget*>(QStringLiteral("PrintList"))),
                 (QStringList{QStringLiteral("Kojarzenia alfabetycznie - runda 1"),
                              QStringLiteral("Rozstawienie rundy 1 (Liga1R.txt)"),
                              QStringLiteral("Karty wyników rundy 1 (Liga1K.txt)")}));
        QCOMPARE(dialog->previewButton()->text(), QStringLiteral("Podgląd"));
        QCOMPARE(dialog->printButton()->text(), QStringLiteral("Drukuj"));
        QCOMPARE(dialog->pdfButton()->text(), QStringLiteral("Zapisz jako PDF"));

        // QTRY_VERIFY keeps running the event loop and checking for a while, so a dialog that is
        // removed a little after the key press still passes.
        QTest::keyClick(dialog->list(), Qt::Key_Escape);
        QTRY_VERIFY(f.form->findChild<PrintDialog*>(QStringLiteral("PrintDialog")) == nullptr);
    }

    // The score sheets with their Polish letters saved as a PDF and read back.
    void savesTheScoreSheetsAsPdf() {
        PlayFixture f;
        pairDanish(f);
        PrintDialog* dialog = openFromActionPanel(f);
        QVERIFY(dialog != nullptr);
        QVERIFY(selectReport(dialog, QStringLiteral("Karty wyników rundy 1 (Liga1K.txt)")));
        QTemporaryDir out;
        // The name is given without ".pdf" on purpose: the dialog has to add the extension itself.
        const QString pdf = inDir(out, "karty");
        QString offered;
        answerPdfPath(dialog, pdf, &offered);
        QTest::mouseClick(dialog->pdfButton(), Qt::LeftButton);
        // No message may appear. If one does, its text is printed with the failure.
        QVERIFY2(f.messages.shown().empty(), qPrintable(firstMessage(f.messages)));
        // The suggested path is the report's own name with ".pdf", inside the tournament folder.
        QCOMPARE(offered, QString::fromStdString((f.folder() / "Liga1K.pdf").string()));
        // ".pdf" added to the name typed, and no work file left beside it.
        QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
        // Exactly one file in the output directory: the PDF, with no temporary file left beside
        // it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("karty.pdf")});

        const QStringList pages = pdfPages(pdf + QStringLiteral(".pdf"));
        QCOMPARE(pages.size(), 1);
        // The expected page is the report's own lines with their blanks collapsed, followed by the
        // page footer.
        QStringList expected = collapsed(reportLines(f.folder() / "Liga1K.txt"));
        expected << QStringLiteral("Strona 1 z 1");
        QCOMPARE(collapsed(pages.front().split(QLatin1Char('\n'))), expected);
        // Makes sure the report really contains Polish letters, so that the comparison above
        // covered their round trip through the PDF.
        QVERIFY(expected.join(QLatin1Char(' ')).contains(QStringLiteral("STÓŁ")));
    }

    // A long report: every page starts with the repeated heading and ends
    // with its footer, and the lines between them are the report's, in order.
    void longReportRepeatsItsHeadingOnEveryPage() {
        PlayFixture f;
        pairDanish(f);
        // A heading, then a blank line that collapsed() later drops.
        std::string report = "Liga - Rozstawienie do 1 rundy\n\n";
        // 150 lines, far more than one page holds; the test then requires at least three pages.
        for (int table = 1; table <= 150; ++table)
            report += std::to_string(table) +
                      ". \xA3ukasz Zieli\xF1ski - \x8Cwi\xEAty \xAF"
                      "ak\n";
        // Overwrites the round's pairing report before the dialog opens, so the dialog prints this
        // text. The names are written as raw single bytes.
        std::ofstream(f.folder() / "Liga1R.txt", std::ios::binary) << report;

        PrintDialog* dialog = openFromActionPanel(f);
        QVERIFY(selectReport(dialog, QStringLiteral("Rozstawienie rundy 1 (Liga1R.txt)")));
        QTemporaryDir out;
        // savePdf is called directly, so no chooser is needed.
        QVERIFY(dialog->savePdf(inDir(out, "rozstawienie.pdf")));
        const QStringList pages = pdfPages(inDir(out, "rozstawienie.pdf"));
        QVERIFY(pages.size() >= 3);

        QStringList body;
        for (int n = 0; n < pages.size(); ++n) {
            QStringList lines = collapsed(pages[n].split(QLatin1Char('\n')));
            // Each page has to open with the heading and close with "Strona n z total". mid(1,
            // size - 2) then keeps only the lines between the two.
            QCOMPARE(lines.front(), QStringLiteral("Liga - Rozstawienie do 1 rundy"));
            QCOMPARE(lines.back(), QStringLiteral("Strona %1 z %2").arg(n + 1).arg(pages.size()));
            body << lines.mid(1, lines.size() - 2);
        }
        // The report's first line is the heading, which each page repeats and the loop removed, so
        // it is dropped here too. Exact equality means no line is lost or doubled at a page break.
        QCOMPARE(body, collapsed(reportLines(f.folder() / "Liga1R.txt")).mid(1));
        // The last line, read back from the PDF, carries the Polish letters written as single
        // bytes above.
        QCOMPARE(body.back(), QStringLiteral("150. Łukasz Zieliński - Święty Żak"));
    }

    void enterPreviewsTheAlphabeticalPairings() {
        PlayFixture f;
        pairDanish(f);
        PrintDialog* dialog = openFromActionPanel(f);
        QVERIFY(selectReport(dialog, QStringLiteral("Kojarzenia alfabetycznie - runda 1")));
        QString shown;
        // The zero timer fires inside the modal loop of the preview that Enter opens. It records
        // the title and rejects the preview, so keyClick can return. If no preview is the active
        // modal widget, shown stays empty and the comparison below fails.
        QTimer::singleShot(0, [&shown] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (preview != nullptr) {
                shown = preview->windowTitle();
                preview->reject();
            }
        });
        QTest::keyClick(dialog->list(), Qt::Key_Return);
        QCOMPARE(shown, QStringLiteral("Podgląd: Kojarzenia alfabetycznie - runda 1"));
        // Previewing must not show any message.
        QVERIFY(f.messages.shown().empty());
    }

    void aReportThatCannotBeReadIsNamedAndNothingSaved() {
        PlayFixture f;
        pairDanish(f);
        // A folder in the file's place: it exists but cannot be read.
        fs::remove(f.folder() / "Liga1K.txt");
        fs::create_directory(f.folder() / "Liga1K.txt");
        PrintDialog* dialog = openFromActionPanel(f);
        QVERIFY(selectReport(dialog, QStringLiteral("Karty wyników rundy 1 (Liga1K.txt)")));
        QTemporaryDir out;
        answerPdfPath(dialog, inDir(out, "karty.pdf"));
        QTest::mouseClick(dialog->pdfButton(), Qt::LeftButton);
        // Exactly one error, captioned "Błąd", whose text names the unreadable report by its
        // folder and file name.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY2(f.messages.shown()[0].text.contains(QStringLiteral("Liga/Liga1K.txt")),
                 qPrintable(f.messages.shown()[0].text));
        // The refusal comes before any PDF is written, so the output directory stays empty.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    void aPdfThatCannotBeWrittenIsNamedAndNoneLeft() {
        PlayFixture f;
        pairDanish(f);
        PrintDialog* dialog = openFromActionPanel(f);
        QVERIFY(selectReport(dialog, QStringLiteral("Rozstawienie rundy 1 (Liga1R.txt)")));
        QTemporaryDir out;
        // A folder where the PDF should go: the work file cannot take its place.
        QVERIFY(QDir(out.path()).mkdir(QStringLiteral("zajete.pdf")));
        const QString pdf = inDir(out, "zajete.pdf");
        answerPdfPath(dialog, pdf);
        QTest::mouseClick(dialog->pdfButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY2(f.messages.shown()[0].text.contains(pdf), qPrintable(f.messages.shown()[0].text));
        // Only the folder is left: no PDF and no temporary file.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("zajete.pdf")});
        // The folder in the PDF's place is still a folder, not replaced.
        QVERIFY(QFileInfo(pdf).isDir());
    }

    void mainMenuPrintsTheRankingList() {
        PlayFixture f;
        // Only the main menu panel is shown, so its print button is the one clicked.
        f.form->showOnly(QStringLiteral("MainPanel"));
        QPushButton* print = f.form->mainMenu()->printButton();
        QVERIFY(print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        // Without Ranking.txt, the click shows one message and opens no dialog.
        QCOMPARE(f.messages.shown().size(), size_t{1});
        QCOMPARE(f.messages.shown()[0].text,
                 QStringLiteral("Nie ma jeszcze listy rankingowej (Ranking.txt)."));
        QVERIFY(f.form->findChild<PrintDialog*>(QStringLiteral("PrintDialog")) == nullptr);

        // The ranking file goes into the data directory, not the tournament folder. It holds one
        // heading line and a blank line.
        std::ofstream(f.dataDir() / "Ranking.txt", std::ios::binary)
            << "RANKING (z dnia 15 grudnia 2026 r.)\n\n";
        QTest::mouseClick(print, Qt::LeftButton);
        auto* dialog = f.form->findChild<PrintDialog*>(QStringLiteral("PrintDialog"));
        QVERIFY(dialog != nullptr);
        // From the main menu, the ranking list is the only report offered.
        QCOMPARE(rows(dialog->list()),
                 QStringList{QStringLiteral("Lista rankingowa (Ranking.txt)")});
        QTemporaryDir out;
        QVERIFY(dialog->savePdf(inDir(out, "ranking.pdf")));
        const QStringList pages = pdfPages(inDir(out, "ranking.pdf"));
        QCOMPARE(pages.size(), 1);
        // The blank line is dropped by collapsed(), which leaves the heading and the footer.
        QCOMPARE(collapsed(pages.front().split(QLatin1Char('\n'))),
                 (QStringList{QStringLiteral("RANKING (z dnia 15 grudnia 2026 r.)"),
                              QStringLiteral("Strona 1 z 1")}));
    }
};

QTEST_MAIN(PrintDialogTest)
#include "test_print_dialog.moc"
