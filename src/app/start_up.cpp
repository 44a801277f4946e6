#include "app/start_up.h"

#include <algorithm>
#include <vector>

#include "app/settings_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "core/platform.h"
#include "core/stray_work_files.h"
#include "register/kept_register.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

std::string in_cp1250(const fs::path& path) {
    const std::string name = platform::generic_name_bytes(path);
    return utf8_to_cp1250(name).value_or(name);
}

// The end with ranking saves the state file, baza.stt and the register files
// together, and only then writes the final reports and Ranking.txt. A journal
// of that save finished now means those were never written: the start says
// which files lag behind and how the director writes them. (The other saves
// with baza.stt either have no state file, the rebuild, or save the final
// reports with it, the edit of an archived tournament.)
std::string lagging_end_reports(const std::vector<fs::path>& targets) {
    const auto named = [&](const fs::path& file) {
        return std::find(targets.begin(), targets.end(), file) != targets.end();
    };
    if (!named("baza.stt"))
        return {};
    for (const fs::path& target : targets) {
        const fs::path folder = target.parent_path();
        if (folder.empty() || target.filename() != fs::path(folder).concat(".stt") ||
            named(folder / fs::path(folder).concat(".txt"))) {
            continue;
        }
        const std::string name = in_cp1250(folder);
        return pl("Awaria przerwała zakończenie turnieju ") + name +
               pl(" z rankingiem: turniej, baza turniejów i rejestr zawodników są już zapisane, "
                  "ale klasyfikacji końcowej (") +
               name + "/" + name + pl(".txt), historii zawodników (") + name + "/" + name +
               pl("HH.txt) i listy rankingowej Ranking.txt nie zapisano albo są nieaktualne.\n"
                  "Aby zapisać klasyfikację i historie: „Kontynuacja Turnieju”, turniej ") +
               name +
               pl(", potem „Zakończ Turniej (bez rankingu)”. Aby zapisać listę rankingową: "
                  "„Baza turniejów”, potem „Aktualizuj Rankingi”.");
    }
    return {};
}

}  // namespace

StartUpNotice start_up(const std::filesystem::path& data_dir) {
    CommitRecovery recovery;
    try {
        recovery = complete_interrupted_commit(data_dir);
    } catch (const Error& error) {
        return {pl("Nie udało się dokończyć zapisu przerwanego przez awarię.\n") + error.what(),
                true};
    }
    // No journal is left: no work file is needed any more.
    remove_stray_work_files(data_dir);
    std::string text = recovery_notice(recovery);
    if (const std::string reports = lagging_end_reports(recovery.journal_targets);
        !reports.empty()) {
        text += (text.empty() ? "" : "\n") + reports;
    }
    return {text, false};
}

void start_reading_register(const std::filesystem::path& data_dir, AppState& state,
                            const Clock& clock) {
    Settings settings;
    try {
        settings = read_settings(data_dir).settings;
    } catch (const std::exception&) {
        return;
    }
    preload_register(data_dir, state, settings, clock.now());
}

}  // namespace selvano
