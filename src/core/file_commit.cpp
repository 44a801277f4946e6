#include "core/file_commit.h"

#include "core/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/token_reader.h"

namespace selvano {
namespace {

constexpr size_t kEarlyWritebackBytes = size_t{1} << 20;

namespace fs = std::filesystem;

// The system's reason comes in the locale's encoding (UTF-8 here); messages
// of the logic are code page 1250.
std::string reason(int error) {
    return utf8_to_cp1250(std::strerror(error)).value_or("errno " + std::to_string(error));
}

// A file as the director knows it: its path inside the data directory.
std::string shown(const fs::path& relative) {
    const std::string name = relative.generic_string();
    return utf8_to_cp1250(name).value_or(name);
}

[[noreturn]] void fail(const fs::path& relative, int error) {
    throw FileWriteError(pl("Nie można zapisać pliku ") + shown(relative) + " (" + reason(error) +
                         ")");
}

void run(const CommitHook& hook, CommitStep step) {
    if (hook)
        hook(step);
}

enum class Flush { now, later };

// Writes all of `bytes`; 0 or the errno of the write that failed.
int write_all(int fd, std::string_view bytes, const CommitHook& hook) {
    FileOperations& files = file_operations();
    size_t written = 0;
    while (written < bytes.size()) {
        run(hook, CommitStep::write);
        const ssize_t n = files.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += static_cast<size_t>(n);
    }
    return 0;
}

// Writes the pieces one after another. Small pieces are gathered in a buffer
// first, so that a content of thousands of pieces takes few writes.
int write_pieces(int fd, const std::vector<std::string_view>& pieces, const CommitHook& hook) {
    std::array<char, 64 * 1024> buffer;
    size_t used = 0;
    for (const std::string_view piece : pieces) {
        if (used + piece.size() > buffer.size()) {
            if (const int error = write_all(fd, std::string_view(buffer.data(), used), hook))
                return error;
            used = 0;
        }
        if (piece.size() > buffer.size()) {
            if (const int error = write_all(fd, piece, hook))
                return error;
            continue;
        }
        std::copy(piece.begin(), piece.end(), buffer.data() + used);
        used += piece.size();
    }
    return write_all(fd, std::string_view(buffer.data(), used), hook);
}

// A large work file left to flush later starts going to the disk now, while
// the next files are prepared; the flush then has less to wait for. Only a
// hint: the flush is what makes the file safe.
void start_writeback([[maybe_unused]] int fd, [[maybe_unused]] size_t size) {
#if defined(__linux__)
    if (size >= kEarlyWritebackBytes)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

// Writes a whole file, flushed now or left to flush_file; 0 or the errno of
// the step that failed.
int write_whole(const fs::path& path, const std::vector<std::string_view>& pieces, Flush flush,
                const CommitHook& hook) {
    FileOperations& files = file_operations();
    const int fd = files.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    int error =
        pieces.size() == 1 ? write_all(fd, pieces.front(), hook) : write_pieces(fd, pieces, hook);
    if (error == 0 && flush == Flush::now) {
        run(hook, CommitStep::fsync);
        if (files.fsync(fd) != 0 && errno != EINVAL)
            error = errno;
    }
    if (error == 0 && flush == Flush::later)
        start_writeback(fd, size);
    if (files.close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

int write_whole(const fs::path& path, std::string_view content, Flush flush,
                const CommitHook& hook) {
    return write_whole(path, std::vector<std::string_view>{content}, flush, hook);
}

// Flushes a file written earlier. Flushing the staged files one after another
// once all are written costs a fraction of flushing each as it is written: the
// system can send the data of many files in one go.
int flush_file(const fs::path& path, const CommitHook& hook) {
    run(hook, CommitStep::fsync);
    return flush_to_disk(path.c_str(), 0);
}

// Makes the names in a folder (new, renamed, removed) survive a power cut.
int flush_folder(const fs::path& folder, const CommitHook& hook) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    run(hook, CommitStep::fsync);
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    return error;
}

void flush_folders(const fs::path& data_dir, const std::vector<JournalEntry>& entries,
                   bool of_work_files, const CommitHook& hook) {
    std::set<fs::path> folders{data_dir};
    for (const JournalEntry& entry : entries) {
        const fs::path& file = of_work_files ? entry.work : entry.target;
        if (!file.empty())
            folders.insert((data_dir / file).parent_path());
    }
    for (const fs::path& folder : folders) {
        if (const int error = flush_folder(folder, hook)) {
            const fs::path inside = folder.lexically_relative(data_dir);
            fail(inside == "." ? folder.filename() : inside, error);
        }
    }
}

// Anything but a plain "no such file" counts as there.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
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
                    ::close(fd);
            }).detach();
        } catch (const std::system_error&) {
            for (const int fd : held_)
                ::close(fd);
        }
    }

    // Holds `target` when it is a plain file of a megabyte or more. Never
    // waits: a pipe in its place is not opened.
    void hold(const fs::path& target) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_size < static_cast<off_t>(kHeldFileBytes))
            return;
        const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            held_.push_back(fd);
    }

  private:
    static constexpr std::size_t kHeldFileBytes = std::size_t{1} << 20;
    std::vector<int> held_;
};

