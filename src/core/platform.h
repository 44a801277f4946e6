// What the operating systems do differently, and the only place where the
// logic calls them: platform_posix.cpp on Linux, platform_windows.cpp on
// Windows. Every call answers as the POSIX call of its name does: -1 (or an
// error number) with the reason in errno.
//
// File names: the program's names are code page 1250; on disk they are UTF-8
// on Linux and UTF-16 on Windows. A name relative to an open folder
// (open_in_folder, rename_in_folder ...) is given in the bytes of
// name_bytes(): the path's own bytes on Linux, UTF-8 on Windows.
//
// Folders are opened like files (kOpenFolder) to name files relative to them
// and to flush them. Windows has no such descriptor: there a folder's number
// stands for its path, and flushing it does nothing (the file system keeps
// its folders by itself).
#pragma once

#include <sys/types.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvano::platform {

// Flags of open and open_in_folder, combined with |.
enum OpenFlags : int {
    kOpenRead = 1,
    kOpenWrite = 2,     // created when missing, emptied when there
    kOpenNoFollow = 4,  // refused when the name is a symbolic link
    kOpenFolder = 8,
    kOpenNonBlock = 16,  // a named pipe in a file's place does not hold the open up
};

// Whether a file some descriptor holds open refuses to be replaced.
#ifdef _WIN32
inline constexpr bool kOpenFileBlocksReplace = true;
#else
inline constexpr bool kOpenFileBlocksReplace = false;
#endif

// Whether the file system finds a name in any letter case ("jesien" opens
// "Jesien"), as Windows' does.
#ifdef _WIN32
inline constexpr bool kNamesIgnoreCase = true;
#else
inline constexpr bool kNamesIgnoreCase = false;
#endif

enum class FileKind { regular, folder, link, other };

// What the system tells of a file: enough to know whether the same file is
// still there unchanged.
struct FileInfo {
    FileKind kind = FileKind::other;
    std::uint64_t device = 0;
    std::uint64_t file = 0;  // the inode, or the file index on Windows
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;  // Windows keeps no change time: the modification time
};

int open(const std::filesystem::path& path, int flags, int mode = 0644);
ssize_t read(int fd, void* buffer, std::size_t size);
ssize_t write(int fd, const void* buffer, std::size_t size);
int close(int fd);
// Puts what was written through `fd` on the disk (fsync, FlushFileBuffers).
int flush(int fd);
int file_info(int fd, FileInfo& info);
// The file at `path` itself, a symbolic link not followed (lstat).
int file_info_no_follow(const std::filesystem::path& path, FileInfo& info);
// The file `path` leads to (stat).
int file_info_followed(const std::filesystem::path& path, FileInfo& info);

// Puts `from` in the place of `to`, which may exist: the one call that does
// it at once (rename; MoveFileExW replacing and writing through). When
// another program holds `to` open on Windows the error is kHeldOpen.
int replace(const std::filesystem::path& from, const std::filesystem::path& to);
int remove_file(const std::filesystem::path& path);
// A second name of the same file (a hard link); -1 where the file system has none.
int link(const std::filesystem::path& existing, const std::filesystem::path& new_name);

// Relative to an open folder.
int open_in_folder(int folder, const std::string& name, int flags);
int file_info_in_folder(int folder, const std::string& name, FileInfo& info);
int rename_in_folder(int from_folder, const std::string& from, int to_folder,
                     const std::string& to);
int remove_in_folder(int folder, const std::string& name);
// The names in the folder, without "." and ".."; nullopt with errno when it cannot be listed.
std::optional<std::vector<std::string>> folder_names(int folder);

// Copies up to `size` bytes between two descriptors inside the kernel; -1
// with ENOSYS where the system cannot (the caller then copies itself).
ssize_t copy_in_kernel(int from, int to, std::size_t size);
// Starts writing `fd`'s data out now, so that the flush later waits less (a hint).
void start_write_back(int fd);
// Asks for large pages under the memory of a large buffer (a hint).
void advise_large_pages(void* begin, std::size_t size);

// vsnprintf with a full stop before every fraction, whatever the process
// locale (the screens' toolkit sets it from the desktop, and a Polish one
// writes "2,0"): this thread alone is switched to the C locale for the call.
int format_classic(char* buffer, std::size_t size, const char* format, va_list args);

// The local time of `t`.
std::tm local_time(std::time_t t);

// The error of a replacement that another program holding the file open
// refuses (Windows only; its text says so).
int held_open_error();
// The system's text for an error number, in UTF-8.
std::string error_text(int error);

// The path of a code page 1250 name, and the name bytes of a path (see above).
std::filesystem::path path_from_cp1250(std::string_view name);
std::filesystem::path path_from_name_bytes(std::string_view bytes);
std::string name_bytes(const std::filesystem::path& path);
// The same with "/" between folders, as messages show a path.
std::string generic_name_bytes(const std::filesystem::path& path);

}  // namespace selvano::platform
