// The edge between Qt's Unicode and the code page 1250 bytes of the logic.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace selvano::ui {

QString toQt(const std::string& cp1250);

// The text in code page 1250, or nullopt when it holds a character the code
// page cannot; `rejected` then receives that character for the message.
std::optional<std::string> toCp1250(const QString& text, QString* rejected = nullptr);

class Messages;

// Text of an edit in code page 1250; a character the code page cannot hold is
// refused under "Błąd" with a message that shows it, and nullopt returned.
std::optional<std::string> textForLogic(const QString& text, Messages& messages);

// Message for a refused character, e.g. "Znak „€” ..." (shown under "Błąd").
QString unsupportedCharacterMessage(const QString& rejected);

}  // namespace selvano::ui
