#include "ui/text.h"

#include <array>
#include <cstddef>

#include "core/cp1250.h"
#include "ui/messages.h"

namespace selvano::ui {

namespace {

// The UTF-16 unit of every byte: the whole code page lies in the basic plane,
// so a text keeps its length and is converted without a UTF-8 copy on the way.
// An unassigned byte shows as U+FFFD.
const std::array<char16_t, 256>& unitOfByte() {
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const char32_t unit = cp1250_to_unicode(static_cast<unsigned char>(byte));
            table[byte] = unit == 0 && byte != 0 ? u'\uFFFD' : static_cast<char16_t>(unit);
        }
        return table;
    }();
    return units;
}

}  // namespace

QString toQt(const std::string& cp1250) {
    const std::array<char16_t, 256>& units = unitOfByte();
    QString text(static_cast<qsizetype>(cp1250.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : cp1250)
        *out++ = QChar(units[static_cast<unsigned char>(byte)]);
    return text;
}

std::optional<std::string> toCp1250(const QString& text, QString* rejected) {
    const QByteArray utf8 = text.toUtf8();
    char32_t bad = 0;
    auto converted =
        utf8_to_cp1250(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), &bad);
    if (!converted && rejected != nullptr)
        *rejected = QString::fromUcs4(&bad, 1);
    return converted;
}

std::optional<std::string> textForLogic(const QString& text, Messages& messages) {
    QString rejected;
    auto converted = toCp1250(text, &rejected);
    if (!converted)
        messages.error(unsupportedCharacterMessage(rejected));
    return converted;
}

QString unsupportedCharacterMessage(const QString& rejected) {
    return QStringLiteral("Znak \u201E%1\u201D nie jest obsługiwany - proszę go usunąć.")
        .arg(rejected);
}

}  // namespace selvano::ui
