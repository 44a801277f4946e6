#include "core/commit_recovery.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/large_buffer.h"
#include "core/platform.h"
#include "core/shown_path.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

void run(const CommitHook& hook, CommitStep step) {
    if (hook)
        hook(step);
}

std::string look_at_journal() {
    return pl("\nZapisu nie można dokończyć: proszę sprawdzić plik ") + kJournalFile +
           pl(" w folderze danych i pliki, które wymienia. Dopóki on tam jest, żaden zapis nie "
              "jest możliwy.");
}

// A file that loses its last name is given back to the file system at once:
// for a file of megabytes that takes milliseconds (its cached pages and blocks
// are freed). The large old files a save replaces are held open across their
// renames, and let go by a thread of their own once the save is done, so the
// save does not wait for that. Only a matter of time: the files are replaced
// either way.
class ReplacedFiles {
  public:
    ReplacedFiles() = default;
    ReplacedFiles(const ReplacedFiles&) = delete;
    ReplacedFiles& operator=(const ReplacedFiles&) = delete;
    ~ReplacedFiles() {
        if (held_.empty())
            return;
        try {
            std::thread([held = std::move(held_)] {
                for (const int fd : held)
                    platform::close(fd);
            }).detach();
        } catch (const std::system_error&) {
            for (const int fd : held_)
                platform::close(fd);
        }
    }

    // Holds `target` when it is a plain file of a megabyte or more. Never
    // waits: a pipe in its place is not opened. Where a file held open
    // cannot be replaced (Windows), nothing is held.
    void hold(JournalFolder& folder, const fs::path& target) {
        if (platform::kOpenFileBlocksReplace)
            return;
        const int fd = folder.open_to_read(target, platform::kOpenNonBlock);
        if (fd < 0)
            return;
        platform::FileInfo status;
        if (platform::file_info(fd, status) != 0 || status.kind != platform::FileKind::regular ||
            status.size < kHeldFileBytes) {
            platform::close(fd);
            return;
        }
        held_.push_back(fd);
    }

  private:
    static constexpr std::size_t kHeldFileBytes = std::size_t{1} << 20;
    std::vector<int> held_;
};

// The whole of a work file, read without following a link.
std::string read_work_file(JournalFolder& folder, const JournalEntry& entry) {
    const auto unreadable = [&](int error) {
        return FileWriteError(pl("Nie można zapisać pliku ") + shown_path(entry.target) +
                              pl(": nie można odczytać pliku roboczego ") + shown_path(entry.work) +
                              " (" + system_reason(error) + ")");
    };
    FileOperations& files = file_operations();
    const int fd = folder.open_to_read(entry.work);
    if (fd < 0)
        throw unreadable(errno);
    std::string content;
    platform::FileInfo status;
    if (platform::file_info(fd, status) == 0 && status.size > 0)
        reserve_large(content, static_cast<size_t>(status.size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = files.read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            files.close(fd);
            throw unreadable(error);
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<size_t>(n));
    }
    files.close(fd);
    return content;
}

// Why the journal names something no save of the program names (a work file
// that is a link or no plain file, a link or a file in a folder's place, a
// device), or nothing when it names only the program's files. A target that
// is a link is the program's: the rename or removal replaces the link itself
// and never follows it.
std::string foreign_entry(JournalFolder& folder, const std::vector<JournalEntry>& entries) {
    using Kind = JournalFolder::Kind;
    for (const JournalEntry& entry : entries) {
        if (folder.kind(entry.target) == Kind::other)
            return shown_path(entry.target);
        if (entry.work.empty())
            continue;
        const Kind work = folder.kind(entry.work);
        if (work != Kind::plain && work != Kind::missing)
            return shown_path(entry.work);
    }
    return {};
}

std::string dropped_journal(const std::string& what) {
    return pl("Plik ") + kJournalFile + pl(" (dziennik zapisu) wskazuje ") + what +
           pl(", a nie plik programu w folderze danych albo w folderze turnieju (dowiązanie "
              "symboliczne, inny rodzaj pliku albo niedozwolona nazwa). Usunięto go; żadnego "
              "pliku nie zmieniono.");
}

