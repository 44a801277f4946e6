// The system calls behind every file the program reads or replaces. Tests put
// in their own operations (FileOperationsOverride) to make a chosen open, read,
// write, fsync, close or rename fail; the program itself never changes them.
#pragma once

#include <cstddef>
#include <filesystem>

#include "core/platform.h"

namespace selvano {

class FileOperations {
  public:
    virtual ~FileOperations() = default;
    // `flags` are the platform's (platform::kOpenRead ...).
    virtual int open(const std::filesystem::path& path, int flags, int mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* buffer, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    // Puts `from` in the place of `to` (platform::replace).
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A rename between names (platform::name_bytes) in the folders of two descriptors.
    virtual int renameat(int from_folder, const char* from, int to_folder, const char* to);
    virtual int fstat(int fd, platform::FileInfo* info);
};

// The operations in force: the system's own unless a test replaced them.
FileOperations& file_operations();

// Puts a file, or a folder (`flags` platform::kOpenFolder), and what it names on disk
// through the operations in force: open, flush, close. 0, or the errno of the
// first step that failed; a file system that cannot flush a folder (EINVAL)
// is no failure.
int flush_to_disk(const std::filesystem::path& path, int flags);

// Replaces the operations for the lifetime of the object (tests only).
class FileOperationsOverride {
  public:
    explicit FileOperationsOverride(FileOperations& operations);
    ~FileOperationsOverride();
    FileOperationsOverride(const FileOperationsOverride&) = delete;
    FileOperationsOverride& operator=(const FileOperationsOverride&) = delete;

  private:
    FileOperations* previous_;
};

}  // namespace selvano
