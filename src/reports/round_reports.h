// The reports of an accepted round: the standings after round k
// ("<name><k>.txt") and the results of round k ("<name><k>W.txt"). They are
// written at acceptance and rebuilt for every round after a correction.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records.h"

namespace selvano {

enum class ReportMode {
    at_acceptance,  // every participant listed; short names in the results
    rebuilt,        // only participants with a game up to round k or positive points; full names
};

// `ordered` is the standings order with the withdrawn participants merged in.
std::string standings_report_text(const tournament_& tournament, int round,
                                  const std::vector<participant_*>& ordered, ReportMode mode);

std::string results_report_text(const tournament_& tournament, int round,
                                const std::vector<int>& pairs, const std::vector<int>& scores,
                                ReportMode mode);

// Write the files (creating the tournament folder when missing); FileWriteError
// naming the file or folder that could not be written.
void write_standings_report(const std::filesystem::path& data_dir, const tournament_& tournament,
                            int round, const std::vector<participant_*>& ordered, ReportMode mode);
void write_results_report(const std::filesystem::path& data_dir, const tournament_& tournament,
                          int round, const std::vector<int>& pairs, const std::vector<int>& scores,
                          ReportMode mode);

}  // namespace selvano