// Drops a journal that was cut short or names other files than the
// program's. Of a journal cut short the work files are removed too: it was
// written before any target was touched. Only plain files reached without a
// link are removed.
void drop_journal(JournalFolder& folder, const std::vector<JournalEntry>& work_files,
                  const CommitHook& hook) {
    for (const JournalEntry& entry : work_files) {
        if (!entry.work.empty() && folder.kind(entry.work) == JournalFolder::Kind::plain)
            folder.remove(entry.work);
    }
    run(hook, CommitStep::remove);
    if (const int error = folder.remove(kJournalFile); error != 0 && error != ENOENT) {
        throw FileWriteError(pl("Nie można usunąć pliku ") + kJournalFile + " (" +
                             system_reason(error) + ")");
    }
    run(hook, CommitStep::fsync);
    folder.flush_folder("");
}

// Flushes every folder that holds a target (or, before the journal, a work file).
int flush_folders(JournalFolder& folder, const std::vector<JournalEntry>& entries,
                  bool of_work_files, const CommitHook& hook, fs::path& failed) {
    std::vector<fs::path> folders{""};
    for (const JournalEntry& entry : entries) {
        const fs::path& file = of_work_files ? entry.work : entry.target;
        const fs::path parent = file.parent_path();
        if (!file.empty() && std::find(folders.begin(), folders.end(), parent) == folders.end())
            folders.push_back(parent);
    }
    for (const fs::path& name : folders) {
        run(hook, CommitStep::fsync);
        if (const int error = folder.flush_folder(name)) {
            failed = name;
            return error;
        }
    }
    return 0;
}

}  // namespace

std::string target_names(const std::vector<JournalEntry>& entries) {
    std::string names;
    for (const JournalEntry& entry : entries)
        names += (names.empty() ? "" : ", ") + shown_path(entry.target);
    return names;
}

int flush_work_folders(JournalFolder& folder, const std::vector<JournalEntry>& entries,
                       const CommitHook& hook, fs::path& failed) {
    return flush_folders(folder, entries, true, hook, failed);
}

