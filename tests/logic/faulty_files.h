// A file layer for the tests that makes one chosen system call fail: the n-th
// open, read, write, fsync, close or rename of an operation, counted together.
#pragma once

#include <cerrno>

#include "core/file_system.h"

namespace selvano::test {

class FaultyFiles final : public FileOperations {
  public:
    // How the chosen call fails: with an error number, or (a read only) by
    // ending the file early.
    static constexpr int kEndsEarly = -1;

    // Fails call number `fail_at` (1-based; 0 fails none) with `error`.
    FaultyFiles(int fail_at, int error) : fail_at_(fail_at), error_(error) {}

    int calls() const { return calls_; }
    bool failed() const { return failed_; }

    int open(const std::filesystem::path& path, int flags, int mode) override {
        return hit() ? fail() : FileOperations::open(path, flags, mode);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (++calls_ != fail_at_)
            return FileOperations::read(fd, buffer, size);
        if (error_ != kEndsEarly)
            return fail();
        // Only a read that had something to give can end early.
        const ssize_t n = FileOperations::read(fd, buffer, size);
        if (n > 0)
            failed_ = true;
        return n > 0 ? 0 : n;
    }
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        return hit() ? fail() : FileOperations::write(fd, buffer, size);
    }
    // A flush that goes through is not sent to the disk: nothing here can see
    // whether it reached it, and each one waits for the disk (thousands of
    // them: most of a fault suite's time, minutes under Wine).
    int fsync(int /*fd*/) override { return hit() ? fail() : 0; }
    int close(int fd) override {
        if (!hit())
            return FileOperations::close(fd);
        FileOperations::close(fd);  // the descriptor is gone either way
        return fail();
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return hit() ? fail() : FileOperations::rename(from, to);
    }
    int renameat(int from_folder, const char* from, int to_folder, const char* to) override {
        return hit() ? fail() : FileOperations::renameat(from_folder, from, to_folder, to);
    }

  private:
    // Every call but a read fails only with an error number.
    bool hit() { return ++calls_ == fail_at_ && error_ != kEndsEarly; }
    int fail() {
        failed_ = true;
        errno = error_;
        return -1;
    }

    int fail_at_;
    int error_;
    int calls_ = 0;
    bool failed_ = false;
};

}  // namespace selvano::test
