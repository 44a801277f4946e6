/*
 * Builds a seeded random register of players and an archive of played tournaments in an AppState,
 * drawing every choice from one Draw. generate_archive fills the register first, then for each
 * tournament builds state.current_tournament, enters participants from a shuffled list of register
 * indices, and hands it to play. play reuses state.pair_array, state.score_array and round_open
 * for each round and calls book_round before the tournament is moved into archive_list. The same
 * shape and seed reproduce the same state only because the draws always come in this fixed order.
 * The round arrays and flag are cleared at the end.
 */
#include "archive_generator.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/text_format.h"
#include "round/acceptance.h"
#include "setup/tournament_rank.h"

namespace selvano::test {
namespace {

// Code page 1250: "Łukasz", "Żaneta", "Świętosław" sort among the others by
// their Polish letters.
const char* const kFirstNames[] = {"Jan",
                                   "Anna",
                                   "Piotr",
                                   "\xA3ukasz",
                                   "\xAF"
                                   "aneta",
                                   "\x8C"
                                   "wi\xEAtos\xB3"
                                   "aw",
                                   "Ewa",
                                   "Marek"};

class Draw {
  public:
    explicit Draw(std::uint32_t seed) : random_(seed) {}
    // From 0 to n - 1.
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    // True for percent of the 100 equally likely values; chance(12) holds when below(100) gives 0
    // to 11.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    void shuffle(std::vector<T>& items) {
        // Fisher–Yates from the back: each position i - 1 swaps with a random position from 0 to i
        // - 1.
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(below(static_cast<int>(i)))]);
    }

  private:
    std::mt19937 random_;
};

void make_register(Register& reg, const ArchiveShape& shape, Draw& draw) {
    for (int i = 0; i < shape.players; ++i) {
        auto player = std::make_unique<player_>();
        player->first_name = kFirstNames[draw.below(8)];
        player->surname = strprintf("Gracz%d", i + 1);
        player->town = strprintf("Miasto%d", draw.below(7));
        // Needs i > 0 because below(i) picks among players already pushed.
        if (shape.unusual && i > 0 && draw.chance(12)) {
            // Another player of the same name.
            const player_& other = *reg.players[static_cast<size_t>(draw.below(i))];
            player->first_name = other.first_name;
            player->surname = other.surname;
        }
        reg.players.push_back(std::move(player));
    }
    // Renames run as a second pass so that kind 1 can draw an old name from any player, including
    // later ones.
    if (!shape.unusual)
        return;
    for (auto& player : reg.players) {
        if (!draw.chance(12))
            continue;
        player->name_changed = true;
        const int kind = draw.below(3);
        if (kind == 0) {
            // The files still know the player by a name nobody has now.
            player->old_first_name = player->first_name;
            player->old_surname = "Dawny" + player->surname;
        } else if (kind == 1) {
            // The old name is the name another player bears now.
            const player_& other = *reg.players[static_cast<size_t>(draw.below(shape.players))];
            player->old_first_name = other.first_name;
            player->old_surname = other.surname;
        } else {
            // Renamed back to the name it had.
            player->old_first_name = player->first_name;
            player->old_surname = player->surname;
        }
    }
}

// Random pairings of the active list (the last one has the bye when the
// count is odd) and random scores, booked as the acceptance books them; now
// and then a participant withdraws between rounds.
void play(AppState& state, int rounds, const ArchiveShape& shape, Draw& draw) {
    tournament_& t = *state.current_tournament;
    for (int r = 0; r < rounds; ++r) {
        state.pair_array.clear();
        for (const auto& p : t.participants)
            state.pair_array.push_back(p->number);
        draw.shuffle(state.pair_array);
        state.score_array.assign(state.pair_array.size(), kNoScore);
        // Pairs positions 0-1, 2-3 and so on; with an odd count the last keeps kNoScore as the
        // bye.
        for (size_t i = 0; i + 1 < state.pair_array.size(); i += 2) {
            state.score_array[i] = 100 + draw.below(300);
            // Scores run from 100 to 399; about one pair in ten gets equal scores.
            state.score_array[i + 1] =
                draw.chance(10) ? state.score_array[i] : 100 + draw.below(300);
        }
        state.round_open = true;
        book_round(state);
        // Withdrawals happen only while more than two participants remain, so a later round still
        // has a pair.
        if (shape.unusual && t.participants.size() > 2 && draw.chance(15)) {
            const auto leaving = t.participants.begin() + draw.below(t.count());
            t.withdrawn.push_back(withdrawn_{std::move(*leaving)});
            t.participants.erase(leaving);
        }
    }
}

}  // namespace

void generate_archive(AppState& state, const ArchiveShape& shape, std::uint32_t seed) {
    Draw draw(seed);
    make_register(state.register_list, shape, draw);
    // With tournaments = 10, below(10) gives 0 to 9, so 1 to 10 tournaments.
    const int tournaments = shape.exact ? shape.tournaments : 1 + draw.below(shape.tournaments);
    double date = date_from_ymd(2023, 11, 1);
    for (int k = 0; k < tournaments; ++k) {
        // A step of 0 days puts two tournaments on the same date; exact shapes step one day each.
        date += shape.exact ? 1 : draw.below(45);  // some on the same day
        state.current_tournament = std::make_unique<tournament_>();
        tournament_& t = *state.current_tournament;
        t.name = strprintf("Turniej%d", k + 1);
        // Adds a fraction of a day to the date as a time of day.
        t.date = date + (shape.unusual && draw.chance(20) ? 0.625 : 0.0);
        const int most = std::min(shape.participants, shape.players);
        // With most = 10, below(9) gives 0 to 8, so 2 to 10 participants; max keeps below's
        // argument at least 1.
        const int count = shape.exact ? most : 2 + draw.below(std::max(1, most - 1));
        std::vector<int> chosen(static_cast<size_t>(shape.players));
        for (int i = 0; i < shape.players; ++i)
            chosen[static_cast<size_t>(i)] = i;
        draw.shuffle(chosen);
        for (int i = 0; i < count; ++i) {
            int who = chosen[static_cast<size_t>(i)];
            // Points a later entry at the player of the first entry.
            if (shape.unusual && i > 0 && draw.chance(3))
                who = chosen[0];  // two entries linked to one player
            auto p = std::make_unique<participant_>();
            p->player = state.register_list.players[static_cast<size_t>(who)].get();
            // Numbers run from 1 to count; play pairs participants by these numbers.
            p->number = i + 1;
            p->tour_rank = kMinTourRank + draw.below(160);
            t.participants.push_back(std::move(p));
        }
        play(state, shape.exact ? shape.rounds : 1 + draw.below(shape.rounds), shape, draw);
        state.archive_list.push_back(std::move(state.current_tournament));
    }
    state.pair_array.clear();
    state.score_array.clear();
    state.round_open = false;
}

}  // namespace selvano::test