enum class Verify { work_files, trusted };

// Puts every work file of the journal in place (or removes a target), flushes
// the folders and drops the journal. After a crash the work files are checked
// against the journal first; a save that wrote and flushed them itself just
// now trusts them, and spares reading tens of megabytes again.
CommitRecovery replace_targets(const fs::path& data_dir, const std::vector<JournalEntry>& entries,
                               Verify verify, ChecksumKind kind, const CommitHook& hook) {
    ReplacedFiles replaced;  // let go after the journal is removed
    CommitRecovery recovery;
    const fs::path journal = data_dir / kJournalFile;
    for (const JournalEntry& entry : entries) {
        const fs::path target = data_dir / entry.target;
        if (entry.work.empty()) {
            if (!present(target))
                continue;
            run(hook, CommitStep::remove);
            if (::unlink(target.c_str()) != 0 && errno != ENOENT)
                fail(entry.target, errno);
            recovery.completed.push_back(shown(entry.target));
            continue;
        }
        const fs::path work = data_dir / entry.work;
        if (!present(work))
            continue;  // renamed before the crash
        if (verify == Verify::work_files) {
            std::optional<std::string> content;
            try {
                content = read_file(work);
            } catch (const FileReadError& error) {
                throw FileWriteError(pl("Nie można zapisać pliku ") + shown(entry.target) + ": " +
                                     error.what());
            }
            if (!content)
                fail(entry.work, EIO);
            if (content->size() != entry.size ||
                content_checksum(*content, kind) != entry.checksum) {
                throw FileWriteError(pl("Plik roboczy ") + shown(entry.work) +
                                     pl(" nie zgadza się z dziennikiem zapisu ") + kJournalFile +
                                     pl("; pliku ") + shown(entry.target) +
                                     pl(" nie zastąpiono. Proszę sprawdzić oba pliki."));
            }
        }
        replaced.hold(target);
        run(hook, CommitStep::rename);
        if (file_operations().rename(work.c_str(), target.c_str()) != 0)
            fail(entry.target, errno);
        recovery.completed.push_back(shown(entry.target));
    }
    flush_folders(data_dir, entries, false, hook);
    run(hook, CommitStep::remove);
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
        fail(kJournalFile, errno);
    if (const int error = flush_folder(data_dir, hook))
        fail(kJournalFile, error);
    return recovery;
}

}  // namespace

FileCommit::FileCommit(fs::path data_dir, CommitHook hook) : data_dir_(std::move(data_dir)) {
    // A hook sees the steps of two stagers one at a time.
    if (hook) {
        hook_ = [this, hook = std::move(hook)](CommitStep step) {
            const std::lock_guard lock(hook_mutex_);
            hook(step);
        };
    }
    if (present(data_dir_ / kJournalFile))
        complete_interrupted_commit(data_dir_, hook_);
}

bool FileCommit::committed() const {
    const std::lock_guard lock(mutex_);
    return journal_written_;
}

bool FileCommit::empty() const {
    const std::lock_guard lock(mutex_);
    return entries_.empty();
}

FileCommit::~FileCommit() {
    if (!journal_written_)
        drop_work_files();
}

