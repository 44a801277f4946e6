// The reports of a freshly paired round: the pairing report to post in the
// hall ("<name><n>R.txt") and the score sheets ("<name><n>K.txt"), n being the
// round being played.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records.h"
#include "reports/write_failures.h"

namespace selvano {

std::string pairing_report_text(const tournament_& tournament, int round,
                                const std::vector<int>& pairs);
std::string score_sheets_text(const tournament_& tournament, int round,
                              const std::vector<int>& pairs);

// The rating printed on a score sheet: the override when set, else the
// register rating when it is at least 100, else 100.
double score_sheet_rating(const participant_& participant);

// Both files of the open round (rounds_played + 1), the pairing report first.
// A file that cannot be written does not stop the other one.
WriteFailures write_pairing_reports(const std::filesystem::path& data_dir,
                                    const tournament_& tournament, const std::vector<int>& pairs);

}  // namespace selvano
