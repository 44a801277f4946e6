// "Eksport CSV": the standings and the cross-table of the current tournament
// as spreadsheet files in its folder, "<name>_klasyfikacja.csv" and
// "<name>_tabela.csv" (UTF-8, RFC 4180). The standings are those after the
// rounds accepted so far, the withdrawn participants among them; the
// cross-table is built from the stored rounds. Nothing in the records changes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "reports/write_failures.h"

namespace selvano {

struct StandingsExport {
    std::vector<std::string> files;  // as shown: "<name>/<file>", code page 1250
    WriteFailures failures;          // both files are replaced together, or neither
};

std::string standings_csv_name(const std::string& name);    // "<name>_klasyfikacja.csv"
std::string cross_table_csv_name(const std::string& name);  // "<name>_tabela.csv"

StandingsExport export_standings_csv(const AppState& state, const std::filesystem::path& data_dir);

}  // namespace selvano