fs::path FileCommit::relative(const fs::path& target) const {
    const fs::path inside =
        target.lexically_normal().lexically_relative(data_dir_.lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == "." ||
        inside.filename().empty()) {
        throw FileWriteError(pl("Nie można zapisać pliku ") + shown(target.filename()) +
                             pl(": leży poza folderem danych"));
    }
    return inside;
}

void FileCommit::drop_work_files() noexcept {
    for (const JournalEntry& entry : entries_) {
        if (!entry.work.empty())
            ::unlink((data_dir_ / entry.work).c_str());
    }
}

void FileCommit::stage(const fs::path& target, std::string_view content) {
    stage(target, std::vector<std::string_view>{content});
}

void FileCommit::stage(const fs::path& target, const std::vector<std::string_view>& pieces) {
    JournalEntry entry = prepare_entry(target);
    entry.size = 0;
    for (const std::string_view piece : pieces)
        entry.size += piece.size();
    if (const int error = write_whole(data_dir_ / entry.work, pieces, Flush::later, hook_)) {
        ::unlink((data_dir_ / entry.work).c_str());
        forget_entry(entry);
        fail(entry.target, error);
    }
    entry.checksum = content_checksum(pieces);
    add_entry(std::move(entry));
}

JournalEntry FileCommit::prepare_entry(const fs::path& target) {
    JournalEntry entry;
    entry.target = relative(target);
    // A folder in the target's place would fail the rename only after the
    // journal promised it, and every later save would stop on that journal.
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(data_dir_ / entry.target, ignored)))
        fail(entry.target, EISDIR);
    // An existing folder is fine; a missing one fails the write.
    fs::create_directory((data_dir_ / entry.target).parent_path(), ignored);

    const std::lock_guard lock(mutex_);
    if (journal_written_)
        throw std::logic_error("a committed save takes no more files");
    const auto same_target = [&](const JournalEntry& other) {
        return other.target == entry.target;
    };
    if (std::any_of(being_staged_.begin(), being_staged_.end(), same_target))
        throw std::logic_error("a file is staged by one thread at a time");
    fs::path work = entry.target;
    work.replace_extension(".tmp");
    const auto taken = [&](const fs::path& candidate) {
        const auto uses = [&](const JournalEntry& other) {
            return other.target != entry.target &&
                   (other.work == candidate || other.target == candidate);
        };
        return std::any_of(entries_.begin(), entries_.end(), uses) ||
               std::any_of(being_staged_.begin(), being_staged_.end(), uses);
    };
    // "A1.txt" and "A1.stt" would share "A1.tmp".
    if (taken(work) || work == entry.target)
        work = entry.target.string() + ".tmp";
    entry.work = work;
    being_staged_.push_back(entry);
    return entry;
}

void FileCommit::forget_entry(const JournalEntry& entry) {
    const std::lock_guard lock(mutex_);
    std::erase_if(being_staged_,
                  [&](const JournalEntry& other) { return other.target == entry.target; });
}

