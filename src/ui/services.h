// What the screens need besides the application state: where the files live,
// the clock, the random generator and the message seam. Tests pass their own.
#pragma once

#include <filesystem>

#include "core/dates.h"
#include "core/random.h"
#include "ui/messages.h"

namespace selvano::ui {

struct Services {
    std::filesystem::path data_dir;
    Clock& clock;
    RandomSource& random;
    Messages& messages;
};

}  // namespace selvano::ui
