#include "core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/token_reader.h"

namespace selvano {
namespace {

// The system's reason comes in the locale's encoding (UTF-8 here); messages of
// the logic are code page 1250.
std::string reason(int error) {
    return utf8_to_cp1250(std::strerror(error)).value_or("errno " + std::to_string(error));
}

// Names on disk are UTF-8; a file is named by its own name without the folders.
std::string display_name(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    return utf8_to_cp1250(name).value_or(name);
}

[[noreturn]] void fail(const std::filesystem::path& target, int error) {
    throw FileWriteError(pl("Nie można zapisać pliku ") + display_name(target) + " (" +
                         reason(error) + ")");
}

}  // namespace

std::filesystem::path default_work_file(const std::filesystem::path& target) {
    std::filesystem::path work = target;
    work.replace_extension(".tmp");
    return work;
}

void write_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                           std::string_view content) {
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(target, errno);
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ::unlink(work.c_str());
            fail(target, error);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        ::unlink(work.c_str());
        fail(target, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(work.c_str());
        fail(target, error);
    }
    if (std::rename(work.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(work.c_str());
        fail(target, error);
    }
}

void append_file_atomically(const std::filesystem::path& target, const std::filesystem::path& work,
                            std::string_view extra) {
    std::string content = read_file(target).value_or(std::string());
    content.append(extra);
    write_file_atomically(target, work, content);
}

}  // namespace selvano
