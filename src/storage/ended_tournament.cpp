/*
 * Decides whether a tournament has ended by comparing the modification times of its final
 * classification report and its state file. A name that fails the check, a missing report or a
 * failed lookup gives false.
 */
#include "storage/ended_tournament.h"

#include <string>
#include <system_error>

#include "reports/final_reports.h"
#include "storage/tournament_files.h"

namespace selvano {

bool tournament_ended(const std::filesystem::path& data_dir, std::string_view name) {
    if (!is_safe_tournament_name(name))
        return false;
    std::error_code error;
    const auto report = final_classification_path(data_dir, std::string(name));
    if (!std::filesystem::is_regular_file(report, error))
        return false;
    const auto ended = std::filesystem::last_write_time(report, error);
    if (error)
        return false;
    const auto saved = std::filesystem::last_write_time(state_file_path(data_dir, name), error);
    // A missing state file sets the error, so a report without a state file also gives false.
    return !error && ended >= saved;
}

}  // namespace selvano