CommitRecovery replace_targets(JournalFolder& folder, const std::vector<JournalEntry>& entries,
                               Verify verify, ChecksumKind kind, const CommitHook& hook) {
    // Nothing is touched before every entry is known to go through.
    for (const JournalEntry& entry : entries) {
        if (folder.kind(entry.target) == JournalFolder::Kind::folder) {
            throw FileWriteError(pl("W miejscu pliku ") + shown_path(entry.target) +
                                 pl(" jest folder; nie można go zastąpić."));
        }
        if (verify == Verify::trusted || entry.work.empty() ||
            folder.kind(entry.work) == JournalFolder::Kind::missing) {
            continue;  // a work file renamed before the crash
        }
        const std::string content = read_work_file(folder, entry);
        if (content.size() != entry.size || content_checksum(content, kind) != entry.checksum) {
            throw FileWriteError(pl("Plik roboczy ") + shown_path(entry.work) +
                                 pl(" nie zgadza się z dziennikiem zapisu ") + kJournalFile +
                                 pl("; pliku ") + shown_path(entry.target) +
                                 pl(" nie zastąpiono. Proszę sprawdzić oba pliki."));
        }
    }

    ReplacedFiles replaced;  // let go after the journal is removed
    CommitRecovery recovery;
    for (const JournalEntry& entry : entries) {
        recovery.journal_targets.push_back(entry.target);
        if (entry.work.empty()) {
            if (folder.kind(entry.target) == JournalFolder::Kind::missing)
                continue;
            run(hook, CommitStep::remove);
            if (const int error = folder.remove(entry.target); error != 0 && error != ENOENT) {
                throw FileWriteError(pl("Nie można usunąć pliku ") + shown_path(entry.target) +
                                     " (" + system_reason(error) + ")");
            }
            recovery.completed.push_back(shown_path(entry.target));
            continue;
        }
        if (folder.kind(entry.work) == JournalFolder::Kind::missing) {
            // A save of this run wrote and flushed its work file a moment ago:
            // one missing now was lost, and the save must not pass for done.
            if (verify == Verify::trusted) {
                throw FileWriteError(pl("Plik roboczy ") + shown_path(entry.work) +
                                     pl(" zniknął przed zastąpieniem pliku ") +
                                     shown_path(entry.target) + ".");
            }
            continue;  // renamed before the crash
        }
        replaced.hold(folder, entry.target);
        run(hook, CommitStep::rename);
        if (const int error = folder.rename(entry.work, entry.target)) {
            throw FileWriteError(pl("Nie można zapisać pliku ") + shown_path(entry.target) + " (" +
                                 system_reason(error) + ")");
        }
        recovery.completed.push_back(shown_path(entry.target));
    }

    // Every target is new from here: a failure says so.
    const auto unconfirmed = [&](const std::string& what, bool journal_stays) {
        std::string text = pl("Zastąpiono pliki ") + target_names(entries) + pl(", ale ") + what;
        if (journal_stays) {
            text +=
                pl("\nProgram ponowi to, zanim znów odczyta albo zapisze te pliki, najpóźniej "
                   "przy następnym uruchomieniu.");
        }
        throw CommitPendingError(text);
    };
    fs::path failed;
    if (const int error = flush_folders(folder, entries, false, hook, failed)) {
        unconfirmed(pl("system nie potwierdził zapisu ") + folder_in_message(failed) +
                        pl(" na dysku (") + system_reason(error) + ").",
                    true);
    }
    run(hook, CommitStep::remove);
    if (const int error = folder.remove(kJournalFile); error != 0 && error != ENOENT) {
        unconfirmed(
            pl("nie można usunąć pliku ") + kJournalFile + " (" + system_reason(error) + ").",
            true);
    }
    run(hook, CommitStep::fsync);
    if (const int error = folder.flush_folder("")) {
        unconfirmed(pl("system nie potwierdził zapisu ") + folder_in_message("") +
                        pl(" na dysku (") + system_reason(error) + ").",
                    false);
    }
    return recovery;
}

CommitRecovery complete_interrupted_commit(const fs::path& data_dir, const CommitHook& hook) {
    CommitRecovery recovery;
    const fs::path journal = data_dir / kJournalFile;
    std::optional<std::string> text;
    try {
        text = read_file_as_it_is(journal);
    } catch (const FileReadError& error) {
        throw FileWriteError(error.what() + pl("; nie wiadomo, czy ostatni zapis się udał.") +
                             look_at_journal());
    }
    if (!text)
        return recovery;
    try {
        JournalFolder folder(data_dir);
        const ParsedJournal parsed = parse_journal(*text);
        if (parsed.foreign) {
            drop_journal(folder, {}, hook);
            recovery.dropped = dropped_journal(pl("nazwę, której program nie nadaje"));
            return recovery;
        }
        if (!parsed.complete) {
            // Cut short while it was written: no target was touched yet.
            drop_journal(folder, parsed.entries, hook);
            recovery.discarded = true;
            return recovery;
        }
        if (const std::string foreign = foreign_entry(folder, parsed.entries); !foreign.empty()) {
            drop_journal(folder, {}, hook);
            recovery.dropped = dropped_journal(foreign);
            return recovery;
        }
        return replace_targets(folder, parsed.entries, Verify::work_files, parsed.kind, hook);
    } catch (const CommitPendingError&) {
        throw;  // every file is new; the flush is tried again later
    } catch (const Error& error) {
        throw FileWriteError(error.what() + look_at_journal());
    }
}

std::string recovery_notice(const CommitRecovery& recovery) {
    std::string notice = recovery.dropped;
    if (recovery.completed.empty())
        return notice;
    std::string names;
    for (const std::string& name : recovery.completed) {
        if (!names.empty())
            names.append(", ");
        names.append(name);
    }
    if (!notice.empty())
        notice.append("\n");
    return notice + pl("Dokończono zapis przerwany przez awarię: ") + names + ".";
}

}  // namespace selvano
