// The system calls behind every file the program reads or replaces. Tests put
// in their own operations (FileOperationsOverride) to make a chosen open, read,
// write, fsync, close or rename fail; the program itself never changes them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace selvano {

class FileOperations {
  public:
    virtual ~FileOperations() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* buffer, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    // A rename between names in the folders of two descriptors.
    virtual int renameat(int from_folder, const char* from, int to_folder, const char* to);
    virtual int fstat(int fd, struct stat* status);
};

// The operations in force: the system's own unless a test replaced them.
FileOperations& file_operations();

// Puts a file, or a folder (`flags` O_DIRECTORY), and what it names on disk
// through the operations in force: open, flush, close. 0, or the errno of the
// first step that failed; a file system that cannot flush a folder (EINVAL)
// is no failure.
int flush_to_disk(const char* path, int flags);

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
