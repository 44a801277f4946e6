#include "core/file_commit.h"

#include "core/commit_recovery.h"
#include "core/file_system.h"
#include "core/journal_folder.h"
#include "core/platform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/shown_path.h"
#include "core/token_reader.h"

namespace selvano {
namespace {

constexpr size_t kEarlyWritebackBytes = size_t{1} << 20;

namespace fs = std::filesystem;

// The system's reason comes in the locale's encoding (UTF-8 here); messages
// of the logic are code page 1250.
std::string reason(int error) {
    return utf8_to_cp1250(platform::error_text(error)).value_or("errno " + std::to_string(error));
}

[[noreturn]] void fail(const fs::path& relative, int error) {
    throw FileWriteError(pl("Nie można zapisać pliku ") + shown_path(relative) + " (" +
                         reason(error) + ")");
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
void start_writeback(int fd, size_t size) {
    if (size >= kEarlyWritebackBytes)
        platform::start_write_back(fd);
}

// Writes a whole file, flushed now or left to flush_file; 0 or the errno of
// the step that failed.
int write_whole(const fs::path& path, const std::vector<std::string_view>& pieces, Flush flush,
                const CommitHook& hook) {
    FileOperations& files = file_operations();
    // A link in a work file's place is never written through: the content
    // would land wherever it points.
    const int fd = files.open(path, platform::kOpenWrite | platform::kOpenNoFollow, 0644);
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
    return flush_to_disk(path, 0);
}

// Anything but a plain "no such file" counts as there.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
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
    // A save left unfinished is finished before this one stages anything
    // (the reads after it finish it too: core/unfinished_save.h).
    if (present(data_dir_ / kJournalFile)) {
        const CommitRecovery recovery = complete_interrupted_commit(data_dir_, hook_);
        if (!recovery.dropped.empty())
            throw FileWriteError(recovery.dropped +
                                 pl("\nZapisu nie wykonano; proszę go ponowić."));
    }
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
        throw FileWriteError(pl("Nie można zapisać pliku ") + shown_path(target.filename()) +
                             pl(": leży poza folderem danych"));
    }
    // Only what the recovery of its journal would accept.
    if (!is_journal_target(inside)) {
        throw FileWriteError(pl("Nie można zapisać pliku ") + shown_path(target.filename()) +
                             pl(": leży za głęboko w folderze danych albo ma niedozwoloną nazwę"));
    }
    return inside;
}

void FileCommit::drop_work_files() noexcept {
    for (const JournalEntry& entry : entries_) {
        if (!entry.work.empty())
            platform::remove_file(data_dir_ / entry.work);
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
        platform::remove_file(data_dir_ / entry.work);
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
    // journal promised it, and every later save would stop on that journal; a
    // link in its folder's place, or a device, the recovery would refuse.
    std::error_code ignored;
    {
        JournalFolder folder(data_dir_);
        switch (folder.kind(entry.target)) {
            case JournalFolder::Kind::folder:
                fail(entry.target, EISDIR);
            case JournalFolder::Kind::other:
                throw FileWriteError(pl("Nie można zapisać pliku ") + shown_path(entry.target) +
                                     pl(": w jego miejscu albo w miejscu jego folderu jest "
                                        "dowiązanie symboliczne albo inny rodzaj pliku"));
            case JournalFolder::Kind::missing:
            case JournalFolder::Kind::plain:
            case JournalFolder::Kind::link:  // the link itself is replaced, never followed
                break;
        }
    }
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
        work = fs::path(entry.target).concat(".tmp");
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
            platform::remove_file(data_dir_ / same->work);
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
                platform::remove_file(path);
                save.forget_entry(entry);
            }
        }
    } file{*this, entry, files.open(work, platform::kOpenWrite | platform::kOpenNoFollow, 0644),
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
    const std::string names = target_names(entries_);  // every message names the files of the save
    JournalFolder folder(data_dir_);
    // The work files' contents and names must be on disk before a journal names them.
    for (const JournalEntry& entry : entries_) {
        if (entry.work.empty())
            continue;
        if (const int error = flush_file(data_dir_ / entry.work, hook_))
            fail(entry.target, error);
    }
    fs::path failed;
    if (const int error = flush_work_folders(folder, entries_, hook_, failed)) {
        throw FileWriteError(pl("Nie można zapisać plików ") + names +
                             pl(": system nie potwierdził zapisu ") + folder_in_message(failed) +
                             pl(" na dysku (") + reason(error) +
                             pl("); żaden z nich nie został zmieniony."));
    }
    const fs::path journal = data_dir_ / kJournalFile;
    // Without the journal nothing is replaced.
    const auto unchanged = [&](int error) {
        platform::remove_file(journal);
        throw FileWriteError(pl("Nie można zapisać plików ") + names + " (" + reason(error) +
                             pl("); żaden z nich nie został zmieniony."));
    };
    if (const int error = write_whole(journal, journal_text(entries_), Flush::now, hook_))
        unchanged(error);
    run(hook_, CommitStep::fsync);
    if (const int error = folder.flush_folder(""))
        unchanged(error);
    {
        const std::lock_guard lock(mutex_);
        journal_written_ = true;
    }
    // From here the save is certain; completing it is the recovery's work.
    try {
        replace_targets(folder, entries_, Verify::trusted, ChecksumKind::xxh3, hook_);
    } catch (const CommitPendingError&) {
        throw;  // every target is new already
    } catch (const Error& error) {
        throw CommitPendingError(
            pl("Nie zastąpiono jeszcze wszystkich plików ") + names + ": " + error.what() +
            pl("\nZapis zostanie dokończony, zanim program znów odczyta albo zapisze któryś z "
               "nich, najpóźniej przy następnym uruchomieniu programu."));
    }
}

}  // namespace selvano
