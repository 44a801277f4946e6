/*
 * Turns a round's pairing list, start numbers taken two at a time with a lone last number for the
 * bye, into the pairing report and the score sheets, and writes both with the web pages. Each
 * number is looked up through ParticipantIndex. write_pairing_reports builds both texts for the
 * round after the last one played before writing anything.
 */
#include "reports/pairing_reports.h"

#include "core/cp1250.h"
#include "core/text_format.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "reports/tournament_folder.h"
#include "reports/web_pages.h"

namespace selvano {
namespace {

const std::string kRule72(72, '-');

}  // namespace

std::string pairing_report_text(const tournament_& tournament, int round,
                                const std::vector<int>& pairs) {
    const ParticipantIndex index(tournament);
    const size_t n = pairs.size();
    std::string text =
        strprintf("%s - Rozstawienie do %d rundy\n\n", tournament.name.c_str(), round);
    std::string line;
    for (size_t i = 0; i < n; ++i) {
        const std::string name = full_name(index.at(pairs[i]));
        const bool first_seat = i % 2 == 0;
        // Entries 4 and 5 belong to table 3.
        if (first_seat)
            line = strprintf("%zu. ", i / 2 + 1);
        // The first name is right-aligned in 30 characters and the second left-aligned, so the " -
        // " between them lines up from table to table.
        line += strprintf(first_seat ? "%30s" : "%-30s", name.c_str());
        if (first_seat)
            line += " - ";
        // An odd count leaves the last number without an opponent. With 7 numbers, the seventh
        // opens table 4, which is closed with PAUZA at once because no second seat follows.
        const bool bye = n % 2 == 1 && i == n - 1;
        if (bye)
            line += "PAUZA";
        if (!first_seat || bye)
            text += line + "\n";
    }
    return text;
}

double score_sheet_rating(const participant_& participant) {
    // A negative override means none is set.
    if (participant.rank_override >= 0.0f)
        return participant.rank_override;
    if (participant.player->rank >= 100.0f)
        return participant.player->rank;
    return 100.0;
}

std::string score_sheets_text(const tournament_& tournament, int round,
                              const std::vector<int>& pairs) {
    const ParticipantIndex index(tournament);
    // Drops a lone last number, so the bye gets no sheet: 7 numbers give sheets for 3 tables.
    const size_t paired = pairs.size() - pairs.size() % 2;
    std::string text = "\n";
    for (size_t i = 0; i < paired; ++i) {
        const participant_& p = index.at(pairs[i]);
        if (i % 2 == 0) {
            text += "RUNDA: " + std::to_string(round) + pl(" - STÓŁ: ") +
                    std::to_string(i / 2 + 1) + "\n";
            text += kRule72 + "\n";
            text += "  NR  ZAWODNIK                       RANKING PUNKTY  WYNIK    PODPISY   \n\n";
        }
        // big_points counts halves: 5 prints as 2.5.
        text += strprintf(" %3d  %-30s %3.2f   %2.1f \n\n", p.number, full_name(p).c_str(),
                          score_sheet_rating(p), p.big_points / 2.0);
        if (i % 2 == 1)
            text += kRule72 + "\n\n";
    }
    return text;
}

WriteFailures write_pairing_reports(const std::filesystem::path& data_dir,
                                    const tournament_& tournament, const std::vector<int>& pairs) {
    // The round being paired is the one after the last one played.
    const int round = tournament.rounds_played + 1;
    const std::string pairing = pairing_report_text(tournament, round, pairs);
    const std::string sheets = score_sheets_text(tournament, round, pairs);
    WriteFailures failures;
    failures.attempt([&] { write_round_report(data_dir, tournament.name, round, "R", pairing); });
    failures.attempt([&] { write_round_report(data_dir, tournament.name, round, "K", sheets); });
    failures.add(write_web_pages(data_dir, tournament.name, pairing_pages(tournament, pairs)));
    return failures;
}

}  // namespace selvano
