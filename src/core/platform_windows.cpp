// The platform layer on Windows: files are opened with CreateFileW so that
// the program's own readers never stop a save from replacing a file, and
// turned into C runtime descriptors; folders get numbers of their own that
// stand for their paths.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "core/cp1250.h"
#include "core/platform.h"
#include "core/prepared_heap.h"

namespace selvano::platform {
namespace {

namespace fs = std::filesystem;

// Folder numbers lie far above the C runtime's descriptors.
constexpr int kFirstFolder = 1 << 24;

// What the layer knows of its open descriptors: the path of every file (a
// flush through a descriptor opened to read opens the file again to write)
// and of every folder.
class OpenFiles {
  public:
    // Records the path a descriptor was opened from; a number the C runtime hands out again after
    // a close simply overwrites the old entry.
    void add(int fd, const fs::path& path) {
        const std::lock_guard lock(mutex_);
        paths_[fd] = path;
    }
    // Folder numbers count up from kFirstFolder and are never reused after remove; the path stored
    // under the number is what later calls in that folder join names onto.
    int add_folder(const fs::path& path) {
        const std::lock_guard lock(mutex_);
        const int fd = next_folder_++;
        paths_[fd] = path;
        return fd;
    }
    // Returns a copy made under the lock, so it stays valid if another thread removes the entry;
    // nullopt for a number never added or already removed.
    std::optional<fs::path> path(int fd) {
        const std::lock_guard lock(mutex_);
        const auto found = paths_.find(fd);
        if (found == paths_.end())
            return std::nullopt;
        return found->second;
    }
    // Erasing an unknown number does nothing, so close may call this for any descriptor.
    void remove(int fd) {
        const std::lock_guard lock(mutex_);
        paths_.erase(fd);
    }

  private:
    // Every member takes this lock, so calls from several threads do not race on the map or the
    // counter.
    std::mutex mutex_;
    std::map<int, fs::path> paths_;
    int next_folder_ = kFirstFolder;
};

OpenFiles& open_files() {
    // A function-local static is built on first use, and its initialisation is thread-safe in
    // C++11 and later.
    static OpenFiles files;  // the descriptors are the process's, so is this table
    return files;
}

// The C runtime's descriptors stay far below kFirstFolder, and a negative failure value is never
// taken for a folder.
bool is_folder_number(int fd) {
    return fd >= kFirstFolder;
}

// Maps a Win32 error onto the errno values the shared callers test, so ENOENT, EEXIST and the rest
// mean the same on both platforms; any code not listed becomes EIO.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ENOSYS;
        default:
            return EIO;
    }
}

int fail_with_last_error() {
    // Must run right after the failing call, before anything else can change the thread's last
    // error.
    errno = errno_of(GetLastError());
    return -1;
}

// Every sharing mode: a reader of this program never holds up a replacement.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// No security attributes and no template file; the caller's flags go straight into the attributes
// argument, so FILE_FLAG_BACKUP_SEMANTICS and FILE_FLAG_OPEN_REPARSE_POINT pass through here.
HANDLE open_handle(const fs::path& path, DWORD access, DWORD disposition, DWORD flags) {
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
}

std::int64_t nanoseconds(const FILETIME& time) {
    // 100-nanosecond steps since 1601; only equality matters.
    const std::uint64_t steps =
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // Scaled into nanoseconds to compare like the POSIX values: 3 steps become 300.
    return static_cast<std::int64_t>(steps) * 100;
}

