#include "core/journal_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/file_system.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// The folder part of a journal target ("" for a file of the data folder).
std::string folder_part(const fs::path& relative) {
    const fs::path parent = relative.parent_path();
    return parent == "." ? std::string() : parent.native();
}

std::string file_part(const fs::path& relative) {
    return relative.filename().native();
}

}  // namespace

JournalFolder::JournalFolder(const fs::path& data_dir) {
    const fs::path folder = data_dir.empty() ? fs::path(".") : data_dir;
    data_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (data_fd_ < 0) {
        throw FileWriteError(pl("Nie można otworzyć folderu danych (") + system_reason(errno) +
                             ")");
    }
}

JournalFolder::~JournalFolder() {
    for (const auto& [name, fd] : folders_) {
        if (fd >= 0)
            ::close(fd);
    }
    ::close(data_fd_);
}

int JournalFolder::folder(const fs::path& name) {
    const std::string key = name == "." ? std::string() : name.native();
    if (key.empty())
        return data_fd_;
    if (const auto known = folders_.find(key); known != folders_.end()) {
        errno = folder_errors_[key];
        return known->second;
    }
    // "Liga/www" is opened from "Liga", so that no link is followed on the way.
    const fs::path path(key);
    int parent_fd = data_fd_;
    if (path.has_parent_path()) {
        parent_fd = folder(path.parent_path());
        if (parent_fd < 0) {
            const int error = errno;
            folder_errors_[key] = error;
            folders_[key] = -1;
            errno = error;
            return -1;
        }
    }
    const int fd = ::openat(parent_fd, path.filename().c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    folder_errors_[key] = fd < 0 ? errno : 0;
    folders_[key] = fd;
    errno = folder_errors_[key];
    return fd;
}

int JournalFolder::folder_of(const fs::path& relative) {
    return folder(folder_part(relative));
}

JournalFolder::Kind JournalFolder::kind(const fs::path& relative) {
    const int fd = folder_of(relative);
    if (fd < 0)
        return errno == ENOENT ? Kind::missing : Kind::other;
    struct stat status {};
    if (::fstatat(fd, file_part(relative).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kind::missing : Kind::other;
    if (S_ISREG(status.st_mode))
        return Kind::plain;
    if (S_ISLNK(status.st_mode))
        return Kind::link;
    return S_ISDIR(status.st_mode) ? Kind::folder : Kind::other;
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
    return ::unlinkat(fd, file_part(relative).c_str(), 0) == 0 ? 0 : errno;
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
    return ::openat(fd, file_part(relative).c_str(),
                    O_RDONLY | O_NOFOLLOW | O_CLOEXEC | extra_flags);
}

std::string folder_in_message(const fs::path& name) {
    if (name.empty() || name == ".")
        return pl("folderu danych");
    const std::string shown = name.generic_string();
    return pl("folderu ") + utf8_to_cp1250(shown).value_or(shown);
}

}  // namespace selvano
