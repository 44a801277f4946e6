// Whether a saved tournament has been ended, read off its folder: the lists
// of saved tournaments mark such tournaments, so that one is not continued or
// taken into the ranking by mistake.
#pragma once

#include <filesystem>
#include <string_view>

namespace selvano {

// The final classification "<name>/<name>.txt" lies beside the state file and
// is not older than it: the end writes the state file and then the reports,
// while a continuation after the end saves the state file again. `name` in
// code page 1250. Nothing is thrown; a file that cannot be looked at counts as
// missing.
bool tournament_ended(const std::filesystem::path& data_dir, std::string_view name);

}  // namespace selvano
