// "Drukuj": a small dialog listing the reports that exist (newest first),
// with "Podgląd" (also Enter), "Drukuj" (the system's print dialog) and
// "Zapisz jako PDF". Escape closes it. Reports are read as they were
// written; one that cannot be read is named in a message and nothing is
// printed.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "reports/printable_reports.h"

class QListWidget;
class QPushButton;

namespace selvano {
struct AppState;
}

namespace selvano::ui {

class Messages;
class ReportPainter;
class TTournamentForm;

class PrintDialog final : public QDialog {
    Q_OBJECT
  public:
    // Asks where to save the PDF, offering `suggested`; an empty answer
    // saves nothing. Tests answer it instead of a file dialog.
    using PdfPathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    PrintDialog(std::vector<PrintableReport> reports, const AppState& state, Messages& messages,
                QWidget* parent);

    void setPdfPathChooser(PdfPathChooser chooser) { choosePdfPath_ = std::move(chooser); }

    // The selected report saved as a PDF at `path` through a work file beside
    // it; false (with the message shown) when the report cannot be read or
    // the PDF cannot be written, and then no PDF is left.
    bool savePdf(const QString& path);

    QListWidget* list() const { return list_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* pdfButton() const { return pdf_; }

  private:
    // The selected report read and laid out; nullopt (message shown) when it cannot be read.
    std::optional<ReportPainter> selectedReport();
    const PrintableReport* selected() const;
    void preview();
    void print();
    void askAndSavePdf();

    std::vector<PrintableReport> reports_;
    const AppState& state_;
    Messages& messages_;
    PdfPathChooser choosePdfPath_;
    QListWidget* list_;
    QPushButton* preview_;
    QPushButton* print_;
    QPushButton* pdf_;
    QPushButton* close_;
};

// The "Drukuj" buttons of the action panel (the tournament's reports) and of
// the main menu (the ranking list) open the dialog over the main window.
void installPrinting(TTournamentForm& form);

}  // namespace selvano::ui
