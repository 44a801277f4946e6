#include "ranking/tournament_end.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/file_commit.h"
#include "core/token_reader.h"
#include "pairing/round_table.h"
#include "ranking/equalisations_out.h"
#include "ranking/ranking_list.h"
#include "ranking/ranking_update.h"
#include "register/register_files.h"
#include "reports/final_reports.h"
#include "reports/web_pages.h"
#include "round/standings.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"

namespace selvano {
namespace {

// The register as it was before the ranking update, put back when the end is
// refused after the update (a Daty.stt that cannot be read) or its save fails,
// so that a later end does not add the same games twice. The scalps are kept
// only of the players whose scalps the update can move: most players of a
// large register did not play and keep theirs.
class RegisterSnapshot {
  public:
    RegisterSnapshot(const Register& reg, const std::vector<participant_*>& participants,
                     const Settings& settings) {
        std::unordered_set<const player_*> playing;
        playing.reserve(participants.size());
        for (const participant_* p : participants)
            playing.insert(p->player);
        order_.reserve(reg.players.size());
        values_.reserve(reg.players.size());
        for (const auto& player : reg.players) {
            order_.push_back(player.get());
            Values values{player->rank,
                          player->games,
                          player->stored_games,
                          player->new_games,
                          player->new_not_counting,
                          kNotKept};
            if (update_moves_scalps(*player, playing.contains(player.get()), settings)) {
                values.scalps_at = scalps_.size();
                const auto games = static_cast<size_t>(std::clamp(player->games, 0, kMaxScalps));
                const std::span<const int> scalps = player->scalps.first(games);
                const std::span<const double> dates = player->dates.first(games);
                scalps_.insert(scalps_.end(), scalps.begin(), scalps.end());
                dates_.insert(dates_.end(), dates.begin(), dates.end());
            }
            values_.push_back(std::move(values));
        }
    }

    void restore(Register& reg) {
        std::unordered_map<player_*, std::unique_ptr<player_>> owned;
        owned.reserve(reg.players.size());
        for (auto& player : reg.players) {
            player_* raw = player.get();
            owned.emplace(raw, std::move(player));
        }
        reg.players.clear();
        for (size_t i = 0; i < order_.size(); ++i) {
            player_& player = *order_[i];
            const Values& values = values_[i];
            player.rank = values.rank;
            player.games = values.games;
            player.stored_games = values.stored_games;
            player.new_games = values.new_games;
            player.new_not_counting = values.new_not_counting;
            if (values.scalps_at != kNotKept) {
                const auto from = static_cast<std::ptrdiff_t>(values.scalps_at);
                const auto games =
                    static_cast<std::ptrdiff_t>(std::clamp(values.games, 0, kMaxScalps));
                std::copy(scalps_.begin() + from, scalps_.begin() + from + games,
                          player.scalps.first(static_cast<size_t>(games)).begin());
                std::copy(dates_.begin() + from, dates_.begin() + from + games,
                          player.dates.first(static_cast<size_t>(games)).begin());
            }
            reg.players.push_back(std::move(owned.at(order_[i])));
        }
    }

