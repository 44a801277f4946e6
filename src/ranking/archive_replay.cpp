#include "ranking/archive_replay.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "register/name_key.h"
#include "register/new_entries.h"

namespace selvano {
namespace {

// The key under which writing the register looks for a player's old record.
std::string owner_key(const player_& player) {
    return player.name_changed ? name_key(player.old_first_name, player.old_surname)
                               : name_key(player.first_name, player.surname);
}

// Scalps booked after the record was last written, which the next write
// appends to it: only while the record holds fewer entries than the player
// has stored, and then the player's new_games last entries in memory.
int fresh_entries(size_t entries, const player_& player) {
    if (entries >= static_cast<size_t>(std::max(player.stored_games, 0)))
        return 0;
    return new_entry_count(player);
}

// The rating as the record's header stores it ("%.2f") and reading the
// header gives it back. to_chars rounds as printf does (the exact value, ties
// to even) and, like from_chars, uses the full stop on every desktop.
float rank_as_stored(float rank) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(rank),
                                       std::chars_format::fixed, 2);
    float value = rank;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, value);
    return value;
}

}  // namespace

void ArchiveReplay::SlotIndex::reserve(size_t players) {
    size_t size = 16;
    while (size < 2 * players)
        size *= 2;
    table_.assign(size, {nullptr, 0});
    mask_ = size - 1;
}

size_t ArchiveReplay::SlotIndex::first_bucket(const player_* player) const {
    // Records are at least 16 bytes apart: the low bits say nothing.
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(player) >> 4);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask_;
}

void ArchiveReplay::SlotIndex::insert(const player_* player, size_t slot) {
    size_t at = first_bucket(player);
    while (table_[at].first != nullptr)
        at = (at + 1) & mask_;
    table_[at] = {player, slot};
}

const size_t* ArchiveReplay::SlotIndex::find(const player_* player) const {
    if (table_.empty() || player == nullptr)
        return nullptr;
    for (size_t at = first_bucket(player);; at = (at + 1) & mask_) {
        if (table_[at].first == player)
            return &table_[at].second;
        if (table_[at].first == nullptr)
            return nullptr;
    }
}

void ArchiveReplay::SlotIndex::clear() {
    table_.clear();
    mask_ = 0;
}

ArchiveReplay::ArchiveReplay(Register& reg, const Settings& settings)
    : reg_(reg), settings_(settings) {}

void ArchiveReplay::expect(const std::vector<std::unique_ptr<selvano::tournament_>>& archive) {
    expected_games_.reserve(reg_.players.size());
    const auto count = [this](const participant_& p) {
        expected_games_[p.player] += static_cast<size_t>(std::max(p.games, 0));
    };
    for (const auto& tournament : archive) {
        for (const auto& p : tournament->participants)
            count(*p);
        for (const auto& entry : tournament->withdrawn)
            count(*entry.participant);
    }
}

int ArchiveReplay::add_date(double date) {
    const auto [found, added] = date_ids_.emplace(date, static_cast<int>(dates_.size()));
    if (added)
        dates_.push_back(date);
    last_date_ = date;
    last_date_id_ = found->second;
    return last_date_id_;
}

void ArchiveReplay::append_new_entries(Record& record, const player_& player) {
    for_each_new_entry(player, [&](int scalp, double date) {
        record.entries.push_back({scalp, date_index(date)});
    });
}

// A record written from the player's memory: every entry held.
size_t ArchiveReplay::new_record(player_& player) {
    Record record{&player, {}, true};
    record.entries.reserve(static_cast<size_t>(held_entry_count(player)));
    for_each_held_entry(player, [&](int scalp, double date) {
        record.entries.push_back({scalp, date_index(date)});
    });
    records_.push_back(std::move(record));
    return records_.size() - 1;
}

void ArchiveReplay::start(const TournamentGames& games) {
    // The first write finds no Daty.stt: every player gets a new record, in
    // the register's ranking order.
    update_ranking(reg_, settings_, &games);
    order_register_by_ranking(reg_, settings_);

    // A name is shared when two players answer to it, as their own or as the
    // old name of a renamed one; a renamed player is never left to itself,
    // since its records are written under a name it is not looked for by.
    std::unordered_map<std::string, int> users;
    for (const auto& player : reg_.players) {
        const std::string key = owner_key(*player);
        ++users[key];
        if (player->name_changed) {
            const std::string current = name_key(player->first_name, player->surname);
            if (current != key)
                ++users[current];
        }
    }
    slots_.reserve(reg_.players.size());
    slot_of_.reserve(reg_.players.size());
    for (const auto& player : reg_.players) {
        Slot slot{player.get()};
        slot.shared_name = player->name_changed || users[owner_key(*player)] > 1;
        const size_t record = new_record(*player);
        if (!slot.shared_name) {
            // The record of a name of its own gains every game the player
            // plays: its room is made once.
            const auto expected = expected_games_.find(player.get());
            if (expected != expected_games_.end())
                records_[record].entries.reserve(expected->second);
        }
        const size_t index = slots_.size();
        if (slot.shared_name) {
            shared_players_.push_back(index);
            shared_records_.push_back(record);
        } else {
            slot.record = record;
            if (fresh_entries(records_[record].entries.size(), *player) > 0)
                pending_.push_back(index);
        }
        slot_of_.insert(player.get(), index);
        slots_.push_back(slot);
    }
}

// The write of a record only its player can own: the fresh scalps appended.
// Returns whether the next write would append again.
bool ArchiveReplay::write_own_record(Slot& slot) {
    Record& record = records_[slot.record];
    const player_& player = *slot.player;
    if (fresh_entries(record.entries.size(), player) > 0)
        append_new_entries(record, player);
    return fresh_entries(record.entries.size(), player) > 0;
}

