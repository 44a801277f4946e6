// Paints a report's pages on a printer, the print preview or a PDF: the
// layout comes from reports/page_layout.h, this only draws the lines it is
// given in the lists' fixed-pitch face, and "Strona N z M" under them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "reports/page_layout.h"

class QPagedPaintDevice;

namespace selvano::ui {

class ReportPainter {
  public:
    // `lines` in code page 1250; `title` names the document (printer queue, PDF).
    ReportPainter(const std::vector<std::string>& lines, ReportShape shape, QString title);

    const QString& title() const { return title_; }

    // A4 with margins of 15 mm, turned when the widest line needs it.
    void prepare(QPagedPaintDevice& device) const;

    // Every page in the device's present orientation; false when the device
    // could not be painted on.
    bool paint(QPagedPaintDevice& device) const;

    // The report as a PDF document; empty when it could not be made.
    QByteArray pdf() const;

  private:
    PaperArea paperArea(QPagedPaintDevice& device, bool upright) const;

    std::vector<std::string> lines_;
    QStringList shown_;
    ReportShape shape_;
    std::size_t widest_;
    QString title_;
};

}  // namespace selvano::ui