// A handle that is not a disk file, such as a pipe or console, gets a default FileInfo and success
// rather than an error.
int info_of_handle(HANDLE handle, FileInfo& info) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        info = FileInfo{};
        return 0;
    }
    if (!GetFileInformationByHandle(handle, &data))
        return fail_with_last_error();
    // Reset first so every field this branch does not set keeps its default.
    info = FileInfo{};
    // The reparse-point test comes first: a folder link carries both attributes and must read as a
    // link, as lstat reports it.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        info.kind = FileKind::link;
    else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        info.kind = FileKind::folder;
    else
        info.kind = FileKind::regular;
    // Volume serial and 64-bit file index together identify the file, in the part st_dev and
    // st_ino play on POSIX.
    info.device = data.dwVolumeSerialNumber;
    // The two 32-bit halves join as high << 32 | low: high 1 and low 5 give 4294967301.
    info.file = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.modified_ns = nanoseconds(data.ftLastWriteTime);
    // No separate status-change time is read here, so changed_ns repeats the write time.
    info.changed_ns = info.modified_ns;
    return 0;
}

int info_of_path(const fs::path& path, FileInfo& info, bool follow) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all; without following,
    // FILE_FLAG_OPEN_REPARSE_POINT makes the link itself answer, as lstat does.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE handle = open_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, flags);
    if (handle == INVALID_HANDLE_VALUE)
        return fail_with_last_error();
    const int result = info_of_handle(handle, info);
    // errno is kept as the query left it across the cleanup.
    const int error = errno;
    CloseHandle(handle);
    errno = error;
    return result;
}

// No handle is held for a folder: the path is checked to exist and be a folder, then stored under
// a new number, and later calls work on that stored path.
int open_folder(const fs::path& path, int flags) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return fail_with_last_error();
    // A folder that is a link or junction is refused with ELOOP, the errno O_NOFOLLOW gives on
    // POSIX.
    if ((flags & kOpenNoFollow) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        errno = ELOOP;
        return -1;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return -1;
    }
    return open_files().add_folder(path);
}

// An unknown folder number gives an empty path, which every caller turns into EBADF; the name is
// taken as UTF-8 bytes.
fs::path in_folder(int folder, const std::string& name) {
    const std::optional<fs::path> path = open_files().path(folder);
    return path ? *path / path_from_name_bytes(name) : fs::path();
}

// Two passes: the first call measures the wide length, the second converts into a string of
// exactly that size. Empty input returns early because a zero length is an error to this call.
std::wstring wide_of_utf8(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

// mode is ignored, as Windows files have no POSIX permission bits. Folders get a number; files are
// opened through CreateFileW, wrapped in a C runtime descriptor, and their path is recorded for
// flush.
int open(const fs::path& path, int flags, int /*mode*/) {
    if (flags & kOpenFolder)
        return open_folder(path, flags);
    // Writing always creates or truncates, like O_CREAT | O_TRUNC on POSIX; reading needs the file
    // to exist.
    const bool write = flags & kOpenWrite;
    DWORD extra = FILE_ATTRIBUTE_NORMAL;
    if (flags & kOpenNoFollow)
        extra |= FILE_FLAG_OPEN_REPARSE_POINT;
    // A folder opened to read answers "a folder" to file_info, as on Linux.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (!write && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        extra |= FILE_FLAG_BACKUP_SEMANTICS;
    const HANDLE handle = open_handle(path, write ? GENERIC_WRITE : GENERIC_READ,
                                      write ? CREATE_ALWAYS : OPEN_EXISTING, extra);
    if (handle == INVALID_HANDLE_VALUE)
        return fail_with_last_error();
    // On success the descriptor owns the handle and only _close may release it; on failure the
    // handle is still this function's to close.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   (write ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        // Any failure to wrap the handle is reported as EMFILE.
        errno = EMFILE;
        return -1;
    }
    // Recorded only after success, so the table holds only descriptors the runtime actually gave
    // out.
    open_files().add(fd, path);
    return fd;
}

