#include "ranking/ranking_rebuild.h"

#include <algorithm>
#include <exception>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/file_commit.h"
#include "core/large_buffer.h"
#include "core/names.h"
#include "ranking/archive_replay.h"
#include "ranking/ranking_list.h"
#include "ranking/ranking_update.h"
#include "ranking/rebuild_backup.h"
#include "ranking/tournament_end.h"
#include "register/register_files.h"
#include "round/standings.h"
#include "storage/archive_list.h"
#include "storage/state_format.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

const char* const kReplacedFiles[] = {kArchiveFile, kPlayersFile, kDatesFile, kRankingListFile};

// Room for the new baza.stt (about 40 characters a game), so that the text is
// not moved again and again while it grows to tens of megabytes.
std::size_t archive_size_estimate(const std::vector<std::unique_ptr<tournament_>>& archive) {
    std::size_t size = 0;
    auto participant_size = [](const participant_& p) {
        return 128 + static_cast<std::size_t>(std::max(p.games, 0)) * 40;
    };
    for (const auto& tournament : archive) {
        size += 128;
        for (const auto& round : tournament->rounds)
            size += 16 + round->pairs.size() * 12;
        for (const auto& p : tournament->participants)
            size += participant_size(*p);
        for (const auto& entry : tournament->withdrawn)
            size += participant_size(*entry.participant);
    }
    return size;
}

void reset_ratings(Register& reg, const Settings& settings) {
    // The replay fills each player's counting scalps up to RANK_GAMES: their
    // room is made once here, not grown tournament by tournament.
    const auto keep = static_cast<std::size_t>(std::clamp(settings.RANK_GAMES, 0, kMaxScalps));
    for (auto& player : reg.players) {
        player->scalps.reserve(keep);
        player->dates.reserve(keep);
        player->rank = 0.0f;
        player->games = 0;
        player->stored_games = 0;
        player->new_games = 0;
        player->new_not_counting.clear();
    }
}

}  // namespace

