// The journal of a multi-file save (see core/file_commit.h): which work file
// replaces which target, with the work file's size and checksum, and a
// checksum of the journal itself. Paths are relative to the data directory,
// in the bytes of their names on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// How a journal's checksums are made. They find a work file that is not what
// the journal promised (cut short, changed), not a forgery: anyone who could
// forge one could replace the data files themselves. Journals are written
// with XXH3 (128 bits, tens of times faster on files of megabytes); those of
// earlier versions of the program used BLAKE2b (128 bits) and are still read.
enum class ChecksumKind { xxh3, blake2b };

// The 128-bit digest in lower-case hex (32 digits).
std::string content_checksum(std::string_view content, ChecksumKind kind = ChecksumKind::xxh3);
// The same for a content given in pieces, one after another.
std::string content_checksum(const std::vector<std::string_view>& pieces,
                             ChecksumKind kind = ChecksumKind::xxh3);

// The checksum (XXH3) of a content given a piece at a time, as it is made.
class ContentChecksum {
  public:
    ContentChecksum();
    ~ContentChecksum();
    ContentChecksum(const ContentChecksum&) = delete;
    ContentChecksum& operator=(const ContentChecksum&) = delete;

    void add(std::string_view piece);
    // What content_checksum gives for all the pieces added, one after another.
    std::string hex() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The journal's text; the checksums of `entries` must be of `kind`.
std::string journal_text(const std::vector<JournalEntry>& entries,
                         ChecksumKind kind = ChecksumKind::xxh3);

struct ParsedJournal {
    bool complete = false;                   // every line present and the checksum right
    bool foreign = false;                    // an entry names what no save of the program names
    ChecksumKind kind = ChecksumKind::xxh3;  // of every checksum in it
    std::vector<JournalEntry> entries;       // all of them, or those read before the fault
};

// A name a journal may give a target: a file directly in the data directory,
// in a folder of it, or in the web pages' folder "www" of such a folder (one
// or two parts, or three with "www" in the middle; none empty, "." or ".."),
// not absolute, without a NUL, control or DEL byte.
bool is_journal_target(const std::filesystem::path& path);

// Whether `work` is the work file a save gives `target`: the target's name
// with the extension ".tmp" (Daty.stt -> Daty.tmp), or with ".tmp" added
// (Liga.rnd -> Liga.rnd.tmp) when the first is taken; never the target itself.
bool is_work_file_of(const std::filesystem::path& work, const std::filesystem::path& target);

// Never throws: a journal that does not read whole is not complete. An entry
// whose target is not a journal target, or whose work file is not that
// target's work file, makes the journal incomplete and foreign; the entries
// before it are listed, it and those after it are not.
ParsedJournal parse_journal(std::string_view text);

}  // namespace selvano
