#include "core/journal_folder.h"

#include <cerrno>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/platform.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// A folder's key: its name bytes with "/" between folders ("" for the data
// folder). Kept as bytes all the way: a std::string made into a path again
// would be read in the system's code page on Windows, and a tournament folder
// with Polish letters never found.
std::string folder_key(const fs::path& name) {
    return name == "." ? std::string() : platform::generic_name_bytes(name);
}

// The folder part of a journal target ("" for a file of the data folder).
std::string folder_part(const fs::path& relative) {
    return folder_key(relative.parent_path());
}

std::string file_part(const fs::path& relative) {
    return platform::name_bytes(relative.filename());
}

}  // namespace

JournalFolder::JournalFolder(const fs::path& data_dir) {
    const fs::path folder = data_dir.empty() ? fs::path(".") : data_dir;
    data_fd_ = platform::open(folder, platform::kOpenRead | platform::kOpenFolder);
    if (data_fd_ < 0) {
        throw FileWriteError(pl("Nie można otworzyć folderu danych (") + system_reason(errno) +
                             ")");
    }
}

JournalFolder::~JournalFolder() {
    for (const auto& [name, fd] : folders_) {
        if (fd >= 0)
            platform::close(fd);
    }
    platform::close(data_fd_);
}

int JournalFolder::folder(const fs::path& name) {
    return folder_by_key(folder_key(name));
}

int JournalFolder::folder_by_key(const std::string& key) {
    if (key.empty())
        return data_fd_;
    if (const auto known = folders_.find(key); known != folders_.end()) {
        errno = folder_errors_[key];
        return known->second;
    }
    // "Liga/www" is opened from "Liga", so that no link is followed on the way.
    const std::size_t slash = key.rfind('/');
    int parent_fd = data_fd_;
    if (slash != std::string::npos) {
        parent_fd = folder_by_key(key.substr(0, slash));
        if (parent_fd < 0) {
            const int error = errno;
            folder_errors_[key] = error;
            folders_[key] = -1;
            errno = error;
            return -1;
        }
    }
    const int fd = platform::open_in_folder(
        parent_fd, slash == std::string::npos ? key : key.substr(slash + 1),
        platform::kOpenRead | platform::kOpenFolder | platform::kOpenNoFollow);
    folder_errors_[key] = fd < 0 ? errno : 0;
    folders_[key] = fd;
    errno = folder_errors_[key];
    return fd;
}

int JournalFolder::folder_of(const fs::path& relative) {
    return folder_by_key(folder_part(relative));
}

JournalFolder::Kind JournalFolder::kind(const fs::path& relative) {
    const int fd = folder_of(relative);
    if (fd < 0)
        return errno == ENOENT ? Kind::missing : Kind::other;
    platform::FileInfo status;
    if (platform::file_info_in_folder(fd, file_part(relative), status) != 0)
        return errno == ENOENT ? Kind::missing : Kind::other;
    switch (status.kind) {
        case platform::FileKind::regular:
            return Kind::plain;
        case platform::FileKind::link:
            return Kind::link;
        case platform::FileKind::folder:
            return Kind::folder;
        case platform::FileKind::other:
            break;
    }
    return Kind::other;
}

int JournalFolder::rename(const fs::path& from, const fs::path& to) {
    const int from_fd = folder_of(from);
    if (from_fd < 0)
        return errno;
    const int to_fd = folder_of(to);
    if (to_fd < 0)
        return errno;
    if (file_operations().renameat(from_fd, file_part(from).c_str(), to_fd,
                                   file_part(to).c_str()) != 0) {
        return errno;
    }
    return 0;
}

int JournalFolder::remove(const fs::path& relative) {
    const int fd = folder_of(relative);
    if (fd < 0)
        return errno;
    return platform::remove_in_folder(fd, file_part(relative)) == 0 ? 0 : errno;
}

int JournalFolder::flush_folder(const fs::path& name) {
    const int fd = folder(name);
    if (fd < 0)
        return errno;
    // A file system that cannot flush a folder (EINVAL) is no failure.
    if (file_operations().fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int JournalFolder::open_to_read(const fs::path& relative, int extra_flags) {
    const int fd = folder_of(relative);
    if (fd < 0)
        return -1;
    return platform::open_in_folder(fd, file_part(relative),
                                    platform::kOpenRead | platform::kOpenNoFollow | extra_flags);
}

std::string folder_in_message(const fs::path& name) {
    if (name.empty() || name == ".")
        return pl("folderu danych");
    const std::string shown = platform::generic_name_bytes(name);
    return pl("folderu ") + utf8_to_cp1250(shown).value_or(shown);
}

}  // namespace selvano
