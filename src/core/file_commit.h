// All-or-nothing saves of several files. An operation that changes more than
// one file (the register's two files, the acceptance's state file and
// reports, the ending, the rebuild) stages every new file, then commits them
// together: after a crash at any moment the files are either all old or all
// new, each one whole.
//
// How to use it:
//
//     FileCommit files(data_dir);              // completes an interrupted save first
//     files.stage(data_dir / "Zawodnicy.stt", players_text);
//     files.stage(data_dir / "Daty.stt", dates_text);
//     files.stage_removal(data_dir / name / (name + ".rnd"));  // optional
//     files.commit();                          // nothing is replaced before this
//
// An append is staged as the whole new file. Every target lies in the data
// directory or a folder of it. Ready-made stagers: stage_register and
// stage_names_in_archive (register/register_files.h), stage_tournament,
// stage_archive_append and stage_archive (storage/tournament_files.h),
// stage_round_report (reports/tournament_folder.h); the open round's file is
// removed with stage_removal(open_round_file_path(...)) (storage/open_round_file.h).
// An operation that takes a CommitHook and passes it here can be added to the
// crash test (tests/logic/crash_safety_test.cpp). Leaving the scope without commit() (an
// exception while preparing the contents) removes the work files and changes
// nothing. stage() and commit() throw FileWriteError naming the file.
//
// Protocol: each staged file goes to a work file that is written and flushed;
// then the journal (kJournalFile in the data directory) naming each work file,
// its target, size and checksum is written and flushed; then each work file is
// renamed over its target, the folders are flushed and the journal removed.
// complete_interrupted_commit() finishes a journal left by a crash.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/commit_journal.h"
#include "core/errors.h"

namespace selvano {

inline constexpr const char* kJournalFile = "Zapis.jrn";

// The steps that touch the disk; a test hook can stop the process before any
// one of them to check what a crash there leaves.
enum class CommitStep { write, fsync, rename, remove };
using CommitHook = std::function<void(CommitStep)>;

// The journal is on disk but a target could not be replaced yet, or every
// target is replaced but a folder could not be flushed: the save is certain.
// The message says which; what is left is finished before any of its files
// is read or written again, at the latest by the next start.
class CommitPendingError : public FileWriteError {
  public:
    using FileWriteError::FileWriteError;
};

class FileCommit {
  public:
    // Completes a journal an earlier save left behind (throws FileWriteError
    // when that fails, so nothing is staged over files still being replaced,
    // and when it was dropped as naming other files, to say so).
    explicit FileCommit(std::filesystem::path data_dir, CommitHook hook = {});
    ~FileCommit();
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;

    // Writes `content` to the target's work file now; the target itself is
    // replaced only by commit(). A missing folder of the target is created.
    // Staging a target again replaces its earlier content.
    void stage(const std::filesystem::path& target, std::string_view content);
    // The same for a content given in pieces, written one after another.
    void stage(const std::filesystem::path& target, const std::vector<std::string_view>& pieces);
    // The same for a content made while it is written, for a file too large to
    // be put together first: `make` hands the content to `put` a piece at a
    // time, in order, and each piece goes to the work file and into the
    // checksum at once; the work file is flushed before this returns. When
    // `make` throws, the work file is removed, nothing is staged and the
    // exception goes on.
    //
    // Two threads may stage at once, each its own target (two large contents
    // made side by side); commit() comes after both have returned.
    using PutPiece = std::function<void(std::string_view)>;
    void stage_made(const std::filesystem::path& target,
                    const std::function<void(const PutPiece& put)>& make);
    // The target is deleted by commit() (nothing when it is already missing).
    void stage_removal(const std::filesystem::path& target);

    // Replaces every staged target. Once the journal is on disk the save is
    // certain: a failure after that point leaves the journal and throws
    // CommitPendingError; the next read of a file it names (read_file), the
    // next FileCommit or the next start of the program finishes it, so nothing
    // read before it is finished can be written over it.
    void commit();

    const std::filesystem::path& data_dir() const { return data_dir_; }
    // The journal is on disk: every target is replaced, now or by the recovery.
    bool committed() const;
    bool empty() const;

  private:
    std::filesystem::path relative(const std::filesystem::path& target) const;
    void drop_work_files() noexcept;
    // A new entry for `target` with its work file's name, the target checked
    // and its folder made; not yet in the journal's list, but its work file's
    // name is held (`being_staged_`) until add_entry or forget_entry.
    JournalEntry prepare_entry(const std::filesystem::path& target);
    // Puts an entry in the list, in place of one for the same target (whose
    // work file, if another, is removed).
    void add_entry(JournalEntry entry);
    // Lets go of the name of a work file that was not staged.
    void forget_entry(const JournalEntry& entry);

    std::filesystem::path data_dir_;
    mutable std::mutex mutex_;  // entries_, being_staged_ and journal_written_
    std::mutex hook_mutex_;     // the hook's calls, one at a time
    CommitHook hook_;
    std::vector<JournalEntry> entries_;
    std::vector<JournalEntry> being_staged_;  // entries whose work files are being written
    bool journal_written_ = false;
};

// What the start of the program found.
struct CommitRecovery {
    std::vector<std::string> completed;  // targets replaced or removed now (code page 1250)
    bool discarded = false;              // a journal cut short was dropped, old files kept
    std::string dropped;  // why a journal naming other files than the program's was dropped
    std::vector<std::filesystem::path> journal_targets;  // every target of a journal finished
};

// Finishes a save that a crash interrupted: every work file the journal names
// that still exists (with the size and checksum the journal gives) is renamed
// over its target; those renamed before the crash are skipped, so doing this
// again after another crash is safe. A journal cut short or failing its own
// checksum was written before any target was touched: it is dropped with its
// work files. A journal that names anything but plain files directly in the
// data directory or in a folder of it, each with its own work file, reached
// without a symbolic link (core/journal_folder.h), is dropped and nothing it
// names is touched (`dropped` says so). Throws FileWriteError, naming
// kJournalFile, when the journal cannot be finished (a work file that does
// not match, a folder in a target's place, a failing rename); it then stays.
CommitRecovery complete_interrupted_commit(const std::filesystem::path& data_dir,
                                           const CommitHook& hook = {});

// The one-time notice for the director ("Dokończono zapis przerwany przez
// awarię: …"), empty when nothing was completed.
std::string recovery_notice(const CommitRecovery& recovery);

}  // namespace selvano