  private:
    static constexpr size_t kNotKept = static_cast<size_t>(-1);
    // What the ranking update and the ordering change; names and towns stay.
    struct Values {
        float rank;
        int games;
        int stored_games;
        int new_games;
        std::vector<dated_scalp> new_not_counting;
        size_t scalps_at;  // where its scalps are kept, or kNotKept
    };
    std::vector<player_*> order_;
    std::vector<Values> values_;
    std::vector<int> scalps_;
    std::vector<double> dates_;
};

OutputFile state_file(const std::filesystem::path& data_dir, const tournament_& tournament) {
    std::string bytes = write_state(tournament);
    return {state_file_for_saving(data_dir, tournament), std::move(bytes)};
}

// The final classification and the player histories of the participants
// (the withdrawn merged in), written without the equalisations: those are
// taken out of the points only while the texts are made.
// The web pages of the end are made here too, from the same points, and
// written together once the text reports are out.
void add_final_reports(std::vector<OutputFile>& files, std::vector<WebPage>& pages,
                       const std::filesystem::path& data_dir, const tournament_& tournament,
                       std::vector<participant_*> standings, double today) {
    const EqualisationsOut out(standings);
    order_by_points(standings);
    files.push_back({final_classification_path(data_dir, tournament.name),
                     final_classification_text(tournament, standings, today)});
    files.push_back({player_histories_path(data_dir, tournament.name),
                     player_histories_text(tournament, standings)});
    pages = final_pages(tournament, standings);
    for (WebPage& page :
         tournament_pages(tournament, standings, {.round_open = false, .ended = true}))
        pages.push_back(std::move(page));
}

std::string not_ended_notice() {
    return pl(
        "Turniej nie został zakończony: jest otwarty taki jak przed próbą zakończenia i "
        "zakończenie można powtórzyć.");
}

void discard_ended(AppState& state) {
    discard_register(state.register_list);
    discard_tournament(state.current_tournament);
    state.pair_array.clear();
    state.score_array.clear();
}

// Whitespace-separated words of a text, one at a time.
class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}
    std::string_view next() {
        while (pos_ < text_.size() && is_blank(text_[pos_]))
            ++pos_;
        const size_t start = pos_;
        while (pos_ < text_.size() && !is_blank(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

bool write_together(const std::filesystem::path& data_dir, const std::vector<OutputPieces>& files,
                    WriteFailures& failures) {
    try {
        FileCommit commit(data_dir);
        for (const OutputPieces& file : files)
            commit.stage(file.path, file.pieces);
        commit.commit();
        return true;
    } catch (const CommitPendingError& error) {
        // The journal is on disk: the next start finishes the save.
        failures.add(error.what());
        return true;
    } catch (const Error& error) {
        failures.add(error.what());
        failures.add(
            pl("Nie zapisano żadnego z plików turnieju, bazy turniejów i rejestru "
               "zawodników: są takie jak przed zakończeniem."));
        return false;
    }
}

void write_output_files(const std::vector<OutputFile>& files, WriteFailures& failures) {
    for (const OutputFile& file : files) {
        failures.attempt(
            [&] { write_file_atomically(file.path, default_work_file(file.path), file.bytes); });
    }
}

void check_can_end(const AppState& state) {
    require_no_round_open(state);
    if (!state.current_tournament)
        throw Error(pl("Nie ma turnieju do zakończenia"));
}

bool archive_holds_tournament(const std::filesystem::path& data_dir,
                              const tournament_& tournament) {
    const std::optional<std::string> archive = read_file(data_dir / kArchiveFile);
    if (!archive)
        return false;
    const std::string date = format_date(tournament.date);
    // An entry starts at the beginning of the file and after each separator
    // with the tournament's name and date.
    Words words(*archive);
    bool entry_start = true;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        if (entry_start && word == tournament.name && words.next() == date)
            return true;
        entry_start = word == kArchiveSeparator;
    }
    return false;
}

WriteFailures end_with_ranking(AppState& state, const std::filesystem::path& data_dir,
                               const Clock& clock) {
    check_can_end(state);
    tournament_& tournament = *state.current_tournament;
    Register& reg = state.register_list;
    if (reg.partial)
        throw RegisterPartialError(reg);

    // The state file and the archive entry keep the withdrawn apart and the
    // equalisations in: both hold the same state text, made once.
    const std::string state_text = write_state(tournament);
    const std::filesystem::path state_path = state_file_for_saving(data_dir, tournament);
    const std::string old_archive = archive_before_entry(data_dir);
    const std::string entry_head = archive_entry_head(tournament);

    // Until the save has replaced the files, the register can be put back as it
    // was and the tournament is not changed at all.
    std::vector<participant_*> standings = merge_withdrawn(tournament);
    RegisterSnapshot before(reg, standings, state.settings);
    RegisterFileTexts register_files;
    std::vector<OutputFile> reports;
    std::vector<WebPage> pages;
    try {
        const TournamentGames games{standings, tournament.date};
        update_ranking(reg, state.settings, &games);
        order_register_by_ranking(reg, state.settings);
        register_files = register_file_texts(data_dir, reg);
        const double today = clock.today();
        add_final_reports(reports, pages, data_dir, tournament, standings, today);
        reports.push_back(
            {data_dir / kRankingListFile, ranking_list_text(reg, state.settings, today)});
    } catch (...) {
        before.restore(reg);
        throw;
    }

    // Daty.stt goes from its pieces: the histories that did not change are
    // written from the register's image of the old file, not copied first.
    std::vector<std::string_view> dates = register_files.dates.views();
    const std::vector<OutputPieces> files = {
        {state_path, {state_text}},
        {data_dir / kArchiveFile, {old_archive, entry_head, state_text, kArchiveEntryEnd}},
        {data_dir / kPlayersFile, {register_files.players}},
        {data_dir / kDatesFile, std::move(dates)},
    };

    // The state file, the archive and the register change together: a crash
    // between them would leave the tournament archived but not in the ratings.
    // The reports follow only once those are in place.
    WriteFailures failures;
    if (!write_together(data_dir, files, failures)) {
        before.restore(reg);
        throw FileWriteError(failures.text() + "\n" + not_ended_notice());
    }
    write_output_files(reports, failures);
    failures.add(write_web_pages(data_dir, tournament.name, pages));
    discard_ended(state);
    return failures;
}

WriteFailures end_without_ranking(AppState& state, const std::filesystem::path& data_dir,
                                  const Clock& clock) {
    check_can_end(state);
    tournament_& tournament = *state.current_tournament;
    const OutputFile state_text = state_file(data_dir, tournament);
    std::vector<participant_*> standings = merge_withdrawn(tournament);
    std::vector<OutputFile> reports;
    std::vector<WebPage> pages;
    add_final_reports(reports, pages, data_dir, tournament, standings, clock.today());

    // The state file holds what the reports cannot give back (the
    // equalisations, the rounds): without it the tournament is not ended.
    WriteFailures state_failure;
    write_output_files({state_text}, state_failure);
    if (!state_failure.empty())
        throw FileWriteError(state_failure.text() + "\n" + not_ended_notice());
    WriteFailures failures;
    write_output_files(reports, failures);
    failures.add(write_web_pages(data_dir, tournament.name, pages));
    discard_ended(state);
    return failures;
}

}  // namespace selvano
