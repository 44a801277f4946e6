/*
 * Makes the tournament folder and puts round reports into it. A report's name is kept in code page
 * 1250 for messages and turned into the on-disk UTF-8 name by on_disk; folder_of turns a refused
 * tournament name into a FileWriteError, so callers catch one error type. write_round_report
 * writes a report at once through a work file, while stage_round_report only makes the folder and
 * hands the content to a FileCommit. Both make the folder before they need the path.
 */
#include "reports/tournament_folder.h"

#include <system_error>

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/tournament_paths.h"

namespace selvano {
namespace {

// The report's file name as it lies on disk (UTF-8, like the folder).
std::filesystem::path on_disk(const std::string& cp1250_name) {
    return platform::path_from_cp1250(cp1250_name);
}

std::filesystem::path folder_of(const std::filesystem::path& data_dir, const std::string& name) {
    try {
        // A name the folder rule refuses becomes a FileWriteError that keeps the rule's reason.
        return tournament_folder(data_dir, name);
    } catch (const TournamentNameError& error) {
        throw FileWriteError(pl("Nazwa turnieju \"") + name +
                             pl("\" nie może być nazwą folderu: ") + error.what());
    }
}

}  // namespace

std::filesystem::path make_tournament_folder(const std::filesystem::path& data_dir,
                                             const std::string& name) {
    const std::filesystem::path folder = folder_of(data_dir, name);
    std::error_code error;
    // With an error_code nothing is thrown; an existing directory is simply reused.
    std::filesystem::create_directory(folder, error);
    // The is_directory check also refuses a path that exists but is not a folder. `error` is
    // shared, so the reason is from whichever call failed.
    if (error || !std::filesystem::is_directory(folder, error)) {
        // The system's reason is UTF-8; messages are code page 1250.
        const std::string reason =
            error ? " (" + utf8_to_cp1250(error.message()).value_or(error.message()) + ")" : "";
        throw FileWriteError(pl("Nie można utworzyć folderu ") + name + reason);
    }
    return folder;
}

std::string round_report_name(const std::string& name, int round, std::string_view suffix) {
    // E.g. "Open", round 3 and "W" give "Open3W.txt".
    std::string file = name + std::to_string(round);
    file += suffix;
    file += ".txt";
    return file;
}

std::filesystem::path round_report_path(const std::filesystem::path& data_dir,
                                        const std::string& name, int round,
                                        std::string_view suffix) {
    return folder_of(data_dir, name) / on_disk(round_report_name(name, round, suffix));
}

void write_round_report(const std::filesystem::path& data_dir, const std::string& name, int round,
                        std::string_view suffix, std::string_view content) {
    // Named in the program's code page, the way the director knows the folder.
    const std::string shown =
        pl("Nie można zapisać pliku ") + name + "/" + round_report_name(name, round, suffix);
    try {
        // A folder error is reported with the file's name first and the folder's reason after it.
        make_tournament_folder(data_dir, name);
    } catch (const FileWriteError& error) {
        throw FileWriteError(shown + ". " + error.what());
    }
    const std::filesystem::path file = round_report_path(data_dir, name, round, suffix);
    try {
        write_file_atomically(file, default_work_file(file), content);
    } catch (const FileWriteError& error) {
        // Keep the system's reason, the "(...)" that ends the message.
        const std::string text = error.what();
        // Only the last bracketed part of the message is kept, the system's reason; without one
        // the message names just the file.
        const size_t reason = text.rfind(" (");
        throw FileWriteError(shown + (reason == std::string::npos ? "" : text.substr(reason)));
    }
}

void stage_round_report(FileCommit& files, const std::string& name, int round,
                        std::string_view suffix, std::string_view content) {
    try {
        // The folder must exist before the file is staged; its errors carry the same message as in
        // write_round_report.
        make_tournament_folder(files.data_dir(), name);
    } catch (const FileWriteError& error) {
        throw FileWriteError(pl("Nie można zapisać pliku ") + name + "/" +
                             round_report_name(name, round, suffix) + ". " + error.what());
    }
    // The content is handed to the commit under the on-disk path of the report.
    files.stage(round_report_path(files.data_dir(), name, round, suffix), content);
}

}  // namespace selvano
