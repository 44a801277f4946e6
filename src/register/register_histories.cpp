#include "register/register_histories.h"

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/token_reader.h"
#include "register/record_reader.h"
#include "register/register_load_parts.h"

namespace selvano {
namespace {

// On the worker: the list parsed again from the same text, so that its
// register, in the same order, can be kept whole, and Daty.stt read and
// counted as the whole load counts it.
HistoriesRead read_histories(const std::filesystem::path& dir,
                             const std::shared_ptr<const std::string>& players_text, double now,
                             const DatesReader& read_dates) {
    HistoriesRead read;
    const FixedClock clock(now);
    RecordReader players(TokenReader(*players_text, kPlayersFile));
    read.load = load_from_players_file(players, clock, read.reg);
    StoredCounts counts;
    std::string dates_error;
    try {
        FileIdentity identity;
        if (std::optional<std::string> text = read_dates(dir / kDatesFile, identity)) {
            read.dates_file = identity;
            counts = count_stored_entries(RecordReader(TokenReader(std::move(*text), kDatesFile)),
                                          identity);
        }
    } catch (const FileReadError& error) {
        dates_error = error.what();
    }
    take_stored_counts(read.reg, read.load, std::move(counts), dates_error);
    return read;
}

// A worker that failed for want of memory or a thread: the histories are not
// there, and the register stays partial with the file named.
HistoriesRead failed_read(const std::string& reason) {
    HistoriesRead read;
    read.load.opened = true;
    read.load.error = pl("Nie udało się wczytać pliku ") + kDatesFile + ": " + reason;
    read.reg.partial = true;
    read.reg.load_error = read.load.error;
    return read;
}

}  // namespace

std::optional<std::string> read_dates_file(const std::filesystem::path& file,
                                           FileIdentity& identity) {
    return read_file(file, kDatesFile, identity);
}

RegisterLoad load_register_list_first(const std::filesystem::path& dir, const Settings& settings,
                                      const Clock& clock, Register& reg,
                                      const DatesReader& read_dates) {
    if (settings.RANK_DAYS >= 1)
        return load_register(dir, settings, clock, reg);
    discard_register(reg);
    std::optional<std::string> text;
    try {
        text = read_file(dir / kPlayersFile, kPlayersFile);
    } catch (const FileReadError&) {
        // The whole load reports it as it always has.
        return load_register(dir, settings, clock, reg);
    }
    if (!text)
        return load_register(dir, settings, clock, reg);
    auto for_worker = std::make_shared<const std::string>(*text);
    RecordReader players(TokenReader(std::move(*text), kPlayersFile));
    RegisterLoad load = load_from_players_file(players, clock, reg);
    if (reg.partial) {
        // A faulty Zawodnicy.stt: the whole load says what Daty.stt adds to it.
        return load_register(dir, settings, clock, reg);
    }

    auto pending = std::make_shared<PendingHistories>();
    pending->file_order.reserve(reg.players.size());
    for (const auto& player : reg.players)
        pending->file_order.push_back(player.get());
    auto work = [dir, for_worker, now = clock.now(), read_dates] {
        return read_histories(dir, for_worker, now, read_dates);
    };
    try {
        pending->read = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        // No thread to spare: the histories are read when first needed.
        pending->read = std::async(std::launch::deferred, work);
    }
    reg.pending_histories = std::move(pending);
    reg.partial = true;
    reg.load_error =
        pl("Historie zawodników z pliku ") + kDatesFile + pl(" nie zostały jeszcze wczytane.");
    return load;
}

std::optional<HistoriesRead> join_histories(Register& reg) {
    if (!histories_pending(reg))
        return std::nullopt;
    const std::shared_ptr<PendingHistories> pending = std::move(reg.pending_histories);
    reg.pending_histories.reset();
    HistoriesRead read;
    try {
        read = pending->read.get();
    } catch (const std::exception& error) {
        read = failed_read(error.what());
    }
    const std::vector<player_*>& players = pending->file_order;
    if (read.reg.players.size() != players.size() || reg.players.size() != players.size()) {
        if (!read.reg.partial)
            read = failed_read(pl("rejestr zmienił się w trakcie odczytu"));
    } else {
        for (size_t i = 0; i < players.size(); ++i)
            players[i]->stored_games = read.reg.players[i]->stored_games;
    }
    reg.dates_image = read.reg.dates_image;
    reg.load_warning = read.reg.load_warning;
    reg.partial = read.reg.partial;
    reg.load_error = read.reg.load_error;
    return read;
}

}  // namespace selvano