ssize_t read(int fd, void* buffer, std::size_t size) {
    // _read takes an unsigned count and returns int, so a request is clamped to INT_MAX: asking
    // for 3 GiB returns at most 2147483647 bytes, and the caller loops as for any short read.
    return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

ssize_t write(int fd, const void* buffer, std::size_t size) {
    // Clamped to INT_MAX for the same reason as read; the caller writes the rest.
    return _write(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int close(int fd) {
    // Removed first, so a folder number leaves the table even though there is nothing else to
    // close; file descriptors then go to _close, which also closes the handle under them.
    open_files().remove(fd);
    if (is_folder_number(fd))
        return 0;
    return _close(fd);
}

int flush(int fd) {
    // Windows keeps its folders on disk by itself.
    if (is_folder_number(fd))
        return 0;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    // FlushFileBuffers needs write access; on a descriptor opened to read it fails with
    // ERROR_ACCESS_DENIED, the one case retried below.
    if (FlushFileBuffers(handle))
        return 0;
    if (GetLastError() != ERROR_ACCESS_DENIED)
        return fail_with_last_error();
    // Opened to read: the flush needs a handle that may write.
    const std::optional<fs::path> path = open_files().path(fd);
    if (!path) {
        errno = EBADF;
        return -1;
    }
    // A second, writable handle on the recorded path; the sharing mode every handle here uses lets
    // it open beside the reader.
    const HANDLE writer = open_handle(*path, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (writer == INVALID_HANDLE_VALUE)
        return fail_with_last_error();
    const bool flushed = FlushFileBuffers(writer);
    // Read before CloseHandle, which could overwrite the last error.
    const DWORD error = GetLastError();
    CloseHandle(writer);
    if (!flushed) {
        errno = errno_of(error);
        return -1;
    }
    return 0;
}

int file_info(int fd, FileInfo& info) {
    // Folder numbers have no handle, so their information comes from the recorded path with links
    // followed; file descriptors are queried through their handle.
    if (is_folder_number(fd)) {
        const std::optional<fs::path> path = open_files().path(fd);
        if (!path) {
            errno = EBADF;
            return -1;
        }
        return info_of_path(*path, info, true);
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    return info_of_handle(handle, info);
}

int file_info_no_follow(const fs::path& path, FileInfo& info) {
    return info_of_path(path, info, false);
}

int file_info_followed(const fs::path& path, FileInfo& info) {
    return info_of_path(path, info, true);
}

int replace(const fs::path& from, const fs::path& to) {
    // MOVEFILE_REPLACE_EXISTING overwrites an existing target as rename does;
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    // Refused while another program holds the target open (denied access, or
    // a sharing violation): the message asks to close it.
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                    error == ERROR_LOCK_VIOLATION
                ? held_open_error()
                : errno_of(error);
    return -1;
}

int remove_file(const fs::path& path) {
    return DeleteFileW(path.c_str()) ? 0 : fail_with_last_error();
}

int link(const fs::path& existing, const fs::path& new_name) {
    // CreateHardLinkW takes the new name first, the reverse of link's order.
    return CreateHardLinkW(new_name.c_str(), existing.c_str(), nullptr) ? 0
                                                                        : fail_with_last_error();
}

int open_in_folder(int folder, const std::string& name, int flags) {
    const fs::path path = in_folder(folder, name);
    if (path.empty()) {
        errno = EBADF;
        return -1;
    }
    // The two-argument call takes open's declared default for mode, which open ignores anyway.
    return open(path, flags);
}

int file_info_in_folder(int folder, const std::string& name, FileInfo& info) {
    const fs::path path = in_folder(folder, name);
    if (path.empty()) {
        errno = EBADF;
        return -1;
    }
    // A name in a folder is never followed, like fstatat with AT_SYMLINK_NOFOLLOW on POSIX.
    return file_info_no_follow(path, info);
}

int rename_in_folder(int from_folder, const std::string& from, int to_folder,
                     const std::string& to) {
    // Both names are resolved before anything moves; either folder unknown gives EBADF. The move
    // is replace, so an existing target is overwritten.
    const fs::path from_path = in_folder(from_folder, from);
    const fs::path to_path = in_folder(to_folder, to);
    if (from_path.empty() || to_path.empty()) {
        errno = EBADF;
        return -1;
    }
    return replace(from_path, to_path);
}

int remove_in_folder(int folder, const std::string& name) {
    const fs::path path = in_folder(folder, name);
    if (path.empty()) {
        errno = EBADF;
        return -1;
    }
    return remove_file(path);
}

// The whole listing fails together: an error at any step drops the names gathered and returns
// nullopt. The iterator leaves out "." and "..", which the POSIX listing skips by hand.
std::optional<std::vector<std::string>> folder_names(int folder) {
    const std::optional<fs::path> path = open_files().path(folder);
    if (!path) {
        errno = EBADF;
        return std::nullopt;
    }
    std::error_code error;
    std::vector<std::string> names;
    // increment(error) is used instead of ++ so a failing step reports through error instead of
    // throwing.
    for (fs::directory_iterator it(*path, error), end; !error && it != end; it.increment(error))
        names.push_back(name_bytes(it->path().filename()));
    if (error) {
        errno = error.value();
        return std::nullopt;
    }
    return names;
}

ssize_t copy_in_kernel(int, int, std::size_t) {
    errno = ENOSYS;  // the caller copies through its own buffer
    return -1;
}

// No early write-back is started on Windows.
void start_write_back(int) {}

// Large pages need a privilege a director's account does not have.
void advise_large_pages(void*, std::size_t) {}

// Switches only this thread to the C locale around vsnprintf, so the decimal point is '.', then
// restores the locale and the thread-locale mode. The name is copied into a string because the
// next setlocale may overwrite the text the returned pointer shows.
int format_classic(char* buffer, std::size_t size, const char* format, va_list args) {
    const int previous_mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    std::setlocale(LC_ALL, "C");
    const int length = std::vsnprintf(buffer, size, format, args);
    std::setlocale(LC_ALL, previous.c_str());
    _configthreadlocale(previous_mode);
    return length;
}

std::tm local_time(std::time_t t) {
    std::tm local{};
    // localtime_s takes its arguments in the reverse order of localtime_r.
    localtime_s(&local, &t);
    return local;
}

int held_open_error() {
    // errno_of also gives EBUSY for a sharing or lock violation, so error_text shows the held-open
    // message for those as well.
    return EBUSY;
}

std::string error_text(int error) {
    // Only held_open_error gets the program's own Polish message; every other code goes through
    // strerror.
    if (error == held_open_error())
        return "plik jest otwarty w innym programie albo chroniony przed zapisem - proszę "
               "zamknąć ten program i spróbować ponownie";
    return std::strerror(error);
}

fs::path path_from_cp1250(std::string_view name) {
    // The program's own table of the code page, not the system's.
    std::wstring wide;
    wide.reserve(name.size());
    // Bytes below 0x80 map to themselves and the rest go through cp1250_to_unicode, one wide
    // character per byte, so the path has as many characters as the name has bytes.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        wide.push_back(static_cast<wchar_t>(byte < 0x80 ? byte : cp1250_to_unicode(byte)));
    }
    return fs::path(wide);
}

fs::path path_from_name_bytes(std::string_view bytes) {
    // Name bytes are UTF-8 here, the form name_bytes gives back, so the two convert into each
    // other.
    return fs::path(wide_of_utf8(bytes));
}

std::string generic_name_bytes(const fs::path& path) {
    // generic_wstring turns backslashes into forward slashes before the UTF-8 conversion, giving
    // the POSIX separators.
    return name_bytes(fs::path(path.generic_wstring()));
}

// The same two-pass measure-then-convert as wide_of_utf8, from wide characters to UTF-8.
std::string name_bytes(const fs::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// An empty jthread, so there is nothing to join.
std::jthread prepare_heap() {
    // The Windows heap keeps freed memory by itself.
    return {};
}

}  // namespace selvano::platform

#endif
