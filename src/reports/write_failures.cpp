/*
 * Collects write-failure messages. add appends another collection's messages in their order, and
 * text joins the messages with newlines, with no trailing one.
 */
#include "reports/write_failures.h"

namespace selvano {

void WriteFailures::add(const WriteFailures& other) {
    messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
}

std::string WriteFailures::text() const {
    std::string text;
    for (const std::string& message : messages_) {
        if (!text.empty())
            text += '\n';
        text += message;
    }
    return text;
}

}  // namespace selvano
