/*
 * Tests seed_field, which reorders a tournament's participants in place before the start. Each
 * case builds players and participants in joining order, seeds them with default settings, and
 * compares the first names in the result, joined by commas. The expected orders put participants
 * ranked by games before the waiting room. They also show how an override changes a participant's
 * place, including cases where the result depends on joining order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/seeding.h"

namespace selvano {
namespace {

// One participant in joining order: a label (the first name), the player's
// games and rating, and an override (-1: none).
struct Entry {
    const char* label;
    int games;
    float rating;
    float override_rating = -1.0f;
};

// Labels must be unique within a case, because the expected order is written as labels only.
struct SeedCase {
    const char* title;
    std::vector<Entry> joining_order;
    std::string expected;  // labels in seeding order, joined by ","
};

class SeedField : public testing::TestWithParam<SeedCase> {};

// The local list owns the players and the participants only point at them, so the list must
// outlive the reading of the order.
TEST_P(SeedField, Order) {
    const SeedCase& c = GetParam();
    PlayerList players;
    tournament_ tournament;
    for (const Entry& entry : c.joining_order) {
        auto player = std::make_unique<player_>();
        player->first_name = entry.label;
        player->games = entry.games;
        player->rank = entry.rating;
        auto participant = std::make_unique<participant_>();
        participant->player = player.get();
        participant->rank_override = entry.override_rating;
        tournament.participants.push_back(std::move(participant));
        players.push_back(std::move(player));
    }
    Settings settings;  // RANK_START 10
    seed_field(tournament, settings);
    std::string order;
    for (const auto& participant : tournament.participants) {
        if (!order.empty())
            order += ",";
        order += participant->player->first_name;
    }
    EXPECT_EQ(order, c.expected) << c.title;
    // Seeding must neither drop nor duplicate participants.
    EXPECT_EQ(tournament.count(), static_cast<int>(c.joining_order.size()));
}

// In the usual field, r2, r1 and r3 have at least 10 games and are ordered by rating (182.25,
// 170.5, 100). w9, w3 and n1 wait and are ordered by games (9, 3, 0).
INSTANTIATE_TEST_SUITE_P(
    Examples, SeedField,
    testing::Values(
        SeedCase{"ranked always before the waiting room",
                 {{"K", 30, 140.0f}, {"L", 5, 190.0f}, {"M", 12, 120.0f}},
                 "K,M,L"},
        SeedCase{"waiting room: more games first", {{"D", 8, 110.0f}, {"E", 9, 100.0f}}, "E,D"},
        SeedCase{"waiting room: equal games by rating",
                 {{"A", 4, 101.0f}, {"B", 4, 120.0f}, {"C", 4, 110.0f}},
                 "B,C,A"},
        SeedCase{"equal ratings keep the joining order",
                 {{"P", 20, 150.0f}, {"Q", 40, 150.0f}, {"R", 15, 160.0f}},
                 "R,P,Q"},
        SeedCase{"override is compared by rating alone: W,O,F",
                 {{"W", 5, 150.0f}, {"O", 3, 100.0f, 120.0f}, {"F", 20, 130.0f}},
                 "F,W,O"},
        SeedCase{"override is compared by rating alone: O,W,F",
                 {{"O", 3, 100.0f, 120.0f}, {"W", 5, 150.0f}, {"F", 20, 130.0f}},
                 "F,O,W"},
        SeedCase{"override takes the place of the player's rating",
                 {{"G", 30, 200.0f}, {"H", 30, 110.0f, 250.0f}, {"I", 30, 180.0f}},
                 "H,G,I"},
        SeedCase{"override of exactly 100 counts as set (the best then has RANK_START games)",
                 {{"T", 1, 100.0f, 100.0f}, {"S", 2, 100.0f}},
                 "T,S"},
        SeedCase{"without the override more games come first",
                 {{"T", 1, 100.0f}, {"S", 2, 100.0f}},
                 "S,T"},
        SeedCase{"override equal to a ranked rating keeps the joining order",
                 {{"U", 25, 130.0f}, {"V", 0, 100.0f, 130.0f}},
                 "U,V"},
        SeedCase{"the usual field",
                 {{"n1", 0, 100.0f},
                  {"r1", 50, 170.5f},
                  {"w9", 9, 140.0f},
                  {"r2", 12, 182.25f},
                  {"w3", 3, 180.0f},
                  {"r3", 10, 100.0f}},
                 "r2,r1,r3,w9,w3,n1"},
        SeedCase{"a single participant", {{"X", 0, 100.0f}}, "X"}),
    [](const testing::TestParamInfo<SeedCase>& param) {
        // Parameter names are built from the index, because the titles contain spaces and
        // punctuation that test names cannot hold.
        return "case" + std::to_string(param.index);
    });

// An empty field is valid input, and seeding leaves it empty.
TEST(SeedField, EmptyFieldStaysEmpty) {
    tournament_ tournament;
    seed_field(tournament, Settings{});
    EXPECT_TRUE(tournament.participants.empty());
}

// Both loops reuse the same two stack players, because seeding moves only the participants that
// point at them.
TEST(SeedField, RankStartDecidesWhoIsRanked) {
    player_ a;
    a.first_name = "A";
    a.games = 6;
    a.rank = 120.0f;
    player_ b;
    b.first_name = "B";
    b.games = 8;
    b.rank = 110.0f;
    for (int rank_start : {5, 10}) {
        tournament_ tournament;
        for (player_* player : {&a, &b}) {
            auto participant = std::make_unique<participant_>();
            participant->player = player;
            tournament.participants.push_back(std::move(participant));
        }
        Settings settings;
        settings.RANK_START = rank_start;
        seed_field(tournament, settings);
        // Both ranked with 5: by rating. Both waiting with 10: by games.
        const std::string first = tournament.participants[0]->player->first_name;
        EXPECT_EQ(first, rank_start == 5 ? "A" : "B") << rank_start;
    }
}

}  // namespace
}  // namespace selvano
