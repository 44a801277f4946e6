#include "ui/text.h"

#include "core/cp1250.h"
#include "ui/messages.h"

namespace selvano::ui {

QString toQt(const std::string& cp1250) {
    const std::string utf8 = cp1250_to_utf8(cp1250);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> toCp1250(const QString& text, QString* rejected) {
    const QByteArray utf8 = text.toUtf8();
    char32_t bad = 0;
    auto converted = utf8_to_cp1250(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), &bad);
    if (!converted && rejected != nullptr) *rejected = QString::fromUcs4(&bad, 1);
    return converted;
}

std::optional<std::string> textForLogic(const QString& text, Messages& messages) {
    QString rejected;
    auto converted = toCp1250(text, &rejected);
    if (!converted) messages.error(unsupportedCharacterMessage(rejected));
    return converted;
}

QString unsupportedCharacterMessage(const QString& rejected) {
    return QStringLiteral("Znak \u201E%1\u201D nie jest obsługiwany - proszę go usunąć.").arg(rejected);
}

}  // namespace selvano::ui
