/*
 * Builds the tournament of a WalledField and the three fields the benchmarks use.
 * walled_field_state makes the participants in standings order, then records the head's games with
 * near neighbours, then every pair of the block across walls except the unplayed ones. Each game
 * gets a round number of its own.
 */
#include "walled_fields.h"

#include <algorithm>
#include <memory>

#include "core/records.h"

namespace selvano::test {
namespace {

size_t at(int i) {
    return static_cast<size_t>(i);
}

void record_game(participant_& a, const participant_& b, int round) {
    // Writes only a's history, so callers record each game twice with one round number to keep
    // histories symmetric.
    a.history[at(a.games++)] = game_{b.number, round, b.tour_rank, 1, 1, 0, 0, 0};
}

// The largest odd size not above `limit`.
int odd_at_most(int limit) {
    return limit % 2 == 1 ? limit : limit - 1;
}

}  // namespace

AppState walled_field_state(const WalledField& field) {
    AppState state;
    state.current_tournament = std::make_unique<tournament_>();
    tournament_& t = *state.current_tournament;
    int block = 0;
    for (int size : field.walled_groups)
        block += size;
    const int count = field.head + block;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<participant_>();
        p->number = i + 1;
        // Spreads ranks over 100 to 179 by stepping 37 modulo 80.
        p->tour_rank = 100 + (i * 37) % 80;
        // Points fall towards the bottom in groups of players_per_score, counted from the last
        // place. With count 5 and players_per_score 2, places 0 to 4 get 4, 2, 2, 0, 0. The max
        // keeps a zero or negative value from dividing by zero.
        p->big_points = 2 * ((count - 1 - i) / std::max(1, field.players_per_score));
        t.participants.push_back(std::move(p));
    }
    const auto player = [&](int i) -> participant_& { return *t.participants[at(i)]; };
    // Walled group of each place of the block.
    std::vector<int> wall_of(at(block));
    for (int g = 0, place = 0; g < static_cast<int>(field.walled_groups.size()); ++g) {
        for (int k = 0; k < field.walled_groups[at(g)]; ++k)
            wall_of[at(place++)] = g;
    }
    const auto unplayed = [&](int a, int b) {
        for (const auto& [x, y] : field.unplayed_across) {
            if ((x == a && y == b) || (x == b && y == a))
                return true;
        }
        return false;
    };
    int round = 0;
    for (int i = 0; i < field.head; ++i) {
        // Each head participant meets at most head_games of the participants below it within the
        // head. With head 3 and head_games 4, player 0 meets 1 and 2, and player 1 meets 2.
        for (int j = i + 1; j < std::min(field.head, i + 1 + field.head_games); ++j) {
            record_game(player(i), player(j), ++round);
            record_game(player(j), player(i), round);
        }
    }
    for (int a = 0; a < block; ++a) {
        for (int b = a + 1; b < block; ++b) {
            if (wall_of[at(a)] == wall_of[at(b)] || unplayed(a, b))
                continue;
            participant_& pa = player(field.head + a);
            participant_& pb = player(field.head + b);
            if (pa.games >= kMaxGames || pb.games >= kMaxGames)
                continue;  // more than the records keep: left unplayed
            record_game(pa, pb, ++round);
            record_game(pb, pa, round);
        }
    }
    // The tournament's round count is the most games any participant has played.
    for (const auto& p : t.participants)
        t.rounds_played = std::max(t.rounds_played, p->games);
    return state;
}

WalledField two_walled_groups(int players) {
    // With 100 players the size is 49, so the head is 2, the groups are 49 and 49, and places 0
    // and 97 stay unplayed. The cap of 249 keeps each member's games across the wall under 250.
    const int size = std::min(249, odd_at_most(players / 2));
    WalledField field;
    field.head = players - 2 * size;
    field.walled_groups = {size, size};
    field.unplayed_across = {{0, 2 * size - 1}};
    return field;
}

WalledField three_walled_groups(int players) {
    // Each member meets the two other groups: at most 250 games.
    const int size = std::min(125, odd_at_most(players / 3));
    WalledField field;
    field.walled_groups = {size, size, size - 1};
    // With 100 players the groups are 33, 33 and 32 under a head of 2. The unplayed pair is places
    // 16 and 49, the middle of each of the first two groups.
    field.head = players - (3 * size - 1);
    field.unplayed_across = {{size / 2, size + size / 2}};
    return field;
}

WalledField few_unplayed_across(int players) {
    const int size = std::min(249, odd_at_most(players / 2));
    WalledField field;
    field.head = players - 2 * size;
    field.walled_groups = {size, size};
    // Every pair has one place below size and one at or above it, so every pair crosses the wall.
    // With size 49 the pairs are 48 and 49, 24 and 65, and 1 and 96.
    field.unplayed_across = {{size - 1, size}, {size / 2, size + size / 3}, {1, 2 * size - 2}};
    return field;
}

}  // namespace selvano::test
