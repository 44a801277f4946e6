#include "core/unfinished_save.h"

#include <optional>
#include <string>

#include "core/commit_journal.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "core/file_read.h"
#include "core/platform.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

bool has_journal(const fs::path& folder) {
    platform::FileInfo status;
    return platform::file_info_no_follow(folder / kJournalFile, status) == 0;
}

// Whether the journal of `data_dir` names `file` (a path under it) as a target.
bool journal_names(const fs::path& data_dir, const fs::path& file) {
    std::optional<std::string> text;
    try {
        text = read_file_as_it_is(data_dir / kJournalFile);
    } catch (const FileReadError&) {
        return true;  // a journal nobody can read may name anything
    }
    if (!text)
        return false;
    const fs::path relative = file.lexically_relative(data_dir);
    for (const JournalEntry& entry : parse_journal(*text).entries) {
        if (entry.target == relative)
            return true;
    }
    return false;
}

}  // namespace

std::string finish_save_before_use(const fs::path& file) {
    const fs::path parent = file.parent_path();
    const auto or_here = [](const fs::path& folder) {
        return folder.empty() ? fs::path(".") : folder;
    };
    const fs::path folders[] = {or_here(parent), parent.empty() || parent == "."
                                                     ? fs::path()
                                                     : or_here(parent.parent_path())};
    for (const fs::path& folder : folders) {
        if (folder.empty() || !has_journal(folder))
            continue;
        try {
            complete_interrupted_commit(folder);
        } catch (const CommitPendingError&) {
            // Every file is in place; only a flush is left to do again.
        } catch (const Error& error) {
            if (journal_names(folder, file))
                return pl("wcześniejszego zapisu nie dokończono. ") + error.what();
        }
        return {};
    }
    return {};
}

}  // namespace selvano
