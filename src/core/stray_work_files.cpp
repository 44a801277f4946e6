#include "core/stray_work_files.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace selvano {
namespace {

enum class Entry { work_file, folder, other };

// An entry whose information cannot be read counts as other and is left alone. A work file must be
// a regular file, not a link, whose name is longer than ".tmp" and ends with it: "x.tmp"
// qualifies, ".tmp" alone does not.
Entry kind_of(int folder, const std::string& name) {
    platform::FileInfo status;
    if (platform::file_info_in_folder(folder, name, status) != 0)
        return Entry::other;
    if (status.kind == platform::FileKind::folder)
        return Entry::folder;
    const std::string_view text(name);
    if (status.kind == platform::FileKind::regular && text.size() > 4 &&
        text.substr(text.size() - 4) == ".tmp")
        return Entry::work_file;
    return Entry::other;
}

// Removes the work files of one open folder and, when `folders_too`, hands
// back the names of the folders in it.
int clean_folder(int folder, bool folders_too, std::vector<std::string>& folders) {
    const auto names = platform::folder_names(folder);
    if (!names)
        return 0;
    std::vector<std::string> work_files;
    for (const std::string& name : *names) {
        switch (kind_of(folder, name)) {
            case Entry::work_file:
                work_files.push_back(name);
                break;
            case Entry::folder:
                if (folders_too)
                    folders.push_back(name);
                break;
            case Entry::other:
                break;
        }
    }
    // Deletion starts only after every entry is sorted; a failed removal is simply not counted.
    int removed = 0;
    for (const std::string& name : work_files) {
        if (platform::remove_in_folder(folder, name) == 0)
            ++removed;
    }
    // The folder itself is flushed only when something was removed, so the removals reach disk.
    if (removed > 0)
        platform::flush(folder);
    return removed;
}

}  // namespace

int remove_stray_work_files(const std::filesystem::path& data_dir) {
    // An empty data_dir stands for the current directory.
    const std::filesystem::path path = data_dir.empty() ? "." : data_dir;
    const int data = platform::open(path, platform::kOpenRead | platform::kOpenFolder);
    if (data < 0)
        return 0;
    std::vector<std::string> folders;
    int removed = clean_folder(data, true, folders);
    for (const std::string& name : folders) {
        const int folder = platform::open_in_folder(
            data, name, platform::kOpenRead | platform::kOpenFolder | platform::kOpenNoFollow);
        if (folder >= 0) {
            std::vector<std::string> deeper;
            // A tournament's web pages are saved one folder further down.
            const int web = platform::open_in_folder(
                folder, "www",
                platform::kOpenRead | platform::kOpenFolder | platform::kOpenNoFollow);
            if (web >= 0)
                removed += clean_folder(web, false, deeper);
            removed += clean_folder(folder, false, deeper);
            platform::close(folder);
        }
    }
    platform::close(data);
    return removed;
}

}  // namespace selvano
