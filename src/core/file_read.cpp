/*
 * Reads a whole file into a string and turns every failure into a FileReadError whose code page
 * 1250 message names the file. read_file first asks finish_save_before_use about the path and
 * refuses the read when it answers with a reason; read_file_as_it_is skips that step and does the
 * reading itself. A missing file yields nullopt, while an empty one yields an empty string. Each
 * read fills a FileIdentity from the open descriptor, the same record that file_identity builds
 * from a path.
 */
#include "core/file_read.h"

#include <cerrno>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_system.h"
#include "core/large_buffer.h"
#include "core/unfinished_save.h"

namespace selvano {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view display_name,
                       const std::string& reason) {
    // An empty display_name means the path's own file name is shown.
    const std::string name =
        display_name.empty() ? file_display_name(path) : std::string(display_name);
    throw FileReadError(pl("Nie można odczytać pliku ") + name + " (" + reason + ")");
}

[[noreturn]] void fail_unfinished(const std::filesystem::path& path, std::string_view display_name,
                                  const std::string& why) {
    const std::string name =
        display_name.empty() ? file_display_name(path) : std::string(display_name);
    throw FileReadError(pl("Nie można odczytać pliku ") + name + ": " + why);
}

}  // namespace

std::string system_reason(int error) {
    // The system's text comes in UTF-8 (the locale's encoding here).
    return utf8_to_cp1250(platform::error_text(error)).value_or("errno " + std::to_string(error));
}

std::string file_display_name(const std::filesystem::path& path) {
    const std::string name = platform::name_bytes(path.filename());
    // A name that does not convert from UTF-8 is shown as its raw bytes.
    return utf8_to_cp1250(name).value_or(name);
}

FileIdentity FileIdentity::of(const platform::FileInfo& info) {
    return {info.device, info.file, info.size, info.modified_ns, info.changed_ns};
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    platform::FileInfo info;
    // Follows links; a failing lookup or anything but a regular file at the end yields no
    // identity.
    if (platform::file_info_followed(path, info) != 0 || info.kind != platform::FileKind::regular)
        return std::nullopt;
    return FileIdentity::of(info);
}

std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::string_view display_name) {
    FileIdentity ignored;
    return read_file(path, display_name, ignored);
}

std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::string_view display_name, FileIdentity& identity) {
    // A non-empty answer is the reason the file cannot be used yet, and it becomes the message.
    if (const std::string unfinished = finish_save_before_use(path); !unfinished.empty())
        fail_unfinished(path, display_name, unfinished);
    return read_file_as_it_is(path, display_name, identity);
}

std::optional<std::string> read_file_as_it_is(const std::filesystem::path& path,
                                              std::string_view display_name) {
    FileIdentity ignored;
    return read_file_as_it_is(path, display_name, ignored);
}

std::optional<std::string> read_file_as_it_is(const std::filesystem::path& path,
                                              std::string_view display_name,
                                              FileIdentity& identity) {
    FileOperations& files = file_operations();
    const int fd = files.open(path, platform::kOpenRead, 0);
    if (fd < 0) {
        // Only "no such file" counts as absent; any other open failure throws.
        if (errno == ENOENT)
            return std::nullopt;
        fail(path, display_name, system_reason(errno));
    }
    // fail never returns, so the descriptor is closed first; a close error on this path is not
    // reported.
    auto close_and_fail = [&](const std::string& reason) {
        files.close(fd);
        fail(path, display_name, reason);
    };
    platform::FileInfo status;
    if (files.fstat(fd, &status) != 0)
        close_and_fail(system_reason(errno));
    if (status.kind == platform::FileKind::folder)
        close_and_fail(pl("w tym miejscu jest folder, a nie plik"));
    if (status.kind != platform::FileKind::regular)
        close_and_fail(pl("to nie jest zwykły plik"));
    // Taken from the open descriptor, so it describes the same file whose bytes are read below.
    identity = FileIdentity::of(status);

    // The size only sizes the text; the file is read until its end, straight
    // into the text; its spare byte lets the last read find the end without
    // growing the text.
    std::string content;
    reserve_large(content, static_cast<size_t>(status.size) + 1);
    // One byte more than the size: a 100-byte file fills 100 bytes, then a read of 0 into the
    // spare byte ends the loop with no resize.
    content.resize(static_cast<size_t>(status.size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == content.size())
            content.resize(content.size() * 2);
        const ssize_t n = files.read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            close_and_fail(system_reason(errno));
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    content.resize(got);
    // Fewer bytes than fstat reported means the file shrank or was cut while it was read.
    if (content.size() < static_cast<size_t>(status.size))
        close_and_fail(pl("odczytano mniej bajtów, niż liczy plik"));
    if (files.close(fd) != 0)
        fail(path, display_name, system_reason(errno));
    return content;
}

}  // namespace selvano
