// Renamed players in the tournament archive: every line that is exactly a
// player's old name ("first_name surname") becomes the current name.
#include <unordered_map>

#include "core/atomic_file.h"
#include "core/token_reader.h"
#include "register/register_files.h"

namespace selvano {

void update_name_in_archive(const std::filesystem::path& dir, const player_& player) {
    update_names_in_archive(dir, {&player});
}

namespace {

// The new baza.stt, or nullopt when no line changes (or there is no archive).
std::optional<std::string> renamed_archive(const std::filesystem::path& dir,
                                           const std::vector<const player_*>& renamed) {
    // Old name line -> new name line; the first renamed player of a name wins.
    std::unordered_map<std::string, std::string> new_lines;
    for (const player_* player : renamed) {
        if (!player->name_changed)
            continue;
        new_lines.try_emplace(player->old_first_name + " " + player->old_surname,
                              player->first_name + " " + player->surname + "\n");
    }
    if (new_lines.empty())
        return std::nullopt;
    const std::filesystem::path archive = dir / kArchiveFile;
    const std::optional<std::string> old = read_file(archive);
    if (!old)
        return std::nullopt;

    std::string out;
    out.reserve(old->size() + 64);
    bool changed = false;
    size_t start = 0;
    while (start < old->size()) {
        size_t end = old->find('\n', start);
        end = end == std::string::npos ? old->size() : end + 1;
        std::string_view line(old->data() + start, end - start);
        std::string_view text = line;
        if (!text.empty() && text.back() == '\n')
            text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const auto replacement = new_lines.find(std::string(text));
        if (replacement != new_lines.end()) {
            out.append(replacement->second);
            changed = true;
        } else {
            out.append(line);
        }
        start = end;
    }
    if (!changed)
        return std::nullopt;
    return out;
}

}  // namespace

void update_names_in_archive(const std::filesystem::path& dir,
                             const std::vector<const player_*>& renamed) {
    if (const auto out = renamed_archive(dir, renamed))
        write_file_atomically(dir / kArchiveFile, dir / "baza.tmp", *out);
}

void stage_names_in_archive(FileCommit& files, const std::vector<const player_*>& renamed) {
    if (const auto out = renamed_archive(files.data_dir(), renamed))
        files.stage(files.data_dir() / kArchiveFile, *out);
}

}  // namespace selvano
