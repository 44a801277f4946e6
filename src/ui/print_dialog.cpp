/*
 * Implements the print dialog over a fixed list of PrintableReport entries. For Preview, Print and
 * PDF it takes the selected row, reads the report's lines at that moment, and lays them out in a
 * ReportPainter for a QPrinter or a PDF byte array. The PDF path comes from a replaceable chooser
 * and is written through a work file. installPrinting connects the action panel's and the main
 * menu's print buttons to one shared opener. The opener makes a new dialog for each click, which
 * deletes itself when closed.
 */
#include "ui/print_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/atomic_file.h"
#include "core/errors.h"
#include "ui/action_screen.h"
#include "ui/main_menu.h"
#include "ui/messages.h"
#include "ui/report_painter.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

namespace fs = std::filesystem;

// Goes through UTF-8 and std::u8string so that non-ASCII letters in a chosen path survive,
// whatever the narrow encoding std::filesystem would use for a plain std::string.
fs::path toPath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                  static_cast<std::size_t>(utf8.size())));
}

QString fromPath(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// The default chooser; QFileDialog returns an empty string when the user cancels.
QString askWithFileDialog(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Zapisz jako PDF"), suggested,
                                        QStringLiteral("Dokument PDF (*.pdf)"));
}

}  // namespace

PrintDialog::PrintDialog(std::vector<PrintableReport> reports, const AppState& state,
                         Messages& messages, QWidget* parent)
    : QDialog(parent),
      reports_(std::move(reports)),
      state_(state),
      messages_(messages),
      choosePdfPath_(askWithFileDialog) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Drukuj"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PrintList"));
    for (const PrintableReport& report : reports_)
        list_->addItem(toQt(report.title));
    // Selects the first report. If the list were empty the row would stay -1 and selected() would
    // return null, but installPrinting never opens the dialog without reports.
    list_->setCurrentRow(0);
    preview_ = button(this, "PrintPreview", QStringLiteral("Podgląd"));
    print_ = button(this, "PrintPrint", QStringLiteral("Drukuj"));
    pdf_ = button(this, "PrintPdf", QStringLiteral("Zapisz jako PDF"));
    close_ = button(this, "PrintClose", QStringLiteral("Zamknij"));
    // Enter shows the selected report's preview.
    preview_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* each : {preview_, print_, pdf_})
        buttons->addWidget(each);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(preview_, &QPushButton::clicked, this, &PrintDialog::preview);
    connect(print_, &QPushButton::clicked, this, &PrintDialog::print);
    connect(pdf_, &QPushButton::clicked, this, &PrintDialog::askAndSavePdf);
    // Close rejects, just as Escape does in a QDialog.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

const PrintableReport* PrintDialog::selected() const {
    const int row = list_->currentRow();
    // Guards both -1 (no current row) and a row beyond the stored reports.
    if (row < 0 || row >= static_cast<int>(reports_.size()))
        return nullptr;
    return &reports_[static_cast<std::size_t>(row)];
}

std::optional<ReportPainter> PrintDialog::selectedReport() {
    const PrintableReport* report = selected();
    if (report == nullptr) {
        messages_.error(QStringLiteral("Wybierz raport z listy."));
        return std::nullopt;
    }
    try {
        // The lines are read anew on each action, so a report rewritten while the dialog is open
        // is printed as it now stands. Only Error is caught here; any other exception passes
        // through.
        std::vector<std::string> lines = printout_lines(*report, state_);
        ReportShape shape = printout_shape(report->kind, lines);
        return ReportPainter(lines, std::move(shape), toQt(report->title));
    } catch (const Error& error) {
        messages_.error(toQt(error.what()));
        return std::nullopt;
    }
}

void PrintDialog::preview() {
    const std::optional<ReportPainter> report = selectedReport();
    if (!report)
        return;
    // prepare runs before the preview or print dialog opens, so those dialogs start from the
    // report's own page setup.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report->title());
    report->prepare(printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("Podgląd: %1").arg(report->title()));
    // The preview may ask for painting more than once, for example after a zoom or page change.
    // Capturing the report by reference is enough because exec blocks until the dialog closes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&report](QPrinter* shown) { report->paint(*shown); });
    dialog.exec();
}

void PrintDialog::print() {
    const std::optional<ReportPainter> report = selectedReport();
    if (!report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report->title());
    report->prepare(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drukuj: %1").arg(report->title()));
    // Cancelling the system print dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!report->paint(printer))
        messages_.error(
            QStringLiteral("Nie udało się wydrukować raportu %1.").arg(report->title()));
}

// Checks the selection before asking for a path, so no file dialog opens without a report. The
// report's own pdf path is offered as the suggestion.
void PrintDialog::askAndSavePdf() {
    const PrintableReport* report = selected();
    if (report == nullptr) {
        messages_.error(QStringLiteral("Wybierz raport z listy."));
        return;
    }
    QString path = choosePdfPath_(this, fromPath(report->pdf));
    if (path.isEmpty())
        return;
    // A missing extension is appended: "Raport" becomes "Raport.pdf", while "Raport.PDF" is kept
    // as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdf(path);
}

bool PrintDialog::savePdf(const QString& path) {
    const std::optional<ReportPainter> report = selectedReport();
    if (!report)
        return false;
    // An empty byte array is treated as a failure to produce the PDF.
    const QByteArray document = report->pdf();
    if (document.isEmpty()) {
        messages_.error(QStringLiteral("Nie udało się utworzyć dokumentu PDF %1.").arg(path));
        return false;
    }
    const fs::path target = toPath(path);
    // The work file sits beside the target with ".tmp" appended, for example Raport.pdf.tmp next
    // to Raport.pdf.
    fs::path work = target;
    work += ".tmp";
    try {
        write_file_atomically(
            target, work,
            std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
    } catch (const Error& error) {
        messages_.error(
            QStringLiteral("Nie można zapisać pliku PDF %1: %2").arg(path, toQt(error.what())));
        return false;
    }
    return true;
}

void installPrinting(TTournamentForm& form) {
    // Shared by both buttons. No reports means an information message with the given text and no
    // dialog. Otherwise a new dialog is opened over the form; open() returns at once, and
    // WA_DeleteOnClose frees the dialog when it closes.
    auto open = [&form](std::vector<PrintableReport> reports, const QString& none) {
        if (reports.empty()) {
            form.services().messages.information(none);
            return;
        }
        auto* dialog =
            new PrintDialog(std::move(reports), form.state(), form.services().messages, &form);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    };
    // Without a panel named ActionPanel, only the main menu's button is connected.
    if (auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")))) {
        QPushButton* button = action->printButton();
        QObject::connect(button, &QPushButton::clicked, &form, [&form, open] {
            const AppState& state = form.state();
            // Without a current tournament the click does nothing.
            if (state.current_tournament == nullptr)
                return;
            // Errors while gathering the tournament's reports are shown as a message instead of
            // opening the dialog.
            try {
                open(tournament_printouts(form.services().data_dir, *state.current_tournament,
                                          state.round_open),
                     QStringLiteral("Nie ma jeszcze raportów tego turnieju."));
            } catch (const Error& error) {
                form.services().messages.error(toQt(error.what()));
            }
        });
        action->makeLive(button);
    }
    QPushButton* ranking = form.mainMenu()->printButton();
    QObject::connect(ranking, &QPushButton::clicked, &form, [&form, open] {
        open(ranking_printouts(form.services().data_dir),
             QStringLiteral("Nie ma jeszcze listy rankingowej (Ranking.txt)."));
    });
    ranking->setEnabled(true);
}

}  // namespace selvano::ui
