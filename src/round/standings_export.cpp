/*
 * Writes the current tournament's standings and cross-table as two CSV files in the tournament's
 * folder. Both texts are built first, from the withdrawn-merged list ordered by points. They are
 * then staged into one FileCommit and committed together. An exception from the commit steps is
 * recorded in the result's WriteFailures and does not propagate.
 */
#include "round/standings_export.h"

#include <optional>

#include "core/file_commit.h"
#include "core/tournament_paths.h"
#include "pairing/round_table.h"
#include "reports/cross_table.h"
#include "reports/csv_export.h"
#include "reports/report_model.h"
#include "reports/tournament_folder.h"
#include "round/standings.h"

namespace selvano {

std::string standings_csv_name(const std::string& name) {
    return name + "_klasyfikacja.csv";
}

std::string cross_table_csv_name(const std::string& name) {
    return name + "_tabela.csv";
}

StandingsExport export_standings_csv(const AppState& state, const std::filesystem::path& data_dir) {
    const tournament_& tournament = current_tournament(state);
    // Unlike show_standings, nothing is taken out afterwards, so the tournament's active list
    // keeps its order.
    std::vector<participant_*> ordered = merge_withdrawn(tournament);
    order_by_points(ordered);
    const std::string& name = tournament.name;
    const std::pair<std::string, std::string> files[] = {
        {standings_csv_name(name), csv_text(standings_table(tournament, tournament.rounds_played,
                                                            ordered, ReportMode::at_acceptance))},
        {cross_table_csv_name(name), csv_text(cross_table(tournament, ordered))},
    };

    StandingsExport result;
    std::optional<FileCommit> commit;
    // If the commit cannot even be set up, nothing is staged and the failure is returned alone.
    result.failures.attempt([&] { commit.emplace(data_dir); });
    if (!commit)
        return result;
    result.failures.attempt([&] {
        make_tournament_folder(data_dir, name);
        for (const auto& [file, text] : files)
            commit->stage(tournament_file(data_dir, name, file), text);
        commit->commit();
    });
    // The files are named only when the whole commit went through.
    if (result.failures.empty()) {
        for (const auto& [file, text] : files)
            result.files.push_back(name + "/" + file);
    }
    return result;
}

}  // namespace selvano
