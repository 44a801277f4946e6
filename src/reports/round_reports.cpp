/*
 * Renders the reports of an accepted round as fixed-width text and writes them into the tournament
 * folder: the standings with suffix "" and the results with "W". The standings take their rows
 * from standings_entries, so they list the same participants as the tables of report_model. In the
 * results, the mode picks full names in 22-character columns (rebuilt) or short names in 16 (at
 * acceptance).
 */
#include "reports/round_reports.h"

#include "core/text_format.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "reports/report_model.h"
#include "reports/tournament_folder.h"

namespace selvano {

std::string standings_report_text(const tournament_& tournament, int round,
                                  const std::vector<participant_*>& ordered, ReportMode mode) {
    std::string text = strprintf("%s po %d rundzie\n\n", tournament.name.c_str(), round);
    text += "MIEJSCE                                              p-ty RAZEM +/-\n";
    // A rule of 67 dashes under the column titles.
    text += std::string(67, '-') + "\n";
    for (const StandingsEntry& entry : standings_entries(round, ordered, mode)) {
        const participant_* p = entry.participant;
        const std::string name = full_name(*p);
        const char* town = p->player->town.c_str();
        // Equalised participants get two more columns: the big equalisation in points and the
        // small one in brackets.
        if (entry.eq_big != 0 || entry.eq_small != 0) {
            // Half points are divided by 2.0 and printed with one decimal: 7 becomes " 3.5".
            appendf(text, "%3d.%-23s %3d %-18s %5d %4.1f %4.1f (%d)\n", entry.place, name.c_str(),
                    p->tour_rank, town, p->small_points, p->big_points / 2.0, entry.eq_big / 2.0,
                    entry.eq_small);
        } else {
            appendf(text, "%3d.%-23s %3d %-18s %5d %4.1f\n", entry.place, name.c_str(),
                    p->tour_rank, town, p->small_points, p->big_points / 2.0);
        }
    }
    return text;
}

std::string results_report_text(const tournament_& tournament, int round,
                                const std::vector<int>& pairs, const std::vector<int>& scores,
                                ReportMode mode) {
    const ParticipantIndex index(tournament);
    const bool full = mode == ReportMode::rebuilt;
    const auto name = [&](int number) {
        const participant_& p = index.at(number);
        return full ? full_name(p) : short_name(p);
    };
    const char* right = full ? "%22s" : "%16s";
    const char* left = full ? "%-22s" : "%-16s";
    const size_t n = pairs.size();
    std::string text = strprintf("%s - Wyniki %d rundy\n\n", tournament.name.c_str(), round);
    // Tables count from 1 here, so table t holds pairs[2t - 2] and pairs[2t - 1].
    for (size_t t = 1; t <= n / 2; ++t) {
        std::string line = strprintf("%zu. ", t);
        line += strprintf(right, name(pairs[2 * t - 2]).c_str());
        line += " - ";
        line += strprintf(left, name(pairs[2 * t - 1]).c_str());
        // The score is added only once the second one is entered; otherwise the line ends with the
        // second name.
        if (2 * t - 1 < scores.size() && scores[2 * t - 1] != kNoScore) {
            line += strprintf(" %3d : %-3d", scores[2 * t - 2], scores[2 * t - 1]);
        }
        text += line + "\n";
    }
    // The bye line: the table after the last full one, e.g. table 4 for seven numbers, with its
    // player aligned like a first name.
    if (n % 2 == 1) {
        appendf(text, "%zu. ", (n + 1) / 2);
        appendf(text, right, name(pairs[n - 1]).c_str());
        text += " - PAUZA\n";
    }
    return text;
}

void write_standings_report(const std::filesystem::path& data_dir, const tournament_& tournament,
                            int round, const std::vector<participant_*>& ordered, ReportMode mode) {
    const std::string text = standings_report_text(tournament, round, ordered, mode);
    // An empty suffix gives "<name><k>.txt".
    write_round_report(data_dir, tournament.name, round, "", text);
}

void write_results_report(const std::filesystem::path& data_dir, const tournament_& tournament,
                          int round, const std::vector<int>& pairs, const std::vector<int>& scores,
                          ReportMode mode) {
    const std::string text = results_report_text(tournament, round, pairs, scores, mode);
    // "W" gives "<name><k>W.txt".
    write_round_report(data_dir, tournament.name, round, "W", text);
}

}  // namespace selvano
