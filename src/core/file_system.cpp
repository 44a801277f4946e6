/*
 * Every file call goes through the FileOperations in force, found through one process-wide pointer
 * that starts at a default whose methods each pass straight to the platform call. An override
 * swaps that pointer and restores the one it found, so overrides must end in the reverse order
 * they began. flush_to_disk opens, flushes and closes through that same pointer, so a test can
 * fail any one step.
 */
#include "core/file_system.h"

#include <cerrno>

namespace selvano {
namespace {

FileOperations*& current() {
    // The one process-wide switch of the test seam; the program leaves it alone.
    static FileOperations system_operations;
    static FileOperations* in_force = &system_operations;
    return in_force;
}

}  // namespace

int FileOperations::open(const std::filesystem::path& path, int flags, int mode) {
    return platform::open(path, flags, mode);
}

ssize_t FileOperations::read(int fd, void* buffer, std::size_t size) {
    return platform::read(fd, buffer, size);
}

ssize_t FileOperations::write(int fd, const void* buffer, std::size_t size) {
    return platform::write(fd, buffer, size);
}

int FileOperations::fsync(int fd) {
    return platform::flush(fd);
}

int FileOperations::close(int fd) {
    return platform::close(fd);
}

int FileOperations::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return platform::replace(from, to);
}

int FileOperations::renameat(int from_folder, const char* from, int to_folder, const char* to) {
    return platform::rename_in_folder(from_folder, from, to_folder, to);
}

int FileOperations::fstat(int fd, platform::FileInfo* info) {
    return platform::file_info(fd, *info);
}

FileOperations& file_operations() {
    return *current();
}

// The previous operations are saved before the switch so the destructor can put them back.
FileOperationsOverride::FileOperationsOverride(FileOperations& operations) : previous_(current()) {
    current() = &operations;
}

FileOperationsOverride::~FileOperationsOverride() {
    current() = previous_;
}

int flush_to_disk(const std::filesystem::path& path, int flags) {
    FileOperations& files = file_operations();
    const int fd = files.open(path, platform::kOpenRead | flags, 0);
    if (fd < 0)
        return errno;
    int error = 0;
    // errno is read at once, before close can change it.
    if (files.fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    // Close runs even after a failed flush, but its error is kept only when nothing failed before
    // it.
    if (files.close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace selvano
