/*
 * Turns the prompts that archive reading raises in std::string into Qt dialogs, converting the
 * text with toQt and passing it to the player form, the date form or the message boxes.
 */
#include "ui/dialog_prompt.h"

#include <QStringList>

#include "ui/dialogs.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace selvano::ui {

MissingPlayerAnswer DialogPrompt::ask_missing_player(
    const std::string& message, const std::vector<std::string>& register_lines) {
    // Each register line is converted so the player form can list it.
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(register_lines.size()));
    for (const std::string& line : register_lines)
        lines << toQt(line);
    return playerForm_.ask(toQt(message), lines, messages_);
}

double DialogPrompt::ask_date(double initial, const std::string& tournament_name) {
    return dateForm_.ask(initial, toQt(tournament_name));
}

bool DialogPrompt::confirm(const std::string& question) {
    return messages_.confirm(toQt(question));
}

void DialogPrompt::report(const std::string& message) {
    messages_.error(toQt(message));
}

}  // namespace selvano::ui
