#include "round/start_and_save.h"

#include "core/file_commit.h"
#include "setup/start.h"
#include "storage/tournament_files.h"

namespace selvano {

WriteFailures start_and_save_tournament(AppState& state, const std::filesystem::path& data_dir,
                                        const Clock& clock, std::string& name) {
    start_tournament(state, data_dir, clock, name);
    WriteFailures failures;
    failures.attempt([&] {
        // Through a commit like every other save, so that a save a crash
        // interrupted is finished first and never replaces this one later.
        FileCommit files(data_dir);
        stage_tournament(files, *state.current_tournament);
        files.commit();
    });
    return failures;
}

}  // namespace selvano
