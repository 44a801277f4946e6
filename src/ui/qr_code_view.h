// A QR code painted from the module matrix of libqrencode: black squares on a
// white field with the quiet zone around it, as large as the widget allows.
#pragma once

#include <QByteArray>
#include <QWidget>
#include <vector>

namespace selvano::ui {

class QrCodeView final : public QWidget {
    Q_OBJECT
  public:
    explicit QrCodeView(QWidget* parent = nullptr);

    // Encodes `text` (medium error correction); an empty text clears the code.
    void setText(const QByteArray& text);
    QByteArray text() const { return text_; }

    // Modules per side (0 when there is no code), and whether one is dark.
    int modules() const { return width_; }
    bool isDark(int x, int y) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QByteArray text_;
    int width_ = 0;
    std::vector<bool> dark_;
};

}  // namespace selvano::ui
