/*
 * Stands in for message boxes in screen tests: it records each box with its caption and answers
 * questions from a queue of scripted replies.
 */
#include "scripted_messages.h"

namespace selvano::ui::test {

bool ScriptedMessages::show(MessageKind kind, const QString& text) {
    shown_.push_back({captionOf(kind), text});
    // Only end and confirm boxes are questions. Other kinds answer true and leave the scripted
    // answers for the next question.
    if (kind != MessageKind::end && kind != MessageKind::confirm) return true;
    // When the script has run out, the answer is No.
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

}  // namespace selvano::ui::test
