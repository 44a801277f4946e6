#include "ranking/rebuild_backup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/platform.h"
#include "core/shown_path.h"
#include "core/text_format.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail_read(const std::string& name, const std::string& reason) {
    throw FileReadError(pl("Nie można odczytać pliku ") + name + " (" + reason + ")");
}

[[noreturn]] void fail_write(const fs::path& relative, int error) {
    throw FileWriteError(pl("Nie można zapisać kopii zapasowej ") + shown_path(relative) + " (" +
                         system_reason(error) + ")");
}

// Puts a folder's new entries on disk.
void flush_folder(const fs::path& folder, const fs::path& relative) {
    if (const int error = flush_to_disk(folder, platform::kOpenFolder))
        fail_write(relative, error);
}

// The copies under way: their work files are removed unless all of them were
// put in place.
class PendingCopies {
  public:
    struct Copy {
        fs::path work;
        fs::path target;
        fs::path relative;  // of the target, for messages
        int fd;
    };

    PendingCopies() = default;
    PendingCopies(const PendingCopies&) = delete;
    PendingCopies& operator=(const PendingCopies&) = delete;
    ~PendingCopies() {
        for (const Copy& copy : copies_) {
            if (copy.fd >= 0)
                file_operations().close(copy.fd);
            if (!done_)
                platform::remove_file(copy.work);
        }
    }

    void add(Copy copy) { copies_.push_back(std::move(copy)); }
    std::vector<Copy>& all() { return copies_; }
    void done() { done_ = true; }

  private:
    std::vector<Copy> copies_;
    bool done_ = false;
};

// copy_file_range cannot serve these (an old kernel, a file system without
// it, a copy between two file systems): the bytes then go through a buffer.
bool kernel_cannot_copy(int error) {
    return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP ||
           error == EBADF;
}

// Copies from the read position of `from` to its end; returns the bytes copied.
// Throws naming the source for a read that fails and the copy for a write.
size_t copy_to_end(int from, int to, const std::string& source_name, const fs::path& copy_name) {
    FileOperations& files = file_operations();
    size_t copied = 0;
    constexpr size_t kChunk = size_t{1} << 30;
    for (;;) {
        const ssize_t n = platform::copy_in_kernel(from, to, kChunk);
        if (n > 0) {
            copied += static_cast<size_t>(n);
            continue;
        }
        if (n == 0)
            return copied;
        if (errno == EINTR)
            continue;
        if (!kernel_cannot_copy(errno))
            fail_write(copy_name, errno);
        break;
    }
    std::string buffer(size_t{1} << 20, '\0');
    for (;;) {
        const ssize_t got = files.read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail_read(source_name, system_reason(errno));
        }
        if (got == 0)
            return copied;
        size_t written = 0;
        while (written < static_cast<size_t>(got)) {
            const ssize_t n =
                files.write(to, buffer.data() + written, static_cast<size_t>(got) - written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail_write(copy_name, errno);
            }
            written += static_cast<size_t>(n);
        }
        copied += static_cast<size_t>(got);
    }
}

// Copies `source` (through a symbolic link, to what it points at) to the
// work file of `copy`, not yet flushed. False when there is no such file.
bool start_copy(PendingCopies& copies, const fs::path& source, const fs::path& target,
                const fs::path& relative) {
    FileOperations& files = file_operations();
    const std::string source_name = file_display_name(source);
    const int from = files.open(source, platform::kOpenRead, 0);
    if (from < 0) {
        if (errno == ENOENT)
            return false;
        fail_read(source_name, system_reason(errno));
    }
    struct Source {
        int fd;
        ~Source() { file_operations().close(fd); }
    } guard{from};
    platform::FileInfo status;
    if (files.fstat(from, &status) != 0)
        fail_read(source_name, system_reason(errno));
    if (status.kind == platform::FileKind::folder)
        fail_read(source_name, pl("w tym miejscu jest folder, a nie plik"));
    if (status.kind != platform::FileKind::regular)
        fail_read(source_name, pl("to nie jest zwykły plik"));

    const fs::path work = default_work_file(target);
    const int to = files.open(work, platform::kOpenWrite, 0644);
    if (to < 0)
        fail_write(relative, errno);
    copies.add({work, target, relative, to});
    const size_t copied = copy_to_end(from, to, source_name, relative);
    if (copied < static_cast<size_t>(status.size))
        fail_read(source_name, pl("odczytano mniej bajtów, niż liczy plik"));
    return true;
}

