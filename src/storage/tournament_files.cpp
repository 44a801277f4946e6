#include "storage/tournament_files.h"

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/token_reader.h"
#include "register/register_files.h"
#include "setup/tournament_name.h"
#include "storage/saved_tournaments.h"
#include "storage/state_format.h"
#include "storage/state_parser.h"

namespace selvano {
namespace {

constexpr std::string_view kStateExtension = ".stt";
constexpr size_t kMaxFileNameLength = 255;
constexpr const char* kArchiveWorkFile = "baza.tmp";

}  // namespace

bool is_safe_tournament_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The limit is on the name as it lies on disk.
    if (cp1250_to_utf8(name).size() + kStateExtension.size() > kMaxFileNameLength)
        return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::filesystem::path state_file_path(const std::filesystem::path& data_dir,
                                      std::string_view name) {
    // The same folder the start creates and the reports are written to.
    return tournament_state_file(data_dir, name);
}

std::filesystem::path state_file_for_saving(const std::filesystem::path& data_dir,
                                            const tournament_& tournament) {
    if (!is_safe_tournament_name(tournament.name)) {
        throw FileWriteError(pl("Nie można zapisać turnieju \"") + tournament.name +
                             pl("\": ta nazwa nie może być nazwą folderu"));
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

std::string archive_with_entry(const std::filesystem::path& data_dir,
                               const tournament_& tournament) {
    const std::filesystem::path archive = data_dir / kArchiveFile;
    std::error_code error;
    const auto status = std::filesystem::status(archive, error);
    std::optional<std::string> text;
    if (status.type() != std::filesystem::file_type::not_found) {
        // A file that is there but cannot be read must not be replaced by the entry alone.
        if (status.type() == std::filesystem::file_type::regular)
            text = read_file(archive);
        if (!text) {
            throw FileWriteError(pl("Nie można odczytać pliku ") + kArchiveFile +
                                 pl(", więc turniej nie został do niego dopisany."));
        }
    } else {
        text.emplace();
    }
    text->append(archive_entry(tournament));
    return std::move(*text);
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
    if (!is_safe_tournament_name(name))
        return std::nullopt;
    const std::filesystem::path path = state_file_path(data_dir, name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::string folder(name);
    return StateStream::open(path, folder + "/" + folder + std::string(kStateExtension));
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
