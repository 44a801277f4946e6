/*
 * Recomputes every participant's points, games and history entries by replaying the stored rounds,
 * with or without rewriting each round's reports. check_rebuild_possible runs the same arithmetic
 * in 64 bits on a copy of the totals and refuses before anything changes. replay then takes back
 * byes, resets the booked points, books each round, calls a per-round hook and adds the
 * equalisations given after each last game. replay_history uses the replay alone;
 * rebuild_from_history stages reports, pages and the save in one FileCommit, committed only when
 * nothing failed.
 */
#include "round/rebuild.h"

#include "core/file_commit.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/player_names.h"
#include "pairing/round_table.h"
#include "reports/round_reports.h"
#include "reports/tournament_folder.h"
#include "reports/web_pages.h"
#include "round/standings.h"

namespace selvano {
namespace {

// Seats 0 and 1 face each other, then 2 and 3, and so on; the callers never pass the bye slot of
// an odd array.
size_t partner_slot(size_t i) {
    return i % 2 == 0 ? i + 1 : i - 1;
}

bool fits_int(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

template <typename Each>
void for_each_participant(const tournament_& tournament, Each&& each) {
    for (const auto& participant : tournament.participants)
        each(*participant);
    for (const auto& entry : tournament.withdrawn)
        each(*entry.participant);
}

// Equalisations given since the participant's last booked game.
std::int64_t pending_eq_big(const participant_& p) {
    // Summed in 64 bits. For example, eq_big 3 with deltas 1 and 0 booked in two games leaves 2
    // pending.
    std::int64_t booked = 0;
    for (int g = 0; g < p.games; ++g)
        booked += p.history[static_cast<size_t>(g)].eq_big_delta;
    return std::int64_t{p.eq_big} - booked;
}

std::int64_t pending_eq_small(const participant_& p) {
    std::int64_t booked = 0;
    for (int g = 0; g < p.games; ++g)
        booked += p.history[static_cast<size_t>(g)].eq_small_delta;
    return std::int64_t{p.eq_small} - booked;
}

// Byes of participants who have not played yet are taken back: the replay
// books them again.
template <typename TakeBack>
void for_each_bye_without_games(const tournament_& tournament, const ParticipantIndex& index,
                                TakeBack&& take_back) {
    // take_back gets the bye participant of every odd round, once per bye; the callers act only on
    // those who still have no games.
    for (const auto& round : tournament.rounds) {
        if (round->pairs.size() % 2 == 1)
            take_back(index.at(round->pairs.back()));
    }
}

}  // namespace

// Works on a Tally per participant record, keyed by its address, so the records stay untouched
// whether it throws or not.
void check_rebuild_possible(const AppState& state) {
    const tournament_& tournament = current_tournament(state);
    const ParticipantIndex index(tournament);
    const int bye_small = state.settings.BYE_SMALL;
    struct Tally {
        std::int64_t big = 0;
        std::int64_t small = 0;
        int games = 0;
    };
    std::unordered_map<const participant_*, Tally> tally;
    for_each_participant(tournament, [&](const participant_& p) {
        tally[&p] = {p.big_points, p.small_points, p.games};
    });
    const auto refuse_range = [](const participant_& p) {
        throw CapacityError(pl("Nie można przeliczyć turnieju: suma punktów zawodnika ") +
                            full_name(p) + pl(" przekroczyłaby zakres liczb."));
    };
    // Mirrors the replay's take-back: a participant with no games loses one big point and
    // BYE_SMALL per stored bye, and the round loop below adds them back.
    for_each_bye_without_games(tournament, index, [&](const participant_& p) {
        Tally& t = tally[&p];
        if (t.games == 0) {
            t.big -= 1;
            t.small -= bye_small;
        }
    });
    // Participants with games have their totals cleared, as the replay clears them; participants
    // without games keep their other points.
    for (auto& [p, t] : tally) {
        if (t.games > 0)
            t = {};
    }
    for (const auto& round : tournament.rounds) {
        const std::vector<int>& pairs = round->pairs;
        const std::vector<int>& scores = round->scores;
        // Checked only here; the replay indexes scores by pair slot and relies on this check
        // having run first.
        if (scores.size() != pairs.size())
            throw Error(pl("Zapisana runda ") + std::to_string(round->round_number) +
                        pl(" ma niekompletne wyniki."));
        const size_t n = pairs.size();
        for (size_t i = 0; i < n - n % 2; ++i) {
            const participant_& p = index.at(pairs[i]);
            (void)index.at(pairs[partner_slot(i)]);  // the opponent must exist too
            Tally& t = tally[&p];
            // The replay writes history[games], so the count must stay below kMaxGames before each
            // game.
            if (t.games >= kMaxGames)
                throw CapacityError(pl("Nie można przeliczyć turnieju: zawodnik ") + full_name(p) +
                                    pl(" miałby więcej niż ") + std::to_string(kMaxGames) +
                                    pl(" partii."));
            // The replay reuses this entry and keeps its equalisation deltas, so they are added
            // here just as the replay adds them.
            const game_& kept = p.history[static_cast<size_t>(t.games)];
            const int own = scores[i];
            const int other = scores[partner_slot(i)];
            t.small += own + std::int64_t{kept.eq_small_delta};
            // Two big points for a win and one for a draw; e.g. scores 3 and 1 give the first seat
            // 2 and the second seat 0.
            t.big += (own > other ? 2 : own == other ? 1 : 0) + std::int64_t{kept.eq_big_delta};
            ++t.games;
            if (!fits_int(t.big) || !fits_int(t.small))
                refuse_range(p);
        }
        if (n % 2 == 1) {
            const participant_& bye = index.at(pairs.back());
            Tally& t = tally[&bye];
            t.big += 1;
            t.small += bye_small;
            if (!fits_int(t.big) || !fits_int(t.small))
                refuse_range(bye);
        }
    }
    for (const auto& [p, t] : tally) {
        // The replay adds no pending equalisations for participants without games, so nothing is
        // checked for them here.
        if (t.games == 0)
            continue;
        // The entries the replay rewrites keep their deltas, so what was
        // given after the last game is the same as now.
        std::int64_t booked_big = 0;
        std::int64_t booked_small = 0;
        for (int g = 0; g < t.games; ++g) {
            booked_big += p->history[static_cast<size_t>(g)].eq_big_delta;
            booked_small += p->history[static_cast<size_t>(g)].eq_small_delta;
        }
        if (!fits_int(t.big + p->eq_big - booked_big) ||
            !fits_int(t.small + p->eq_small - booked_small))
            refuse_range(*p);
    }
}

namespace {

// Steps shared by the replay with and without reports; `after_round` is
// called with every round once its games are booked.
template <typename AfterRound>
std::vector<participant_*> replay(AppState& state, AfterRound&& after_round) {
    // The check runs before the first change, so a refusal leaves the records as they were; it
    // also ensures that each round's scores match its pairs.
    check_rebuild_possible(state);
    tournament_& tournament = current_tournament(state);
    const ParticipantIndex index(tournament);
    const int bye_small = state.settings.BYE_SMALL;

    // The take-back must come before the reset. Once games are set to 0, every participant would
    // count as having none.
    for_each_bye_without_games(tournament, index, [&](participant_& p) {
        if (p.games == 0) {
            p.big_points -= 1;
            p.small_points -= bye_small;
        }
    });
    // Participants without games keep their points. So one who only ever had byes ends with the
    // same totals once those byes are booked again.
    for_each_participant(tournament, [](participant_& p) {
        if (p.games > 0) {
            p.big_points = 0;
            p.small_points = 0;
            p.games = 0;
        }
    });

    for (const auto& round : tournament.rounds) {
        const std::vector<int>& pairs = round->pairs;
        const std::vector<int>& scores = round->scores;
        const size_t n = pairs.size();
        for (size_t i = 0; i < n - n % 2; ++i) {
            participant_& p = index.at(pairs[i]);
            const size_t j = partner_slot(i);
            const participant_& o = index.at(pairs[j]);
            p.small_points += scores[i];
            if (scores[i] > scores[j]) {
                p.big_points += 2;
            } else if (scores[i] == scores[j]) {
                p.big_points += 1;
            }
            // The entry at the current game count is overwritten field by field. Its equalisation
            // deltas stay and are added to the points below.
            game_& game = p.history[static_cast<size_t>(p.games)];
            game.opponent = pairs[j];
            game.round = round->round_number;
            // The opponent's tour_rank as it stands at the time of the replay.
            game.opponent_rank = o.tour_rank;
            game.own_score = scores[i];
            game.opponent_score = scores[j];
            // Slots 2i and 2i+1 form table i+1; e.g. slots 4 and 5 give table 3.
            game.table = static_cast<int>(i / 2) + 1;
            p.big_points += game.eq_big_delta;
            p.small_points += game.eq_small_delta;
            ++p.games;
        }
        if (n % 2 == 1) {
            participant_& bye = index.at(pairs.back());
            bye.big_points += 1;
            bye.small_points += bye_small;
        }
        // The hook sees the points through this round, before the pending equalisations are added
        // after the loop.
        after_round(*round);
    }

    std::vector<participant_*> merged = merge_withdrawn(tournament);
    // Sorting before the equalisations are added matters: the second sort is stable, so
    // participants tied afterwards keep the order their replayed points gave them.
    order_by_points(merged);
    for (participant_* p : merged) {
        if (p->games > 0) {
            p->big_points += static_cast<int>(pending_eq_big(*p));
            p->small_points += static_cast<int>(pending_eq_small(*p));
        }
    }
    order_by_points(merged);
    return merged;
}

}  // namespace

void replay_history(AppState& state) {
    const std::vector<participant_*> merged = replay(state, [](const round_&) {});
    take_out_withdrawn(current_tournament(state), merged);
}

RebuildResult rebuild_from_history(AppState& state, const std::filesystem::path& data_dir,
                                   const SaveTournament& save) {
    tournament_& tournament = current_tournament(state);
    RebuildResult result;
    // The reports of every round and the state file are replaced together, or
    // none of them: a failure leaves the files of the last save as they were.
    WriteFailures& failures = result.failures;
    // If the FileCommit cannot be set up, the failure is recorded and the replay still runs, with
    // no report staged.
    std::optional<FileCommit> files;
    failures.attempt([&] { files.emplace(data_dir); });
    std::vector<WebPage> pages;
    const std::vector<participant_*> merged = replay(state, [&](const round_& round) {
        std::vector<participant_*> standings = merge_withdrawn(tournament);
        order_by_points(standings);
        const int k = round.round_number;
        if (files) {
            const std::string standings_report =
                standings_report_text(tournament, k, standings, ReportMode::rebuilt);
            failures.attempt(
                [&] { stage_round_report(*files, tournament.name, k, "", standings_report); });
        }
        // The active list is put in the standings order of round k before the results report and
        // round pages are made.
        take_out_withdrawn(tournament, standings);
        if (files) {
            const std::string results_report =
                results_report_text(tournament, k, round.pairs, round.scores, ReportMode::rebuilt);
            failures.attempt(
                [&] { stage_round_report(*files, tournament.name, k, "W", results_report); });
            // Made now, with the points of round k; staged with the others below.
            for (WebPage& page : round_pages(tournament, round, standings, ReportMode::rebuilt))
                pages.push_back(std::move(page));
        }
    });
    // All collected pages, those of each round and those of the final standings, are staged in one
    // call after the replay.
    if (files) {
        for (WebPage& page : tournament_pages(tournament, merged, WebIndex{}))
            pages.push_back(std::move(page));
        stage_web_pages(*files, tournament.name, pages, failures);
    }
    result.standings_lines = standings_lines(merged);
    take_out_withdrawn(tournament, merged);
    if (!files)
        return result;
    if (save)
        failures.attempt([&] { save(*files, state); });
    // The commit happens only when no report, page or save failed. Otherwise nothing staged is
    // committed and the files of the last save stay.
    if (failures.empty())
        failures.attempt([&] { files->commit(); });
    return result;
}

}  // namespace selvano