void FileCommit::add_entry(JournalEntry entry) {
    const std::lock_guard lock(mutex_);
    std::erase_if(being_staged_,
                  [&](const JournalEntry& other) { return other.target == entry.target; });
    const auto same =
        std::find_if(entries_.begin(), entries_.end(),
                     [&](const JournalEntry& other) { return other.target == entry.target; });
    if (same != entries_.end()) {
        if (!same->work.empty() && same->work != entry.work)
            ::unlink((data_dir_ / same->work).c_str());
        *same = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
}

void FileCommit::stage_made(const fs::path& target,
                            const std::function<void(const PutPiece& put)>& make) {
    JournalEntry entry = prepare_entry(target);
    const fs::path work = data_dir_ / entry.work;
    FileOperations& files = file_operations();
    // The work file is removed unless the whole content reached it.
    struct WorkFile {
        FileCommit& save;
        const JournalEntry& entry;
        int fd;
        const fs::path& path;
        bool kept = false;
        ~WorkFile() {
            if (fd >= 0)
                file_operations().close(fd);
            if (!kept) {
                ::unlink(path.c_str());
                save.forget_entry(entry);
            }
        }
    } file{*this, entry, files.open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
           work};
    if (file.fd < 0)
        fail(entry.target, errno);
    ContentChecksum checksum;
    entry.size = 0;
    make([&](std::string_view piece) {
        if (const int error = write_all(file.fd, piece, hook_))
            fail(entry.target, error);
        checksum.add(piece);
        entry.size += piece.size();
    });
    // Flushed here: a content made while it is written is made in a thread of
    // its own, which can wait for the disk while the save's caller goes on.
    run(hook_, CommitStep::fsync);
    if (files.fsync(file.fd) != 0 && errno != EINVAL)
        fail(entry.target, errno);
    const int fd = std::exchange(file.fd, -1);
    if (files.close(fd) != 0)
        fail(entry.target, errno);
    entry.checksum = checksum.hex();
    file.kept = true;
    add_entry(std::move(entry));
}

void FileCommit::stage_removal(const fs::path& target) {
    if (committed())
        throw std::logic_error("a committed save takes no more files");
    JournalEntry entry;
    entry.target = relative(target);
    add_entry(std::move(entry));  // an entry with no work file: a removal
}

void FileCommit::commit() {
    if (journal_written_)
        throw std::logic_error("a save is committed once");
    if (entries_.empty())
        return;
    // The work files' contents and names must be on disk before a journal names them.
    for (const JournalEntry& entry : entries_) {
        if (entry.work.empty())
            continue;
        if (const int error = flush_file(data_dir_ / entry.work, hook_))
            fail(entry.target, error);
    }
    flush_folders(data_dir_, entries_, true, hook_);
    const fs::path journal = data_dir_ / kJournalFile;
    std::string names;  // every message names the files of the save
    for (const JournalEntry& entry : entries_)
        names += (names.empty() ? "" : ", ") + shown(entry.target);
    // Without the journal nothing is replaced.
    const auto unchanged = [&](int error) {
        ::unlink(journal.c_str());
        throw FileWriteError(pl("Nie można zapisać plików ") + names + " (" + reason(error) +
                             pl("); żaden z nich nie został zmieniony."));
    };
    if (const int error = write_whole(journal, journal_text(entries_), Flush::now, hook_))
        unchanged(error);
    if (const int error = flush_folder(data_dir_, hook_))
        unchanged(error);
    {
        const std::lock_guard lock(mutex_);
        journal_written_ = true;
    }
    // From here the save is certain; completing it is the recovery's work.
    try {
        replace_targets(data_dir_, entries_, Verify::trusted, ChecksumKind::xxh3, hook_);
    } catch (const Error& error) {
        throw CommitPendingError(pl("Nie zastąpiono jeszcze plików ") + names + ": " +
                                 error.what() +
                                 pl("\nZapis zostanie dokończony przy następnym zapisie albo "
                                    "uruchomieniu programu."));
    }
}

CommitRecovery complete_interrupted_commit(const fs::path& data_dir, const CommitHook& hook) {
    CommitRecovery recovery;
    const fs::path journal = data_dir / kJournalFile;
    std::optional<std::string> text;
    try {
        text = read_file(journal);
    } catch (const FileReadError& error) {
        throw FileWriteError(error.what() + pl("; nie wiadomo, czy ostatni zapis się udał."));
    }
    if (!text) {
        if (present(journal)) {
            throw FileWriteError(pl("Nie można odczytać pliku ") + kJournalFile +
                                 pl(", więc nie wiadomo, czy ostatni zapis się udał."));
        }
        return recovery;
    }
    const ParsedJournal parsed = parse_journal(*text);
    if (!parsed.complete) {
        // Cut short while it was written: no target was touched yet.
        for (const JournalEntry& entry : parsed.entries) {
            if (!entry.work.empty())
                ::unlink((data_dir / entry.work).c_str());
        }
        run(hook, CommitStep::remove);
        if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
            fail(kJournalFile, errno);
        flush_folder(data_dir, hook);
        recovery.discarded = true;
        return recovery;
    }
    return replace_targets(data_dir, parsed.entries, Verify::work_files, parsed.kind, hook);
}

std::string recovery_notice(const CommitRecovery& recovery) {
    if (recovery.completed.empty())
        return {};
    std::string names;
    for (const std::string& name : recovery.completed) {
        if (!names.empty())
            names.append(", ");
        names.append(name);
    }
    return pl("Dokończono zapis przerwany przez awarię: ") + names + ".";
}

}  // namespace selvano
