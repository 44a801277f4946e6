#include "ui/guard.h"

#include "core/errors.h"
#include "ui/text.h"

namespace selvano::ui {

void reportException(Messages& messages, const std::exception& error) {
    // Errors of the logic carry code page 1250 text; anything else is plain ASCII.
    const QString text = dynamic_cast<const Error*>(&error) != nullptr
                             ? toQt(error.what())
                             : QString::fromLocal8Bit(error.what());
    messages.error(text);
}

}  // namespace selvano::ui
