#include "core/stray_work_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace selvano {
namespace {

enum class Entry { work_file, folder, other };

Entry kind_of(int folder, const char* name) {
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Entry::other;
    if (S_ISDIR(status.st_mode))
        return Entry::folder;
    const std::string_view text(name);
    if (S_ISREG(status.st_mode) && text.size() > 4 && text.substr(text.size() - 4) == ".tmp")
        return Entry::work_file;
    return Entry::other;
}

// Removes the work files of one folder (taking over `folder`, which it closes)
// and, when `folders_too`, hands back the names of the folders in it.
int clean_folder(int folder, bool folders_too, std::vector<std::string>& folders) {
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr) {
        ::close(folder);
        return 0;
    }
    std::vector<std::string> work_files;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        switch (kind_of(folder, entry->d_name)) {
            case Entry::work_file:
                work_files.emplace_back(name);
                break;
            case Entry::folder:
                if (folders_too)
                    folders.emplace_back(name);
                break;
            case Entry::other:
                break;
        }
    }
    int removed = 0;
    for (const std::string& name : work_files) {
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            ++removed;
    }
    if (removed > 0)
        ::fsync(folder);
    ::closedir(listing);
    return removed;
}

}  // namespace

int remove_stray_work_files(const std::filesystem::path& data_dir) {
    const std::filesystem::path path = data_dir.empty() ? "." : data_dir;
    const int data = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (data < 0)
        return 0;
    const int kept = ::dup(data);  // the listing below takes over `data`
    std::vector<std::string> folders;
    int removed = clean_folder(data, true, folders);
    if (kept < 0)
        return removed;
    for (const std::string& name : folders) {
        const int folder =
            ::openat(kept, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0) {
            std::vector<std::string> deeper;
            // A tournament's web pages are saved one folder further down.
            const int web =
                ::openat(folder, "www", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (web >= 0)
                removed += clean_folder(web, false, deeper);
            removed += clean_folder(folder, false, deeper);
        }
    }
    ::close(kept);
    return removed;
}

}  // namespace selvano