// Second names are only names: removing them loses nothing.
void drop_links(const fs::path& data_dir, const fs::path& backup,
                const std::vector<std::string>& linked) {
    for (const std::string& name : linked)
        platform::remove_file(data_dir / backup / name);
}

}  // namespace

std::string backup_stamp(double now) {
    const double minutes = std::floor((now - std::floor(now)) * 24 * 60 + 0.5);
    const int hour = std::min(23, static_cast<int>(minutes) / 60);
    const int minute = static_cast<int>(minutes) % 60;
    return format_date(now) + strprintf("_%02d%02d", hour, minute);
}

fs::path make_backup_folder(const fs::path& data_dir, const Clock& clock) {
    const std::string stamp = backup_stamp(clock.now());
    std::error_code error;
    fs::create_directories(data_dir / kBackupFolder, error);
    for (int attempt = 1;; ++attempt) {
        const fs::path relative = fs::path(kBackupFolder) /
                                  (attempt == 1 ? stamp : stamp + "_" + std::to_string(attempt));
        error.clear();
        if (fs::create_directory(data_dir / relative, error))
            return relative;
        if (error || attempt > 1000) {
            throw FileWriteError(pl("Nie można utworzyć folderu kopii zapasowej ") +
                                 shown_path(relative));
        }
    }
}

BackupLinks link_into_backup(const fs::path& data_dir, const fs::path& backup,
                             const std::vector<std::string>& names) {
    BackupLinks links;
    for (const std::string& name : names) {
        const fs::path source = data_dir / name;
        platform::FileInfo status;
        const int looked = platform::file_info_no_follow(source, status);
        if (looked != 0 && errno == ENOENT)
            continue;
        // Anything but a plain file (and a file this system will not link)
        // is copied, which also reports what cannot be read.
        if (looked != 0 || status.kind != platform::FileKind::regular ||
            platform::link(source, data_dir / backup / name) != 0) {
            links.to_copy.push_back(name);
            continue;
        }
        links.linked.push_back(name);
        // A file only ever written by hand may not be on disk yet.
        if (const int error = flush_to_disk(source, 0)) {
            drop_links(data_dir, backup, links.linked);
            fail_write(backup / name, error);
        }
    }
    if (!links.linked.empty()) {
        try {
            flush_folder(data_dir / backup, backup);
            flush_folder(data_dir / kBackupFolder, kBackupFolder);
        } catch (...) {
            drop_links(data_dir, backup, links.linked);
            throw;
        }
    }
    return links;
}

void copy_into_backup(const fs::path& data_dir, const fs::path& backup,
                      const std::vector<std::string>& names) {
    PendingCopies copies;
    for (const std::string& name : names)
        start_copy(copies, data_dir / name, data_dir / backup / name, backup / name);
    // Flushed one after another once all are written: the system sends the
    // data of all of them in one go.
    FileOperations& files = file_operations();
    for (PendingCopies::Copy& copy : copies.all()) {
        const int fd = copy.fd;
        copy.fd = -1;
        const bool flushed = files.fsync(fd) == 0 || errno == EINVAL;
        const int reason = errno;
        if (files.close(fd) != 0 && flushed)
            fail_write(copy.relative, errno);
        if (!flushed)
            fail_write(copy.relative, reason);
    }
    for (const PendingCopies::Copy& copy : copies.all()) {
        if (files.rename(copy.work, copy.target) != 0)
            fail_write(copy.relative, errno);
    }
    copies.done();
    flush_folder(data_dir / backup, backup);
    // The new folder's own name lives in kopia/.
    flush_folder(data_dir / kBackupFolder, kBackupFolder);
}

}  // namespace selvano
