// The platform layer on Linux and other POSIX systems: the system calls as they are.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#endif

#include "core/cp1250.h"
#include "core/platform.h"
#include "core/prepared_heap.h"

namespace selvano::platform {
namespace {

int posix_flags(int flags) {
    int out = O_CLOEXEC;
    if (flags & kOpenWrite)
        out |= O_WRONLY | O_CREAT | O_TRUNC;
    else
        out |= O_RDONLY;
    if (flags & kOpenNoFollow)
        out |= O_NOFOLLOW;
    if (flags & kOpenFolder)
        out |= O_DIRECTORY;
    if (flags & kOpenNonBlock)
        out |= O_NONBLOCK;
    return out;
}

std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileInfo info_of(const struct stat& status) {
    FileInfo info;
    if (S_ISREG(status.st_mode))
        info.kind = FileKind::regular;
    else if (S_ISDIR(status.st_mode))
        info.kind = FileKind::folder;
    else if (S_ISLNK(status.st_mode))
        info.kind = FileKind::link;
    info.device = status.st_dev;
    info.file = status.st_ino;
    info.size = static_cast<std::uint64_t>(status.st_size);
    info.modified_ns = nanoseconds(status.st_mtim);
    info.changed_ns = nanoseconds(status.st_ctim);
    return info;
}

int answer(int result, const struct stat& status, FileInfo& info) {
    if (result == 0)
        info = info_of(status);
    return result;
}

}  // namespace

int open(const std::filesystem::path& path, int flags, int mode) {
    return ::open(path.c_str(), posix_flags(flags), static_cast<mode_t>(mode));
}

ssize_t read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, std::size_t size) {
    return ::write(fd, buffer, size);
}

int close(int fd) {
    return ::close(fd);
}

int flush(int fd) {
    return ::fsync(fd);
}

int file_info(int fd, FileInfo& info) {
    struct stat status {};
    return answer(::fstat(fd, &status), status, info);
}

int file_info_no_follow(const std::filesystem::path& path, FileInfo& info) {
    struct stat status {};
    return answer(::lstat(path.c_str(), &status), status, info);
}

int file_info_followed(const std::filesystem::path& path, FileInfo& info) {
    struct stat status {};
    return answer(::stat(path.c_str(), &status), status, info);
}

int replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str());
}

int remove_file(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}

int link(const std::filesystem::path& existing, const std::filesystem::path& new_name) {
    return ::link(existing.c_str(), new_name.c_str());
}

int open_in_folder(int folder, const std::string& name, int flags) {
    return ::openat(folder, name.c_str(), posix_flags(flags), 0644);
}

int file_info_in_folder(int folder, const std::string& name, FileInfo& info) {
    struct stat status {};
    return answer(::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW), status, info);
}

int rename_in_folder(int from_folder, const std::string& from, int to_folder,
                     const std::string& to) {
    return ::renameat(from_folder, from.c_str(), to_folder, to.c_str());
}

int remove_in_folder(int folder, const std::string& name) {
    return ::unlinkat(folder, name.c_str(), 0);
}

std::optional<std::vector<std::string>> folder_names(int folder) {
    // The listing takes over a descriptor of its own; `folder` stays open.
    const int own = ::dup(folder);
    if (own < 0)
        return std::nullopt;
    DIR* listing = ::fdopendir(own);
    if (listing == nullptr) {
        const int error = errno;
        ::close(own);
        errno = error;
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

ssize_t copy_in_kernel(int from, int to, std::size_t size) {
#if defined(__linux__)
    return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
#else
    (void)from;
    (void)to;
    (void)size;
    errno = ENOSYS;
    return -1;
#endif
}

void start_write_back(int fd) {
#if defined(__linux__)
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

void advise_large_pages(void* begin, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise(begin, size, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)size;
#endif
}

int format_classic(char* buffer, std::size_t size, const char* format, va_list args) {
    const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = classic != locale_t{} ? uselocale(classic) : locale_t{};
    const int length = std::vsnprintf(buffer, size, format, args);
    if (classic != locale_t{}) {
        uselocale(previous);
        freelocale(classic);
    }
    return length;
}

std::tm local_time(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

int held_open_error() {
    return 0;  // an open file never stops a rename here
}

std::string error_text(int error) {
    return std::strerror(error);
}

std::filesystem::path path_from_cp1250(std::string_view name) {
    return std::filesystem::path(cp1250_to_utf8(name));
}

std::filesystem::path path_from_name_bytes(std::string_view bytes) {
    return std::filesystem::path(std::string(bytes));
}

std::string name_bytes(const std::filesystem::path& path) {
    return path.native();
}

std::string generic_name_bytes(const std::filesystem::path& path) {
    return path.generic_string();
}

std::jthread prepare_heap() {
#if defined(__GLIBC__)
    // Setting the trim threshold stops the library from raising the size
    // above which it maps each block on its own: that size is set here too,
    // to the most the library would raise it to, so that a register file's
    // text and the large arrays still come from the heap and stay in it.
    constexpr int kMappedAbove = 32 << 20;
    constexpr std::size_t kBlock = 6 << 20;  // below kMappedAbove: from the heap
    constexpr int kBlocks = 8;
    mallopt(M_MMAP_THRESHOLD, kMappedAbove);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Taken here, from the heap of this thread, which the screens use; a
    // fault costs tens of microseconds here, so the pages are touched and
    // the blocks given back on a thread of its own.
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        if (auto* block = static_cast<char*>(std::malloc(kBlock)))
            blocks.push_back(block);
    }
    auto touch_and_free = [blocks = std::move(blocks)] {
#if defined(__linux__)
        // A click meanwhile comes first: on Linux this sets the niceness of
        // this thread alone.
        setpriority(PRIO_PROCESS, 0, 19);
#endif
        for (char* block : blocks) {
            for (std::size_t page = 0; page < kBlock; page += 4096)
                block[page] = 0;
        }
        for (char* block : blocks)
            std::free(block);
    };
    try {
        return std::jthread(touch_and_free);
    } catch (const std::system_error&) {
        touch_and_free();
    }
#endif
    return {};
}

}  // namespace selvano::platform

#endif
