// Screen handlers run their operation through `guarded`: an error that the
// operation does not handle is shown in one message box and the program goes on.
#pragma once

#include <exception>
#include <utility>

#include "ui/messages.h"

namespace selvano::ui {

void reportException(Messages& messages, const std::exception& error);

template <typename Handler>
void guarded(Messages& messages, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        reportException(messages, error);
    }
}

}  // namespace selvano::ui
