// Rebuilding every ranking from the archive list: the tournaments are replayed
// oldest first as if each had just been ended with ranking, then baza.stt,
// Zawodnicy.stt, Daty.stt and Ranking.txt are written from the result.
#pragma once

#include <filesystem>
#include <functional>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/file_commit.h"
#include "ranking/rebuild_backup.h"
#include "reports/write_failures.h"

namespace selvano {

struct RankingRebuildResult {
    std::filesystem::path backup;  // relative to the data directory, e.g. kopia/2026-12-15_1432
    WriteFailures failures;        // files that could not be replaced
};

// Refused (Error) with nothing changed while the list is not the whole of
// baza.stt (state.archive_not_whole) or the register was read only in part.
// Keeps copies of the four old files in a new dated backup folder
// (ranking/rebuild_backup.h), replays the tournaments of state.archive_list in
// list order (each one's games become scalps dated with the tournament, the
// register ordered by ranking and written after each), then takes the
// register afresh from the resulting dated scalps (only the last RANK_GAMES
// still valid ones count), puts it in name order and then ranking order and
// writes the files. The replay happens in memory (ranking/archive_replay.h):
// each file is written once, with the bytes the step-by-step writes would
// leave. The old files are kept under second names until the save makes those
// their only names (copies of their own when the save does not happen); any
// copy still needed, baza.stt's text and the new register's empty players are
// made in threads of their own beside the replay; `progress` is called on the caller's thread and
// hears the percentage before each tournament; `hook` sees the steps of the final save (for the
// crash test), from one thread at a time. The archive list and the register are discarded at the
// end. Nothing of the four files is changed before every new content is ready and every copy is on
// disk; a failure before that throws with the files untouched (the list and
// the register must then be discarded by the caller: the register's ratings
// were reset).
RankingRebuildResult rebuild_rankings(AppState& state, const std::filesystem::path& data_dir,
                                      const Clock& clock, const std::function<void(int)>& progress,
                                      const CommitHook& hook = {});

}  // namespace selvano
