#include "storage/tournament_files.h"

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/tournament_paths.h"
#include "register/register_files.h"
#include "storage/state_format.h"
#include "storage/state_parser.h"

namespace selvano {
namespace {

constexpr const char* kArchiveWorkFile = "baza.tmp";

}  // namespace

bool is_safe_tournament_name(std::string_view name) {
    return tournament_name_problem(name).empty();
}

std::filesystem::path state_file_path(const std::filesystem::path& data_dir,
                                      std::string_view name) {
    // The same folder the start creates and the reports are written to.
    return tournament_state_file(data_dir, name);
}

void save_tournament(const std::filesystem::path& data_dir, const tournament_& tournament) {
    const std::string problem = tournament_name_problem(tournament.name);
    if (!problem.empty()) {
        throw FileWriteError(pl("Nie można zapisać turnieju \"") + tournament.name +
                             "\": " + problem);
    }
    const std::string text = write_state(tournament);
    std::error_code ignored;  // an existing folder is fine; a missing one fails the write below
    const std::filesystem::path target = state_file_path(data_dir, tournament.name);
    std::filesystem::create_directory(target.parent_path(), ignored);
    write_file_atomically(target, default_work_file(target), text);
}

void append_to_archive(const std::filesystem::path& data_dir, const tournament_& tournament) {
    append_file_atomically(data_dir / kArchiveFile, data_dir / kArchiveWorkFile,
                           archive_entry(tournament));
}

void write_archive(const std::filesystem::path& data_dir,
                   const std::vector<std::unique_ptr<tournament_>>& tournaments) {
    std::string text;
    for (const auto& tournament : tournaments)
        text += archive_entry(*tournament);
    write_file_atomically(data_dir / kArchiveFile, data_dir / kArchiveWorkFile, text);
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
    if (!is_safe_tournament_name(name))
        return std::nullopt;
    // A folder of that name without the state file is no tournament; a state
    // file that cannot be read (a folder in its place included) is an error.
    return StateStream::open(state_file_path(data_dir, name), state_file_display_name(name));
}

LoadResult load_tournament(const std::filesystem::path& data_dir, std::string_view typed_name,
                           ReadContext& context) {
    const std::string_view name = typed_name.substr(0, kTypedNameLength);
    if (name.empty())
        return {LoadStatus::no_name, nullptr};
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
