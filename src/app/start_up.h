// What the program does on the data directory when it starts, before the main
// menu: a save of several files that a crash interrupted is finished (see
// core/file_commit.h), before any operation reads those files; work files
// that no journal needs are removed (core/stray_work_files.h); and when the
// save finished was an end with ranking, whose final reports and Ranking.txt
// come after it, the director is told how to write them.
#pragma once

#include <filesystem>
#include <string>

namespace selvano {

struct StartUpNotice {
    std::string text;  // code page 1250; empty when there is nothing to say
    bool is_error = false;
};

StartUpNotice start_up(const std::filesystem::path& data_dir);

}  // namespace selvano
