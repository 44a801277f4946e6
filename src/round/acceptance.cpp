/*
 * Validates, books and saves the open round. check_round_acceptable refuses a round without
 * changing anything. book_round runs that check, then adds every game to the players' points and
 * histories and moves the pair and score arrays into a stored round. accept_round books the round,
 * orders the standings, builds the text reports and web pages, and stages them, the state file and
 * the removal of the open round's file in one FileCommit. Failures after booking are collected in
 * the result; they never undo the booking.
 */
#include "round/acceptance.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "reports/round_reports.h"
#include "reports/tournament_folder.h"
#include "reports/web_pages.h"
#include "round/equalisations.h"
#include "round/score_entry.h"
#include "round/standings.h"
#include "storage/open_round_file.h"

namespace selvano {
namespace {

// Totals are summed in 64 bits and checked here before they go into int fields, so an overflow is
// refused rather than wrapped.
bool fits_int(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// A table takes two adjacent slots, so slot 4 partners slot 5 and slot 5 partners slot 4.
size_t partner_slot(size_t i) {
    return i % 2 == 0 ? i + 1 : i - 1;
}

}  // namespace

void check_round_acceptable(const AppState& state) {
    if (!state.round_open || !state.current_tournament) {
        throw Error(pl("Nie rozpoczęto nowej rundy"));
    }
    const tournament_& tournament = *state.current_tournament;
    // pair_array and score_array must both hold one entry per participant. With an odd count, the
    // last slot is the bye.
    const size_t n = state.pair_array.size();
    if (static_cast<int>(n) != tournament.count() || state.score_array.size() != n) {
        throw Error(pl("Rozstawienie rundy nie zgadza się ze składem turnieju."));
    }
    if (!all_tables_scored(state.score_array))
        throw Error(pl("Nie podano wszystkich wynikow"));

    const ParticipantIndex index(tournament);
    // With 7 participants, slots 0 to 5 sit at three tables and slot 6 has the bye.
    const size_t paired = n - n % 2;
    for (size_t i = 0; i < paired; ++i) {
        const participant_& p = index.at(state.pair_array[i]);
        // A player who already has kMaxGames games cannot take one more.
        if (p.games >= kMaxGames) {
            throw CapacityError(pl("Nie można zaakceptować rundy: zawodnik ") + full_name(p) +
                                pl(" ma już ") + std::to_string(kMaxGames) +
                                pl(" partii w turnieju, więcej nie można zapisać."));
        }
        // A win is the largest gain, 2 big points, so checking it covers a draw or a loss as well.
        // The pending equalisations are checked too because book_round casts them to int.
        const std::int64_t small = std::int64_t{p.small_points} + state.score_array[i];
        const std::int64_t big = std::int64_t{p.big_points} + 2;
        const PendingEqualisation pending = pending_equalisation(p);
        if (!fits_int(small) || !fits_int(big) || !fits_int(pending.big) ||
            !fits_int(pending.small)) {
            throw CapacityError(pl("Nie można zaakceptować rundy: suma punktów zawodnika ") +
                                full_name(p) + pl(" przekroczyłaby zakres liczb."));
        }
    }
    // The bye gets 1 big point and BYE_SMALL small points, and both totals are checked for the
    // same range.
    if (n % 2 == 1) {
        const participant_& bye = index.at(state.pair_array[n - 1]);
        if (!fits_int(std::int64_t{bye.small_points} + state.settings.BYE_SMALL) ||
            !fits_int(std::int64_t{bye.big_points} + 1)) {
            throw CapacityError(pl("Nie można zaakceptować rundy: suma punktów zawodnika ") +
                                full_name(bye) + pl(" przekroczyłaby zakres liczb."));
        }
    }
}

void book_round(AppState& state) {
    // Every check runs before any change, so a refusal leaves the records untouched.
    check_round_acceptable(state);
    tournament_& tournament = *state.current_tournament;
    const ParticipantIndex index(tournament);
    const std::vector<int>& pairs = state.pair_array;
    const std::vector<int>& scores = state.score_array;
    const size_t n = pairs.size();
    const int round = tournament.rounds_played + 1;

    // The loop reaches both slots of each table, so every game is booked from both sides. For
    // example, scores 150 and 120 at slots 0 and 1 give the first player +2 big points, +150 small
    // points and one more first seat, and the second player +0 big points and +120 small points.
    for (size_t i = 0; i < n - n % 2; ++i) {
        participant_& p = index.at(pairs[i]);
        const size_t j = partner_slot(i);
        const participant_& o = index.at(pairs[j]);
        if (i % 2 == 0)
            ++p.first_seats;
        p.small_points += scores[i];
        if (scores[i] > scores[j]) {
            p.big_points += 2;
        } else if (scores[i] == scores[j]) {
            p.big_points += 1;
        }
        game_ game;
        game.opponent = pairs[j];
        game.round = round;
        // The opponent's rank is taken as it stands now, before the standings are rebuilt for this
        // round.
        game.opponent_rank = o.tour_rank;
        game.own_score = scores[i];
        game.opponent_score = scores[j];
        // Slots 0 and 1 are table 1, and slots 2 and 3 are table 2.
        game.table = static_cast<int>(i / 2) + 1;
        // Equalisations given since the previous game travel with this one
        // (checked to fit above).
        const PendingEqualisation pending = pending_equalisation(p);
        game.eq_big_delta = static_cast<int>(pending.big);
        game.eq_small_delta = static_cast<int>(pending.small);
        append_game(p, game);
    }
    if (n % 2 == 1) {
        participant_& bye = index.at(pairs[n - 1]);
        bye.big_points += 1;
        bye.small_points += state.settings.BYE_SMALL;
    }

    // Both arrays are moved into the stored round. They are cleared afterwards so they are left
    // empty, not in a moved-from state.
    tournament.rounds_played = round;
    state.round_open = false;
    auto stored = std::make_unique<round_>();
    stored->round_number = round;
    stored->pairs = std::move(state.pair_array);
    stored->scores = std::move(state.score_array);
    tournament.rounds.push_back(std::move(stored));
    state.pair_array.clear();
    state.score_array.clear();
}

std::string accepted_round_label(int rounds_played) {
    return "Po " + std::to_string(rounds_played) + " rundzie";
}

AcceptanceResult accept_round(AppState& state, const std::filesystem::path& data_dir,
                              const SaveTournament& save, const CommitHook& hook) {
    book_round(state);
    tournament_& tournament = *state.current_tournament;
    const int round = tournament.rounds_played;

    AcceptanceResult result;
    result.round_label = accepted_round_label(round);
    // The standings lines and the standings report come from this merged, ordered list before
    // take_out_withdrawn runs. The results report and the web pages are built after that call.
    std::vector<participant_*> merged = merge_withdrawn(tournament);
    order_by_points(merged);
    result.standings_lines = standings_lines(merged);
    const std::string standings_report =
        standings_report_text(tournament, round, merged, ReportMode::at_acceptance);
    take_out_withdrawn(tournament, merged);
    const round_& stored = *tournament.rounds.back();
    const std::string results_report = results_report_text(
        tournament, round, stored.pairs, stored.scores, ReportMode::at_acceptance);
    std::vector<WebPage> pages = round_pages(tournament, stored, merged, ReportMode::at_acceptance);
    // An empty WebIndex has no open round and no ending, so the index links only the accepted
    // rounds and the cross-table.
    for (WebPage& page : tournament_pages(tournament, merged, WebIndex{}))
        pages.push_back(std::move(page));

    // The records are complete; from here on a failure is only reported.
    // Every file is staged, so that the message names each one that fails;
    // then all of them are replaced together, or none.
    WriteFailures& failures = result.failures;
    std::optional<FileCommit> files;
    // If the FileCommit cannot be made, only its message is returned. The round stays booked.
    failures.attempt([&] { files.emplace(data_dir, hook); });
    if (!files)
        return result;
    failures.attempt(
        [&] { stage_round_report(*files, tournament.name, round, "", standings_report); });
    failures.attempt(
        [&] { stage_round_report(*files, tournament.name, round, "W", results_report); });
    stage_web_pages(*files, tournament.name, pages, failures);
    // The state file is staged only when a save function is given.
    if (save)
        failures.attempt([&] { save(*files, state); });
    // The removal of the open round's file is staged only when everything else staged cleanly, so
    // it is committed with them. After any failure the file stays on disk.
    if (failures.empty()) {
        failures.attempt([&] {
            files->stage_removal(open_round_file_path(data_dir, tournament.name));
            files->commit();
        });
    }
    return result;
}

}  // namespace selvano
