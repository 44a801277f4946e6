// Message seam for screen tests: records every box and answers from a script.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "ui/messages.h"

namespace selvano::ui::test {

struct ShownMessage {
    QString caption;
    QString text;
};

class ScriptedMessages final : public Messages {
public:
    bool show(MessageKind kind, const QString& text) override;

    // Answers for the next questions, in order; an unscripted question answers No.
    void answerNext(bool yes) { answers_.push_back(yes); }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    std::deque<bool> answers_;
    std::vector<ShownMessage> shown_;
};

}  // namespace selvano::ui::test
