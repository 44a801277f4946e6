/*
 * Maps each message kind to its caption and shows the message as a modal QMessageBox with Polish
 * captions and answers.
 */
#include "ui/messages.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace selvano::ui {

QString captionOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::error:
            return QStringLiteral("Błąd");
        case MessageKind::end:
            return QStringLiteral("Koniec");
        case MessageKind::confirm:
            return QStringLiteral("Potwierdź");
        case MessageKind::information:
            return QStringLiteral("Informacja");
        case MessageKind::finished:
            return QStringLiteral("Koniec");
    }
    // Reached only for a value outside the enumerators; the caption is then empty.
    return {};
}

bool DialogMessages::show(MessageKind kind, const QString& text) {
    // Only the two Yes/No kinds are questions. The rest get a single OK button, so show answers
    // true for them whatever the user does.
    const bool question = kind == MessageKind::end || kind == MessageKind::confirm;
    QMessageBox box(
        question ? QMessageBox::Question
                 : (kind == MessageKind::error ? QMessageBox::Critical : QMessageBox::Information),
        captionOf(kind), text, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        parent_);
    if (question) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
    }
    const int answer = box.exec();
    return !question || answer == QMessageBox::Yes;
}

}  // namespace selvano::ui
