// Reading a whole file. Only a file that does not exist reads as "no file";
// one that exists but cannot be opened or read to its end is an error naming
// the file and the system's reason, never a shorter or empty text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace selvano {

// Which file a name led to and when it last changed: equal identities mean
// the same file, untouched since (a save puts a new file in place, an edit in
// place moves its change times).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    static FileIdentity of(const platform::FileInfo& info);
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) = default;
};

// The identity of the file at `path` now; nullopt when it cannot be looked at.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

// The whole contents; nullopt when there is no such file. Throws FileReadError
// for any other failure, a folder in the file's place included. Messages name
// the file by `display_name`, or by its own name when that is empty.
//
// A save of several files left unfinished beside the file (a journal in its
// folder or the folder above) is finished first (core/unfinished_save.h), so
// half of a save is never read as if it were whole; when it cannot be, a file
// it names is not read (FileReadError naming the journal).
std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::string_view display_name = {});
// The same, also giving the identity the file had before it was read.
std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::string_view display_name, FileIdentity& identity);

// The same without looking for an unfinished save: for the journal and its
// work files themselves.
std::optional<std::string> read_file_as_it_is(const std::filesystem::path& path,
                                              std::string_view display_name = {});
std::optional<std::string> read_file_as_it_is(const std::filesystem::path& path,
                                              std::string_view display_name,
                                              FileIdentity& identity);

// The system's reason for `error`, in code page 1250.
std::string system_reason(int error);

// How messages name a file: its own name without the folders, code page 1250.
std::string file_display_name(const std::filesystem::path& path);

}  // namespace selvano
