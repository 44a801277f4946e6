// The rebuild's replay of the archive in memory. Replaying literally writes
// the register after every tournament, and each write merges the old Daty.stt
// with the register: records are matched to players by name, gain the
// player's new dated scalps, disappear when nobody claims them, and players
// without a record get a new one at the end. This keeps, per record, exactly
// what those intermediate Daty.stt files would hold, so that the files are
// written once at the end with the same bytes.
//
// Most players own one record for the whole replay: nobody else bears or
// bore their name. Only their records change, and only when they play or when
// an earlier write left out scalps that the next write appends again. Players
// sharing a name with another or renamed ones may trade, lose and regain
// records as the register order changes; they are merged in full after each
// tournament, in their order in the register.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "ranking/ranking_update.h"

namespace selvano {

class ArchiveReplay {
  public:
    // `reg` has had its ratings reset; it must outlive the replay.
    ArchiveReplay(Register& reg, const Settings& settings);

    // Room made ahead for the records of the players of `archive` (the games
    // each plays in it), before the first tournament is added. Optional:
    // without it the records grow as they go.
    void expect(const std::vector<std::unique_ptr<selvano::tournament_>>& archive);

    // What ending `games` with ranking does to the register and to Daty.stt:
    // the scalps booked and every ranking recomputed, the register in ranking
    // order, the register's write merged into the records. The register's own
    // order is kept up to date only where the records depend on it.
    void add_tournament(const TournamentGames& games);

    // Replaces the register by the one loaded from the replayed Daty.stt alone:
    // one player per record, in record order, with the last RANK_GAMES stored
    // scalps that are still valid at `clock`, every stored entry counted.
    // Returns the players replaced: the archive's participants still point to
    // them, so they go when the archive goes. `fresh` may hold new, untouched
    // players made ahead (elsewhere, while the replay ran) to be filled first.
    PlayerList load_register(const Clock& clock, PlayerList fresh = {});

    // The bytes writing the register now would give. Daty.stt, the merge of
    // the replayed records with the register, is handed to `put` a few
    // megabytes at a time: it need never stand in memory whole.
    void make_dates(const std::function<void(std::string_view)>& put);
    // Zawodnicy.stt, from the register.
    std::string players_text() const;

  private:
    struct Entry {
        int scalp;
        int date;  // index into dates_
    };
    struct Record {
        player_* owner;  // the player whose name and town the last write gave it
        std::vector<Entry> entries;
        bool alive = true;
    };
    struct Slot {
        player_* player;
        bool shared_name = false;  // renamed or sharing a name: merged in full
        size_t record = 0;         // the record of a player with a name of its own
        int played = 0;            // the last tournament (from 1) the player played in
    };

    // The slot of each player, found once for every participant replayed:
    // open addressing in a table of at least twice the register's size.
    class SlotIndex {
      public:
        void reserve(size_t players);
        void insert(const player_* player, size_t slot);  // each player once
        const size_t* find(const player_* player) const;  // nullptr for a stranger
        void clear();

      private:
        size_t first_bucket(const player_* player) const;

        std::vector<std::pair<const player_*, size_t>> table_;
        size_t mask_ = 0;
    };

    void start(const TournamentGames& games);
    bool write_own_record(Slot& slot);
    void merge(std::vector<size_t>& record_ids, const std::vector<player_*>& owners);
    size_t new_record(player_& player);
    // The entries the player's next write of Daty.stt appends.
    void append_new_entries(Record& record, const player_& player);
    // The index of `date` in dates_; the entries of one write mostly share
    // the date of the last one asked.
    int date_index(double date) {
        if (last_date_id_ >= 0 && date == last_date_)
            return last_date_id_;
        return add_date(date);
    }
    int add_date(double date);

    Register& reg_;
    const Settings& settings_;
    bool started_ = false;
    int tournament_ = 0;
    std::vector<Slot> slots_;
    SlotIndex slot_of_;
    std::vector<Record> records_;         // in file order; a dropped one stays as a hole
    std::vector<size_t> shared_players_;  // slots, in register order
    std::vector<size_t> shared_records_;  // their records, in file order
    std::vector<size_t> pending_;         // own-record slots whose next write appends
    std::vector<double> dates_;           // every date a scalp carries
    std::unordered_map<double, int> date_ids_;
    std::unordered_map<const player_*, size_t> expected_games_;
    double last_date_ = 0.0;
    int last_date_id_ = -1;
};

}  // namespace selvano
