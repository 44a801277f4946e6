/*
 * Encodes a byte string into a QR module matrix with libqrencode and keeps it as one flag per
 * module, row by row. paintEvent then draws it scaled to whole pixels and centred, with the quiet
 * zone included.
 */
#include "ui/qr_code_view.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace selvano::ui {
namespace {

// Four light modules on every side, as the standard asks for a reader.
constexpr int kQuietZone = 4;

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QrCodeView::QrCodeView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 120);
}

void QrCodeView::setText(const QByteArray& text) {
    text_ = text;
    width_ = 0;
    dark_.clear();
    if (!text.isEmpty()) {
        const std::unique_ptr<QRcode, QrCodeDeleter> code(
            QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
        if (code) {
            width_ = code->width;
            dark_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(width_));
            for (std::size_t i = 0; i < dark_.size(); ++i)
                dark_[i] = (code->data[i] & 1) != 0;  // bit 0: a dark module
        }
    }
    update();
}

bool QrCodeView::isDark(int x, int y) const {
    // Outside the matrix, including the quiet zone, every module counts as light.
    if (x < 0 || y < 0 || x >= width_ || y >= width_)
        return false;
    return dark_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

QSize QrCodeView::sizeHint() const {
    return {180, 180};
}

void QrCodeView::paintEvent(QPaintEvent*) {
    if (width_ == 0)
        return;
    QPainter painter(this);
    const int side = std::min(width(), height());
    const int all = width_ + 2 * kQuietZone;
    // For example, a 180 by 180 widget and 21 modules make all = 29, module = 180 / 29 = 6 and
    // drawn = 174. That leaves left = top = 3. At least one pixel per module is kept even when the
    // widget is smaller than the code.
    const int module = std::max(1, side / all);  // whole pixels keep the edges sharp
    const int drawn = module * all;
    const int left = (width() - drawn) / 2;
    const int top = (height() - drawn) / 2;
    painter.fillRect(left, top, drawn, drawn, Qt::white);
    for (int y = 0; y < width_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (isDark(x, y))
                painter.fillRect(left + (x + kQuietZone) * module, top + (y + kQuietZone) * module,
                                 module, module, Qt::black);
        }
    }
}

}  // namespace selvano::ui
