// The journal of a multi-file save (see core/file_commit.h): which work file
// replaces which target, with the work file's size and checksum, and a
// checksum of the journal itself. Paths are relative to the data directory,
// in the bytes of their names on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace selvano {

struct JournalEntry {
    std::filesystem::path target;
    std::filesystem::path work;  // empty: the target is removed
    std::uint64_t size = 0;
    std::string checksum;  // of the work file's content, 32 hex digits
};

// The 128-bit BLAKE2b digest (libsodium) in lower-case hex.
std::string content_checksum(std::string_view content);
// The same for a content given in pieces, one after another.
std::string content_checksum(const std::vector<std::string_view>& pieces);

std::string journal_text(const std::vector<JournalEntry>& entries);

struct ParsedJournal {
    bool complete = false;              // every line present and the checksum right
    std::vector<JournalEntry> entries;  // all of them, or those read before the fault
};

// Never throws: a journal that does not read whole is not complete. Entries
// whose paths leave the data directory (absolute, "..", empty parts) or whose
// work file is not a ".tmp" file make the journal incomplete and are not listed.
ParsedJournal parse_journal(std::string_view text);

}  // namespace selvano