RankingRebuildResult rebuild_rankings(AppState& state, const fs::path& data_dir, const Clock& clock,
                                      const std::function<void(int)>& progress,
                                      const CommitHook& hook) {
    Register& reg = state.register_list;
    if (!state.archive_not_whole.empty())
        throw Error(archive_not_whole_notice(state));
    if (reg.partial)
        throw RegisterPartialError(reg);
    // What the load kept of the old Daty.stt serves no write here: the
    // rebuild makes Daty.stt anew. Its megabytes go before the replay's come.
    reg.dates_image.reset();
    RankingRebuildResult result;
    result.backup = make_backup_folder(data_dir, clock);

    reset_ratings(reg, state.settings);
    // Writing the register refuses a player its readers would not take back
    // (a name that is not one word of at most 29 characters); asked as after
    // the reset, with no Daty.stt (the new backup folder has no "nowe"), it
    // refuses here, before anything is written.
    try {
        register_file_contents(data_dir / result.backup / "nowe", reg);
    } catch (...) {
        std::error_code ignored;
        fs::remove(data_dir / result.backup, ignored);  // still empty
        throw;
    }

    // The four files are put in place together, by one save: a crash leaves
    // the old set or the new one. A failure of the save leaves them as they
    // were and is reported, not thrown, as for any file that cannot be written.
    const std::size_t count = state.archive_list.size();
    std::optional<FileCommit> commit;
    result.failures.attempt([&] { commit.emplace(data_dir, hook); });
    // The players the replay replaces: the archive's participants point to
    // them until the archive goes.
    PlayerList replaced_players;

    // The old files are kept under second names, which the save turns into
    // their only names; what cannot be linked is copied. A rebuild that ends
    // without replacing the files (a failure, an exception) gives the backup
    // copies of their own instead.
    BackupLinks links;  // filled by the backup's thread, read once it is joined
    struct OwnCopiesUnlessReplaced {
        const fs::path& data_dir;
        const fs::path& backup;
        const std::vector<std::string>& linked;
        bool replaced = false;
        ~OwnCopiesUnlessReplaced() {
            if (replaced || linked.empty())
                return;
            try {
                copy_into_backup(data_dir, backup, linked);
            } catch (const std::exception&) {
                // The old files are unchanged and still under both names.
            }
        }
    } own_copies{data_dir, result.backup, links.linked};
    // The backup and baza.stt need nothing of the replay (the text reads the
    // tournaments and the players' names, which the replay leaves alone): both
    // are made beside it, in threads of their own (the backup waits for the
    // disk). Leaving this scope in any way waits for them.
    std::future<void> backup = std::async(std::launch::async, [&data_dir, &result, &links] {
        links = link_into_backup(
            data_dir, result.backup,
            std::vector<std::string>(std::begin(kReplacedFiles), std::end(kReplacedFiles)));
        if (!links.to_copy.empty())
            copy_into_backup(data_dir, result.backup, links.to_copy);
    });
    // The new register's players, one for each player now, made ahead in a
    // thread of their own: work the replay's thread would otherwise do when
    // it loads the register.
    std::future<PlayerList> fresh_players =
        std::async(std::launch::async, [players = reg.players.size()] {
            PlayerList fresh;
            fresh.reserve(players);
            for (std::size_t i = 0; i < players; ++i)
                fresh.push_back(std::make_unique<player_>());
            return fresh;
        });
    std::promise<void> text_done;  // from then on the tournaments are not read
    std::future<void> archive_staged = std::async(std::launch::async, [&] {
        // Said once: when the text is made (the save still flushes it), or
        // when the making stops.
        bool told = false;
        const auto tell = [&](std::exception_ptr error) {
            if (std::exchange(told, true))
                return;
            if (error)
                text_done.set_exception(error);
            else
                text_done.set_value();
        };
        // baza.stt goes to its work file a few megabytes at a time while its
        // text is made: the write runs beside the making, and the 30-odd
        // megabytes never stand in memory at once.
        constexpr std::size_t kBlock = std::size_t{4} << 20;
        const auto make = [&](const FileCommit::PutPiece& put) {
            std::string block;
            reserve_large(block,
                          std::min(kBlock, archive_size_estimate(state.archive_list)) + kBlock / 2);
            for (const auto& tournament : state.archive_list) {
                append_archive_entry(*tournament, block);
                if (block.size() >= kBlock) {
                    put(block);
                    block.clear();
                }
            }
            put(block);
            tell(nullptr);
        };
        try {
            if (commit && count > 0)
                commit->stage_made(data_dir / kArchiveFile, make);
            else
                make([](std::string_view) {});  // still checks that every tournament can be written
        } catch (const FileWriteError&) {
            // The save fails, reported as any file that cannot be written; the
            // tournaments are not read any more.
            tell(nullptr);
            throw;
        } catch (...) {
            tell(std::current_exception());
            throw;
        }
    });

    // Each tournament is replayed as if it had just been ended with ranking
    // and the register written; the replay keeps in memory what each written
    // Daty.stt would hold, and the real files stay as they are until the end.
    ArchiveReplay replay(reg, state.settings);
    replay.expect(state.archive_list);
    for (std::size_t i = 0; i < count; ++i) {
        if (progress)
            progress(static_cast<int>(i * 100 / count));
        const tournament_& tournament = *state.archive_list[i];
        const std::vector<participant_*> merged = merge_withdrawn(tournament);
        replay.add_tournament(TournamentGames{merged, tournament.date});
    }
    // Only the dated scalps count from here: the last RANK_GAMES of each player
    // that are still valid. With no tournament the reset register is kept:
    // every player stays, with no scalps.
    if (count > 0)
        replaced_players = replay.load_register(clock, fresh_players.get());
    update_ranking(reg, state.settings);
    sort_register(reg.players);
    order_register_by_ranking(reg, state.settings);
    // Daty.stt is made and written here, a few megabytes at a time, while
    // baza.stt's thread does the same with its own file.
    bool dates_staged = false;
    result.failures.attempt([&] {
        if (!commit)
            return;
        commit->stage_made(data_dir / kDatesFile,
                           [&](const FileCommit::PutPiece& put) { replay.make_dates(put); });
        dates_staged = true;
    });

    text_done.get_future().get();  // a tournament that cannot be written stops the rebuild here
    // The old archive and the players it points to are let go in a thread of
    // their own while the files are saved; tens of thousands of records take
    // a while to free. Leaving this scope in any way waits for it.
    std::future<void> freed = std::async(
        std::launch::async,
        [archive = std::move(state.archive_list), players = std::move(replaced_players)]() mutable {
            for (auto& tournament : archive)
                discard_tournament(tournament);
            archive.clear();  // before the players its participants point to
            players.clear();
        });
    state.archive_list.clear();

    const std::pair<fs::path, std::string> files[] = {
        {data_dir / kPlayersFile, replay.players_text()},
        {data_dir / kRankingListFile, ranking_list_text(reg, state.settings, clock.today())},
    };
    // Every old file is safely copied before any of them is replaced; a copy
    // that fails stops the rebuild with the files as they were.
    backup.get();
    result.failures.attempt([&] {
        archive_staged.get();
        if (!commit || !dates_staged)
            return;  // the failure is reported; nothing is replaced
        for (const auto& [path, content] : files)
            commit->stage(path, content);
        if (count == 0)
            commit->stage_removal(data_dir / kArchiveFile);  // no tournament is left to archive
        commit->commit();
    });
    own_copies.replaced = commit && commit->committed();
    discard_register(reg);
    return result;
}

}  // namespace selvano
