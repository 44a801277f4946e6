// What the program does on the data directory when it starts, before the main
// menu: a save of several files that a crash interrupted is finished (see
// core/file_commit.h), before any operation reads those files; work files
// that no journal needs are removed (core/stray_work_files.h); and when the
// save finished was an end with ranking, whose final reports and Ranking.txt
// come after it, the director is told how to write them.
#pragma once

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "core/dates.h"

namespace selvano {

struct StartUpNotice {
    std::string text;  // code page 1250; empty when there is nothing to say
    bool is_error = false;
};

StartUpNotice start_up(const std::filesystem::path& data_dir);

// After start_up: starts reading the register on a thread of its own with the
// settings of Config.stt, so that the first screen finds it read. A
// Config.stt that cannot be read starts nothing; the screen that needs the
// settings reports it.
void start_reading_register(const std::filesystem::path& data_dir, AppState& state,
                            const Clock& clock);

}  // namespace selvano
