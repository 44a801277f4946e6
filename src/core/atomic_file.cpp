#include "core/atomic_file.h"

#include <cerrno>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/unfinished_save.h"

namespace selvano {
namespace {

[[noreturn]] void fail(const std::filesystem::path& target, int error) {
    throw FileWriteError(pl("Nie można zapisać pliku ") + file_display_name(target) + " (" +
                         system_reason(error) + ")");
}

// After the rename the new contents are in place; saying "not written" then
// would have an append made twice.
[[noreturn]] void fail_flush(const std::filesystem::path& target, int error) {
    throw FileWriteError(pl("Plik ") + file_display_name(target) +
                         pl(" został zapisany, ale system nie potwierdził zapisu na dysku (") +
                         system_reason(error) + ")");
}

// The rename lives in the folder's own data: until the folder is flushed a
// power cut can bring the old file back.
void flush_folder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (const int error = flush_to_disk(folder, platform::kOpenFolder))
        fail_flush(target, error);
}

}  // namespace

std::filesystem::path default_work_file(const std::filesystem::path& target) {
    std::filesystem::path work = target;
    work.replace_extension(".tmp");
    return work;
}

void write_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                           std::string_view content) {
    // Not over a file an unfinished save is still to replace: that save would
    // then put its older content back.
    if (const std::string unfinished = finish_save_before_use(target); !unfinished.empty())
        throw FileWriteError(pl("Nie można zapisać pliku ") + file_display_name(target) + ": " +
                             unfinished);
    FileOperations& files = file_operations();
    // Never written through a link in the work file's place.
    const int fd = files.open(work, platform::kOpenWrite | platform::kOpenNoFollow, 0644);
    if (fd < 0)
        fail(target, errno);
    auto give_up = [&](int error, bool close_first) {
        if (close_first)
            files.close(fd);
        platform::remove_file(work);
        fail(target, error);
    };
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = files.write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            give_up(errno, true);
        }
        written += static_cast<size_t>(n);
    }
    if (files.fsync(fd) != 0 && errno != EINVAL)
        give_up(errno, true);
    if (files.close(fd) != 0)
        give_up(errno, false);
    if (files.rename(work, target) != 0)
        give_up(errno, false);
    flush_folder(target);
}

void append_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                            std::string_view extra) {
    // read_file throws for a file it cannot read; only a missing file starts empty.
    const std::optional<std::string> old = read_file(target);
    std::string content = old ? *old : std::string();
    content.append(extra);
    write_file_atomically(target, work, content);
}

}  // namespace selvano
