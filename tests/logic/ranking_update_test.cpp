// Scalps, rankings, their rounding, the categories and the ranking order of
// the register.
#include <gtest/gtest.h>

#include <random>

#include "core/app_state.h"
#include "ranking/ranking_update.h"
#include "ranking/scalps.h"

namespace selvano {
namespace {

// Builds a register entry whose scalps get the dates 100, 101, ... by index and whose games and
// stored_games both equal the scalp count. The rank is stored as given and not computed from the
// scalps, so tests that need the mean call ranking_of themselves. The surnames P0, P1, ... only
// tell entries apart. The returned reference stays valid while the unique_ptr stays in
// reg.players.
player_& add_player(Register& reg, std::vector<int> scalps, float rank = 100.0f) {
    auto player = std::make_unique<player_>();
    player->surname = "P" + std::to_string(reg.players.size());
    for (size_t i = 0; i < scalps.size(); ++i) {
        player->scalps[i] = scalps[i];
        player->dates[i] = 100.0 + static_cast<double>(i);
    }
    player->games = static_cast<int>(scalps.size());
    player->stored_games = player->games;
    player->rank = rank;
    reg.players.push_back(std::move(player));
    return *reg.players.back();
}

// Only the first games entries are read, so values written past the count are left out.
std::vector<int> scalps_of(const player_& player) {
    std::vector<int> scalps;
    for (int i = 0; i < player.games; ++i)
        scalps.push_back(player.scalps[static_cast<size_t>(i)]);
    return scalps;
}

game_ game(int opponent_rank, int own, int other) {
    game_ g;
    g.opponent_rank = opponent_rank;
    g.own_score = own;
    g.opponent_score = other;
    return g;
}

// The expected values carry the rule. A win gives the opponent's recorded rank plus 50 (150 to
// 200), a draw gives the rank itself, and a loss gives the rank minus 50. Only the order of the
// two scores matters, so -5 against -10 is a win worth 150.
TEST(Scalp, WinDrawAndLossAgainstTheRecordedRank) {
    struct Case {
        game_ g;
        int expected;
    };
    const Case cases[] = {
        {game(150, 300, 200), 200}, {game(150, 250, 250), 150}, {game(150, 100, 300), 100},
        {game(140, 420, 380), 190}, {game(140, 380, 420), 90},  {game(100, -5, -10), 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalp(c.g), c.expected) << c.g.own_score << ":" << c.g.opponent_score;
}

// ranking_of divides the sum of the first games scalps by games. {200, 150, 100} gives 450 / 3 =
// 150. With 151 written at index 3 and games 4 it gives 601 / 4 = 150.25, which rounds to 150.
// With no games it falls back to 100.
TEST(Ranking, MeanOfTheCountingScalpsAndItsRounding) {
    Register reg;
    player_& p = add_player(reg, {200, 150, 100});
    EXPECT_EQ(ranking_of(p), 150.0f);
    p.scalps[3] = 151;
    p.games = 4;
    EXPECT_EQ(ranking_of(p), 150.25f);
    EXPECT_EQ(rounded_rank(ranking_of(p)), 150);
    p.games = 0;
    EXPECT_EQ(ranking_of(p), 100.0f);

    struct Rounding {
        float rank;
        int expected;
    };
    // 130.496 goes up to 131 while 130.494 stays at 130, so the half is judged at the second
    // decimal. 122.5 rounds up and 150.25 rounds down.
    const Rounding cases[] = {{130.496f, 131}, {130.494f, 130}, {150.25f, 150}, {122.5f, 123},
                              {99.49f, 99},    {95.0f, 95},     {100.0f, 100}};
    for (const Rounding& c : cases)
        EXPECT_EQ(rounded_rank(c.rank), c.expected) << c.rank;
}

TEST(Ranking, CategoriesFromCountingAndStoredGames) {
    Settings settings;
    settings.RANK_START = 10;
    struct Case {
        int games;
        int stored;
        Category expected;
    };
    // With RANK_START 10, ten or more counting games make a player ranked whatever is stored. One
    // to nine leave them in the waiting room. No counting games but some stored ones means dropped
    // out, and none of either means never rated.
    const Case cases[] = {
        {10, 10, Category::ranked},     {60, 80, Category::ranked},
        {9, 9, Category::waiting_room}, {1, 40, Category::waiting_room},
        {0, 5, Category::dropped_out},  {0, 0, Category::never_rated},
    };
    for (const Case& c : cases) {
        player_ p;
        p.games = c.games;
        p.stored_games = c.stored;
        EXPECT_EQ(category_of(p, settings), c.expected) << c.games << "/" << c.stored;
    }
}

// owned keeps the participants alive, while participants holds the raw pointers that
// update_ranking reads through TournamentGames, in the order play_for was called.
class UpdateRanking : public ::testing::Test {
  protected:
    participant_& play_for(player_& player, std::vector<game_> games) {
        auto p = std::make_unique<participant_>();
        p->player = &player;
        for (const game_& g : games)
            append_game(*p, g);
        participants.push_back(p.get());
        owned.push_back(std::move(p));
        return *owned.back();
    }

    // The date stamps every new scalp. The default 46000.0 is only a day number kept apart from
    // add_player's 100-based dates.
    void update(double date = 46000.0) {
        const TournamentGames games{participants, date};
        update_ranking(reg, settings, &games);
    }

    Register reg;
    Settings settings;
    std::vector<std::unique_ptr<participant_>> owned;
    std::vector<participant_*> participants;
};

TEST_F(UpdateRanking, NewScalpsAreAppendedAndOnlyTheLastRankGamesKept) {
    // The old {200, 150, 100} plus the new 120 (a win against 70) and 180 (a draw against 180)
    // make five scalps. RANK_GAMES 3 keeps 100, 120 and 180, whose mean is 400 / 3. stored_games
    // becomes 7 + 2 = 9.
    settings.RANK_GAMES = 3;
    player_& p = add_player(reg, {200, 150, 100});
    p.stored_games = 7;  // older entries beyond the window stay on record
    play_for(p, {game(70, 300, 200), game(180, 200, 200)});
    update(46000.0);
    EXPECT_EQ(scalps_of(p), (std::vector<int>{100, 120, 180}));
    EXPECT_FLOAT_EQ(p.rank, 400.0f / 3.0f);
    EXPECT_EQ(p.stored_games, 9);
    EXPECT_EQ(p.new_games, 2);
    EXPECT_EQ(p.dates[0], 102.0);  // the old scalp keeps its date
    EXPECT_EQ(p.dates[1], 46000.0);
    EXPECT_EQ(p.dates[2], 46000.0);
}

TEST_F(UpdateRanking, PlayersWithoutGamesAreOnlyTrimmedAndRecomputed) {
    settings.RANK_GAMES = 2;
    // With RANK_GAMES 2 and no tournament, {100, 200, 150} loses its oldest entry, leaving 200
    // (date 101) and 150 with a mean of 175. A player with no counting games goes back to 100 and,
    // still having stored games, is dropped out.
    player_& long_history = add_player(reg, {100, 200, 150}, 111.0f);
    player_& expired = add_player(reg, {}, 140.0f);  // every scalp left the window
    expired.stored_games = 12;
    update_ranking(reg, settings);
    EXPECT_EQ(scalps_of(long_history), (std::vector<int>{200, 150}));
    EXPECT_EQ(long_history.dates[0], 101.0);
    EXPECT_EQ(long_history.rank, 175.0f);
    EXPECT_EQ(long_history.new_games, 0);
    EXPECT_EQ(expired.rank, 100.0f);
    EXPECT_EQ(category_of(expired, settings), Category::dropped_out);
}

// 249 kept scalps and 60 new ones would not fit in 300 entries: the oldest
// are dropped first and nothing goes past the capacity.
TEST_F(UpdateRanking, MoreScalpsThanTheCapacityKeepTheLastRankGames) {
    // 249 + 60 = 309 scalps. The old values 1060..1248 with their own dates fill indices 0..188.
    // The draws against 2000..2059 score their opponents' ranks and fill 189..248. stored_games
    // still counts all 309.
    settings.RANK_GAMES = 249;
    std::vector<int> old(249);
    for (int i = 0; i < 249; ++i)
        old[static_cast<size_t>(i)] = 1000 + i;
    player_& p = add_player(reg, old);
    std::vector<game_> games;
    for (int i = 0; i < 60; ++i)
        games.push_back(game(2000 + i, 1, 1));
    play_for(p, games);
    update(46001.0);
    ASSERT_EQ(p.games, 249);
    const std::vector<int> kept = scalps_of(p);
    EXPECT_EQ(kept.front(), 1060);
    EXPECT_EQ(kept[188], 1248);
    EXPECT_EQ(kept[189], 2000);
    EXPECT_EQ(kept.back(), 2059);
    EXPECT_EQ(p.dates[188], 100.0 + 248);
    EXPECT_EQ(p.dates[189], 46001.0);
    EXPECT_EQ(p.stored_games, 309);
    EXPECT_EQ(p.new_games, 60);
}

// A tournament of more games than RANK_GAMES: only its last games count, but
// Daty.stt must still get every one of them, so the others are kept apart,
// oldest first, with the tournament's date.
TEST_F(UpdateRanking, NewGamesBeyondRankGamesAreKeptApartForDaty) {
    struct Case {
        const char* what;
        int rank_games;
        std::vector<int> old;
        std::vector<int> counting;
        std::vector<int> apart;
    };
    // The new games give the scalps 200, 100, 150, 190, 90 in round order.
    const Case cases[] = {
        {"all new games count", 5, {130}, {200, 100, 150, 190, 90}, {}},
        {"old scalps and two new games go", 3, {130, 140}, {150, 190, 90}, {200, 100}},
        {"only new games count, none before", 2, {}, {190, 90}, {200, 100, 150}},
        {"new and old in the window", 7, {130, 140, 120}, {140, 120, 200, 100, 150, 190, 90}, {}},
    };
    // With RANK_GAMES 3 and the old {130, 140}, the seven scalps keep their last three. The two
    // old ones drop silently, while the new 200 and 100 go to new_not_counting. With RANK_GAMES 7
    // and three old scalps, only the old 130 drops, so nothing is set apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case clears the register and both participant lists, so a case never inherits the
        // previous case's player or games.
        reg.players.clear();
        owned.clear();
        participants.clear();
        settings.RANK_GAMES = c.rank_games;
        player_& p = add_player(reg, c.old);
        play_for(p, {game(150, 300, 200), game(150, 100, 200), game(150, 5, 5), game(140, 400, 380),
                     game(140, 380, 400)});
        update(46002.0);
        EXPECT_EQ(scalps_of(p), c.counting);
        std::vector<int> apart;
        for (const dated_scalp& entry : p.new_not_counting) {
            apart.push_back(entry.scalp);
            EXPECT_EQ(entry.date, 46002.0);
        }
        EXPECT_EQ(apart, c.apart);
        EXPECT_EQ(p.new_games, 5);
        EXPECT_EQ(p.stored_games, static_cast<int>(c.old.size()) + 5);
    }
}

// A smaller RANK_GAMES applied before the new games were written moves the
// new ones it drops apart as well, after those already there.
TEST_F(UpdateRanking, TrimmingWithoutATournamentKeepsDroppedNewGamesApart) {
    // The old 120 and four new scalps make five, and RANK_GAMES 3 keeps 100, 150 and 190. The old
    // 120 drops, while the new 200 goes apart. The later RANK_GAMES 2 drops 100, which was new, so
    // it is queued after 200 with its tournament date. No game is added, so new_games stays 4.
    settings.RANK_GAMES = 3;
    player_& p = add_player(reg, {120});
    play_for(p, {game(150, 300, 200), game(150, 100, 200), game(150, 5, 5), game(140, 400, 380)});
    update(46003.0);
    ASSERT_EQ(scalps_of(p), (std::vector<int>{100, 150, 190}));
    ASSERT_EQ(p.new_not_counting.size(), 1u);
    settings.RANK_GAMES = 2;
    update_ranking(reg, settings);
    EXPECT_EQ(scalps_of(p), (std::vector<int>{150, 190}));
    ASSERT_EQ(p.new_not_counting.size(), 2u);
    EXPECT_EQ(p.new_not_counting[0].scalp, 200);
    EXPECT_EQ(p.new_not_counting[1].scalp, 100);
    EXPECT_EQ(p.new_not_counting[1].date, 46003.0);
    EXPECT_EQ(p.new_games, 4);
}

TEST_F(UpdateRanking, OnlyTheFirstParticipantOfAPlayerCounts) {
    player_& p = add_player(reg, {});
    // Both participants point to the same player. Only the first participant's win against 100
    // (150) is recorded, not the second's 350.
    play_for(p, {game(100, 1, 0)});
    play_for(p, {game(300, 1, 0)});
    update();
    EXPECT_EQ(scalps_of(p), (std::vector<int>{150}));
}

// The ranking order as a literal selection: n times, walk what is left and
// keep the first best choice, starting from an empty choice.
std::vector<const player_*> select_literally(const Register& reg, const Settings& settings) {
    // Choosing on a strict improvement only keeps the earliest of equal players. Erasing the
    // chosen one keeps the rest in register order for the next pass, so ties always fall in
    // register order.
    std::vector<const player_*> left;
    for (const auto& p : reg.players)
        left.push_back(p.get());
    std::vector<const player_*> result;
    while (!left.empty()) {
        // The empty choice counts as not ranked, with ranking -1 and games -1.
        float best_rank = -1.0f;
        int best_games = -1;
        bool best_ranked = false;
        size_t chosen = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            const player_& x = *left[i];
            const bool ranked = x.games >= settings.RANK_START;
            // A ranked player beats any unranked choice, and a ranked choice only with a strictly
            // higher ranking. An unranked player beats only an unranked choice: by more counting
            // games, then by a strictly higher ranking at equal games. The starting games of -1
            // lets even a player with none replace the empty choice.
            const bool replace =
                (ranked && x.rank > best_rank) || (ranked && !best_ranked) ||
                (!ranked && !best_ranked &&
                 (x.games > best_games || (x.games == best_games && x.rank > best_rank)));
            if (replace) {
                chosen = i;
                best_rank = x.rank;
                best_games = x.games;
                best_ranked = ranked;
            }
        }
        result.push_back(left[chosen]);
        left.erase(left.begin() + static_cast<long>(chosen));
    }
    return result;
}

TEST(OrderByRanking, RankedByRankingThenTheRestByGamesAndRanking) {
    Settings settings;
    settings.RANK_START = 10;
    Register reg;
    player_& eight = add_player(reg, std::vector<int>(8, 190));
    player_& ranked_low = add_player(reg, std::vector<int>(10, 90));
    player_& nine = add_player(reg, std::vector<int>(9, 120));
    player_& equal_first = add_player(reg, std::vector<int>(12, 150));
    player_& never = add_player(reg, {});
    player_& equal_second = add_player(reg, std::vector<int>(20, 150));
    player_& dropped = add_player(reg, {}, 130.0f);
    dropped.stored_games = 4;
    // Only players with games get a computed rank. dropped keeps its 130 and never keeps the
    // default 100.
    for (const auto& p : reg.players) {
        if (p->games > 0)
            p->rank = ranking_of(*p);
    }
    order_register_by_ranking(reg, settings);
    // The two rank-150 players come first in register order, although equal_second has more games.
    // ranked_low follows at 90, ranked with exactly RANK_START games. Then come the unranked by
    // games: nine before eight, although eight's 190 is higher. dropped and never both have no
    // games, so dropped's 130 puts it ahead of never's 100.
    const std::vector<const player_*> expected = {&equal_first, &equal_second, &ranked_low, &nine,
                                                  &eight,       &dropped,      &never};
    std::vector<const player_*> order;
    for (const auto& p : reg.players)
        order.push_back(p.get());
    EXPECT_EQ(order, expected);
}

TEST(OrderByRanking, SameOrderAsTheLiteralSelectionOnRandomRegisters) {
    // The fixed seed 7 makes the 200 registers the same on every run. RANK_START 1..6 and games
    // 0..8 reach every category. The rank list repeats 100 and 150.25, so ties that only register
    // order can settle come up often.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Settings settings;
        settings.RANK_START = 1 + static_cast<int>(random() % 6);
        Register reg;
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) {
            player_& p = add_player(reg, {});
            p.games = static_cast<int>(random() % 9);  // every category, many equal counts
            // stored_games is games or one more, so players with no games split between dropped
            // out and never rated.
            p.stored_games = p.games + static_cast<int>(random() % 2);
            const float ranks[] = {100.0f, 100.0f, 150.25f, 90.5f, -3.0f, 150.25f, 200.0f};
            p.rank = ranks[random() % 7];
        }
        const std::vector<const player_*> expected = select_literally(reg, settings);
        order_register_by_ranking(reg, settings);
        std::vector<const player_*> order;
        for (const auto& p : reg.players)
            order.push_back(p.get());
        ASSERT_EQ(order, expected) << "register " << round;
    }
}

}  // namespace
}  // namespace selvano