void ArchiveReplay::add_tournament(const TournamentGames& games) {
    ++tournament_;
    if (!started_) {
        start(games);
        started_ = true;
        return;
    }
    // Update ranking: only the players of the tournament change; everybody
    // else keeps scalps already trimmed and so the same ranking.
    std::vector<size_t> next_pending;
    for (const participant_* participant : games.participants) {
        const size_t* found = slot_of_.find(participant->player);
        if (found == nullptr)
            continue;  // linked to no register player: the update skips it too
        Slot& slot = slots_[*found];
        if (slot.played == tournament_)
            continue;  // the first participant of a player counts
        slot.played = tournament_;
        update_player_ranking(*slot.player, participant, games.date, settings_);
        if (!slot.shared_name && write_own_record(slot))
            next_pending.push_back(*found);
    }
    for (const size_t index : pending_) {
        Slot& slot = slots_[index];
        if (slot.played != tournament_ && write_own_record(slot))
            next_pending.push_back(index);
    }
    pending_ = std::move(next_pending);

    if (shared_players_.empty())
        return;
    // Order register by ranking is a stable sort, so these players keep among
    // themselves the order they get in the whole register.
    std::stable_sort(shared_players_.begin(), shared_players_.end(), [this](size_t x, size_t b) {
        return ranks_before(*slots_[x].player, *slots_[b].player, settings_);
    });
    std::vector<player_*> owners;
    owners.reserve(shared_players_.size());
    for (const size_t index : shared_players_)
        owners.push_back(slots_[index].player);
    merge(shared_records_, owners);
}

// Writing the register over the records `record_ids` (in file order) with the
// players `owners` (in register order): each record goes to the first player
// not served yet that answers to its name, renamed players (by their old
// name) before the others; a record nobody answers to is dropped; the players
// left over get new records at the end.
void ArchiveReplay::merge(std::vector<size_t>& record_ids, const std::vector<player_*>& owners) {
    std::unordered_map<std::string, NameBucket> renamed;
    std::unordered_map<std::string, NameBucket> unchanged;
    for (size_t i = 0; i < owners.size(); ++i) {
        const player_& player = *owners[i];
        (player.name_changed ? renamed : unchanged)[owner_key(player)].lines.push_back(i);
    }
    std::vector<bool> written(owners.size(), false);
    std::vector<size_t> kept;
    kept.reserve(record_ids.size() + owners.size());
    for (const size_t id : record_ids) {
        Record& record = records_[id];
        const std::string key = name_key(record.owner->first_name, record.owner->surname);
        std::optional<size_t> line;
        for (auto* bucket_map : {&renamed, &unchanged}) {
            const auto bucket = bucket_map->find(key);
            if (bucket != bucket_map->end() && (line = bucket->second.take()))
                break;
        }
        if (!line) {
            record.alive = false;
            record.entries = {};
            continue;
        }
        written[*line] = true;
        player_& player = *owners[*line];
        if (fresh_entries(record.entries.size(), player) > 0)
            append_new_entries(record, player);
        record.owner = &player;
        kept.push_back(id);
    }
    for (size_t i = 0; i < owners.size(); ++i) {
        if (!written[i])
            kept.push_back(new_record(*owners[i]));
    }
    record_ids = std::move(kept);
}

PlayerList ArchiveReplay::load_register(const Clock& clock, PlayerList fresh) {
    // Each date as the file gives it back: the day its text names.
    const double now = clock.now();
    std::vector<double> day(dates_.size());
    std::vector<char> valid(dates_.size());
    for (size_t i = 0; i < dates_.size(); ++i) {
        day[i] = parse_date(format_date(dates_[i]));
        valid[i] = date_is_valid(day[i], settings_.RANK_DAYS, now) ? 1 : 0;
    }
    const size_t window = static_cast<size_t>(std::clamp(settings_.RANK_GAMES, 0, kMaxScalps));
    PlayerList loaded;
    for (Record& record : records_) {
        if (!record.alive)
            continue;
        const player_& owner = *record.owner;
        std::unique_ptr<player_> player;
        if (fresh.empty()) {
            player = std::make_unique<player_>();
        } else {
            player = std::move(fresh.back());
            fresh.pop_back();
        }
        player->first_name = owner.first_name;
        player->surname = owner.surname;
        player->town = owner.town;
        player->rank = rank_as_stored(owner.rank);
        const size_t count = record.entries.size();
        // The last `window` entries still valid count, at most kMaxScalps:
        // their room is made at once, not value by value.
        const size_t first = count - std::min(count, window);
        size_t kept = 0;
        for (size_t i = first; i < count; ++i)
            kept += valid[static_cast<size_t>(record.entries[i].date)] != 0 ? 1 : 0;
        const std::span<int> scalps = player->scalps.first(kept);
        const std::span<double> dates = player->dates.first(kept);
        size_t at = 0;
        for (size_t i = first; i < count; ++i) {
            const Entry& entry = record.entries[i];
            const auto date = static_cast<size_t>(entry.date);
            if (valid[date] != 0) {
                scalps[at] = entry.scalp;
                dates[at] = day[date];
                ++at;
            }
        }
        player->games = static_cast<int>(kept);
        player->stored_games = static_cast<int>(count);
        player->new_games = 0;
        player->new_not_counting.clear();
        record.owner = player.get();
        loaded.push_back(std::move(player));
    }
    slots_.clear();
    slot_of_.clear();
    shared_players_.clear();
    shared_records_.clear();
    pending_.clear();
    PlayerList replaced = std::move(reg_.players);
    discard_register(reg_);
    reg_.players = std::move(loaded);
    return replaced;
}

}  // namespace selvano
