/*
 * Finds saved tournaments in the working directory and adds them to the archive list. The
 * automatic load reads the directory's entry names, turns each into code page 1250 and hands it to
 * add_tournament_folder. That call checks the name, reads the state file and puts the tournament
 * at the front of the list. Each call reports its outcome as a FolderAdd; the messages of
 * unreadable files are collected for one message, and the list is sorted by date at the end.
 */
#include "storage/archive_folders.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/platform.h"
#include "setup/setup_refusal.h"
#include "setup/tournament_name.h"
#include "storage/ended_tournament.h"
#include "storage/tournament_files.h"

namespace selvano {

bool archive_accepts_name(std::string_view name) {
    // The name must be one that a tournament could have been started under:
    // one token in every file and one folder name on disk.
    if (name != tidy_tournament_name(name))
        return false;
    try {
        check_tournament_name(name);
    } catch (const SetupRefusal&) {
        return false;
    }
    return is_safe_tournament_name(name);
}

FolderAddResult add_tournament_folder(ArchiveList& archive, const std::filesystem::path& data_dir,
                                      std::string_view name, ReadContext& context) {
    if (name == "." || name == "..")
        return {};
    const bool listed = std::any_of(archive.begin(), archive.end(), [&](const auto& tournament) {
        return tournament->name == name;
    });
    if (listed || !archive_accepts_name(name))
        return {};
    const std::filesystem::path path = state_file_path(data_dir, name);
    std::error_code error;
    // A missing file and a failed check both count as no tournament folder, so they are skipped
    // silently.
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    const std::string folder(name);
    // The relative path is used only in messages; the file itself is opened through `path`.
    const std::string display = folder + "/" + folder + ".stt";
    auto in = StateStream::open(path, display);
    if (!in)
        return {FolderAdd::unreadable, pl("Nie można odczytać pliku ") + display};
    StateRead read;
    try {
        read = read_state_file(*in, name, context);
    } catch (const FileFormatError& damaged) {
        return {FolderAdd::unreadable, damaged.what()};
    }
    if (read.result != ReadResult::read)
        return {FolderAdd::declined, {}};
    // The folder's name wins over whatever name the state file holds.
    read.tournament->name = folder;
    archive.insert(archive.begin(), std::move(read.tournament));
    return {FolderAdd::added, {}};
}

AutomaticLoad add_all_tournament_folders(ArchiveList& archive,
                                         const std::filesystem::path& data_dir,
                                         ReadContext& context) {
    std::vector<std::string> names;  // as on disk (UTF-8)
    std::error_code error;
    // The loop ends at the first error; the names gathered so far are then dropped, because the
    // error is thrown.
    for (std::filesystem::directory_iterator entry(data_dir, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(platform::name_bytes(entry->path().filename()));
    }
    if (error) {
        throw FileFormatError(pl("Nie można odczytać zawartości katalogu danych: ") +
                              error.message());
    }
    // Sorting by bytes makes the order of reading, and so of any questions asked, the same on
    // every file system.
    std::sort(names.begin(), names.end());

    AutomaticLoad load;
    for (const std::string& on_disk : names) {
        // A name the code page cannot hold cannot be a tournament's name.
        const auto name = utf8_to_cp1250(on_disk);
        if (!name)
            continue;
        FolderAddResult result = add_tournament_folder(archive, data_dir, *name, context);
        if (result.status == FolderAdd::added) {
            ++load.added;
            // Only tournaments that were added are checked for having ended.
            if (tournament_ended(data_dir, *name))
                load.ended_without_ranking.push_back(*name);
        } else if (result.status == FolderAdd::unreadable) {
            load.problems.push_back(std::move(result.problem));
        }
    }
    sort_archive_by_date(archive);
    return load;
}

std::string skipped_folders_message(const AutomaticLoad& load) {
    std::string message = pl("Pominięto turnieje, których plików nie można odczytać:");
    // Each problem gets a line of its own after the heading line.
    for (const std::string& problem : load.problems)
        message += "\n" + problem;
    return message;
}

}  // namespace selvano
