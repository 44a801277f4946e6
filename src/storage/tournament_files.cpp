#include "storage/tournament_files.h"

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/platform.h"
#include "core/token_reader.h"
#include "core/tournament_paths.h"
#include "register/register_files.h"
#include "storage/saved_tournaments.h"
#include "storage/state_format.h"
#include "storage/state_parser.h"

namespace selvano {
namespace {

constexpr const char* kArchiveWorkFile = "baza.tmp";

// Whether `folder` lists an entry named exactly `name`, letter case included.
bool lists_exactly(const std::filesystem::path& folder, const std::filesystem::path& name) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().native() == name.native())
            return true;
    }
    return false;
}

// Windows finds a file whatever the letter case of the name asked for: a
// tournament is found only under its name exactly as saved, as on Linux, so
// that its reports and its archive entry keep that one name.
bool saved_under_exactly(const std::filesystem::path& data_dir, std::string_view name) {
    if (!platform::kNamesIgnoreCase)
        return true;
    const std::filesystem::path state_file = state_file_path(data_dir, name);
    const std::filesystem::path folder = state_file.parent_path();
    return lists_exactly(data_dir, folder.filename()) &&
           lists_exactly(folder, state_file.filename());
}

}  // namespace

bool is_safe_tournament_name(std::string_view name) {
    return tournament_name_problem(name).empty();
}

std::filesystem::path state_file_path(const std::filesystem::path& data_dir,
                                      std::string_view name) {
    // The same folder the start creates and the reports are written to.
    return tournament_state_file(data_dir, name);
}

std::filesystem::path state_file_for_saving(const std::filesystem::path& data_dir,
                                            const tournament_& tournament) {
    const std::string problem = tournament_name_problem(tournament.name);
    if (!problem.empty()) {
        throw FileWriteError(pl("Nie można zapisać turnieju \"") + tournament.name +
                             "\": " + problem);
    }
    std::error_code ignored;  // an existing folder is fine; a missing one fails the write
    const std::filesystem::path target = state_file_path(data_dir, tournament.name);
    std::filesystem::create_directory(target.parent_path(), ignored);
    return target;
}

void save_tournament(const std::filesystem::path& data_dir, const tournament_& tournament) {
    const std::string text = write_state(tournament);
    const std::filesystem::path target = state_file_for_saving(data_dir, tournament);
    write_file_atomically(target, default_work_file(target), text);
}

std::string archive_before_entry(const std::filesystem::path& data_dir) {
    // A file that is there but cannot be read must not be replaced by the entry alone.
    try {
        if (std::optional<std::string> old = read_file(data_dir / kArchiveFile, kArchiveFile))
            return std::move(*old);
    } catch (const FileReadError& error) {
        throw FileReadError(error.what() + pl(", więc turniej nie został do niego dopisany."));
    }
    return {};
}

std::string archive_with_entry(const std::filesystem::path& data_dir,
                               const tournament_& tournament) {
    std::string text = archive_before_entry(data_dir);
    append_archive_entry(tournament, text);
    return text;
}

void stage_tournament(FileCommit& files, const tournament_& tournament) {
    files.stage(state_file_for_saving(files.data_dir(), tournament), write_state(tournament));
}

void append_to_archive(const std::filesystem::path& data_dir, const tournament_& tournament) {
    write_file_atomically(data_dir / kArchiveFile, data_dir / kArchiveWorkFile,
                          archive_with_entry(data_dir, tournament));
}

void write_archive(const std::filesystem::path& data_dir,
                   const std::vector<std::unique_ptr<tournament_>>& tournaments) {
    std::string text;
    for (const auto& tournament : tournaments)
        text += archive_entry(*tournament);
    write_file_atomically(data_dir / kArchiveFile, data_dir / kArchiveWorkFile, text);
}

void stage_archive_append(FileCommit& files, const tournament_& tournament) {
    files.stage(files.data_dir() / kArchiveFile, archive_with_entry(files.data_dir(), tournament));
}

void stage_archive(FileCommit& files,
                   const std::vector<std::unique_ptr<tournament_>>& tournaments) {
    std::string text;
    for (const auto& tournament : tournaments)
        text += archive_entry(*tournament);
    files.stage(files.data_dir() / kArchiveFile, text);
}

std::optional<std::vector<std::unique_ptr<tournament_>>> read_archive_file(
    const std::filesystem::path& data_dir, ReadContext& context) {
    auto in = StateStream::open(data_dir / kArchiveFile, kArchiveFile);
    if (!in)
        return std::vector<std::unique_ptr<tournament_>>();
    return read_archive(*in, context);
}

std::optional<StateStream> open_state_file(const std::filesystem::path& data_dir,
                                           std::string_view name) {
    if (!is_safe_tournament_name(name) || !saved_under_exactly(data_dir, name))
        return std::nullopt;
    // A folder of that name without the state file is no tournament; a state
    // file that cannot be read (a folder in its place included) is an error.
    return StateStream::open(state_file_path(data_dir, name), state_file_display_name(name));
}

LoadResult load_tournament(const std::filesystem::path& data_dir, std::string_view typed_name,
                           ReadContext& context) {
    if (typed_name.empty())
        return {LoadStatus::no_name, nullptr};
    const std::string name = saved_name_for(data_dir, typed_name.substr(0, kTypedNameLength));
    auto in = open_state_file(data_dir, name);
    if (!in)
        return {LoadStatus::not_found, nullptr};
    StateRead read = read_state_file(*in, name, context);
    if (read.result != ReadResult::read)
        return {LoadStatus::declined, nullptr};
    read.tournament->name = std::string(name);
    return {LoadStatus::loaded, std::move(read.tournament)};
}

std::string load_refusal_message(LoadStatus status) {
    switch (status) {
        case LoadStatus::no_name:
            return pl("Proszę podać nazwę turnieju");
        case LoadStatus::not_found:
            return pl("Nie ma takiego turnieju");
        case LoadStatus::loaded:
        case LoadStatus::declined:
            break;
    }
    return {};
}

}  // namespace selvano
