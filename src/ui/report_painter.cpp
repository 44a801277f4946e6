/*
 * Draws a report's text lines on a paged device in the lists' fixed-pitch face. The constructor
 * converts every line to a QString once and records the width of the widest line. prepare sets A4
 * with 15 mm margins and turns the page when choose_page_format asks for landscape. paint then
 * lets fit_across pick the font size, lines per page and columns, has lay_out_pages split the
 * lines, and draws each piece with a centred footer. pdf runs prepare and paint on a QPdfWriter
 * that writes into memory, and paperArea supplies both layout functions with the printable size
 * and the face's proportions.
 */
#include "ui/report_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <utility>

#include "ui/style.h"
#include "ui/text.h"

namespace selvano::ui {
namespace {

// The face measured at 72 pt, where one point of the size is one point on paper.
constexpr qreal kMeasurePt = 72.0;

// Used both for measuring at 72 pt and for drawing at the size fit_across chose.
QFont faceAt(qreal points) {
    QFont face = listFont();
    face.setPointSizeF(points);
    return face;
}

}  // namespace

ReportPainter::ReportPainter(const std::vector<std::string>& lines, ReportShape shape,
                             QString title)
    : lines_(lines),
      shape_(std::move(shape)),
      widest_(widest_printed_line(lines)),
      title_(std::move(title)) {
    // paint looks lines up here by PrintedLine::line, so shown_ must keep one entry per input
    // line, in the same order.
    shown_.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        shown_.push_back(toQt(line));
}

PaperArea ReportPainter::paperArea(QPagedPaintDevice& device, bool upright) const {
    QPageLayout layout = device.pageLayout();
    // prepare passes true so the choice between portrait and landscape always starts from the
    // portrait size, whatever orientation the device had before; paint passes false to measure the
    // page as it is turned now.
    if (upright)
        layout.setOrientation(QPageLayout::Portrait);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    // Proportions of the face on this device, in ems.
    const QFontMetricsF metrics(faceAt(kMeasurePt), &device);
    // A 72 pt face spans dpi device units, so dividing the metrics by this makes them independent
    // of the resolution: at 1200 dpi, an 'M' advance of 720 units gives 0.6 em.
    const qreal em = kMeasurePt * device.logicalDpiY() / 72.0;
    PaperArea paper;
    paper.width_pt = area.width();
    paper.height_pt = area.height();
    paper.advance_em = metrics.horizontalAdvance(QLatin1Char('M')) / em;
    paper.line_em = metrics.lineSpacing() / em;
    return paper;
}

void ReportPainter::prepare(QPagedPaintDevice& device) const {
    // The lists' "Courier New" is a substitute on most systems; printing
    // may come before any list was made.
    substituteListFont();
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const PageFormat format = choose_page_format(widest_, paperArea(device, true));
    device.setPageOrientation(format.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool ReportPainter::paint(QPagedPaintDevice& device) const {
    // Measured in the orientation prepare or a print dialog left on the device, so the fit follows
    // what will actually be printed.
    const PageFormat format = fit_across(widest_, paperArea(device, false));
    const std::vector<Page> pages =
        lay_out_pages(lines_, shape_, format.body_lines, format.columns);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QFont face = faceAt(format.font_pt);
    painter.setFont(face);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(face, &device);
    const qreal pitch = metrics.lineSpacing();
    const qreal width = device.width();
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (n > 0)
            device.newPage();
        // The first baseline sits one ascent down, so the top of the first line touches the top of
        // the paint area.
        qreal baseline = metrics.ascent();
        for (const PrintedLine& piece : pages[n].lines) {
            // A zero-length piece, such as a blank line, draws nothing but still moves the
            // baseline down one pitch.
            if (piece.length > 0) {
                const QString& line = shown_[static_cast<qsizetype>(piece.line)];
                painter.drawText(QPointF(0, baseline),
                                 line.mid(static_cast<qsizetype>(piece.from),
                                          static_cast<qsizetype>(piece.length)));
            }
            baseline += pitch;
        }
        // The footer starts one line below the last body line: with 60 body lines and a pitch of
        // 12 its top is at 61 × 12 = 732.
        const QRectF footer(0, (format.body_lines + 1) * pitch, width, pitch);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignTop,
                         toQt(page_footer(n + 1, pages.size())));
    }
    return painter.end();
}

QByteArray ReportPainter::pdf() const {
    QByteArray document;
    QBuffer buffer(&document);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title_);
        writer.setCreator(QStringLiteral("Selvano"));
        prepare(writer);
        // A failed paint gives an empty array, never part of a document.
        if (!paint(writer))
            return {};
    }
    buffer.close();
    return document;
}

}  // namespace selvano::ui
