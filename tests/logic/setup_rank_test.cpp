/*
 * Tests the rules that turn ratings into whole tournament ranks. tournament_rank gives 100 to a
 * player with fewer games than RANK_START, and otherwise rounds the rating into the range 100 to
 * 10000. rank_from_override rounds a typed override the same way. is_ranked decides whether a
 * participant counts as ranked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "setup/tournament_rank.h"

namespace selvano {
namespace {

struct RankCase {
    float rating;
    int games;
    int expected;
};

class TournamentRank : public testing::TestWithParam<RankCase> {};

TEST_P(TournamentRank, FromRatingAndGames) {
    const RankCase c = GetParam();
    player_ player;
    player.rank = c.rating;
    player.games = c.games;
    Settings settings;  // RANK_START 10
    EXPECT_EQ(tournament_rank(player, settings), c.expected) << c.rating << " with " << c.games;
}

// Ratings round half up and are lifted to at least 100. The two cases near .495 show that the
// stored float, not the decimal as written, decides the result.
INSTANTIATE_TEST_SUITE_P(
    Examples, TournamentRank,
    testing::Values(RankCase{150.49f, 25, 150}, RankCase{150.50f, 25, 151},
                    RankCase{100.49f, 25, 100}, RankCase{95.00f, 25, 100},
                    RankCase{180.00f, 9, 100},     // waiting room
                    RankCase{180.00f, 10, 180},    // exactly RANK_START games is ranked
                    RankCase{99.50f, 25, 100},     // rounds to 100
                    RankCase{149.4951f, 25, 150},  // the 0.505 bias lifts it
                    RankCase{149.495f, 25, 149},   // single precision lies just below .495
                    RankCase{-20.0f, 25, 100}));

// A player counts as ranked when their games reach RANK_START: 4 games is ranked with a rank start
// of 4 but not with 5.
TEST(TournamentRank, FollowsRankStartSetting) {
    player_ player;
    player.rank = 140.0f;
    player.games = 4;
    Settings settings;
    settings.RANK_START = 5;
    EXPECT_EQ(tournament_rank(player, settings), 100);
    settings.RANK_START = 4;
    EXPECT_EQ(tournament_rank(player, settings), 140);
}

// A NaN rating falls to the minimum of 100, while huge and infinite ratings are capped at 10000.
TEST(TournamentRank, AbsurdRatingsFromAHandEditedRegisterStayInRange) {
    player_ player;
    player.games = 30;
    Settings settings;
    player.rank = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(tournament_rank(player, settings), 100);
    player.rank = 1e30f;
    EXPECT_EQ(tournament_rank(player, settings), 10000);
    player.rank = std::numeric_limits<float>::infinity();
    EXPECT_EQ(tournament_rank(player, settings), 10000);
}

// 100.494 rounds down to 100, and the maximum rating constant rounds to 10000.
TEST(RankFromOverride, RoundsTheSinglePrecisionValue) {
    EXPECT_EQ(rank_from_override(150.5f), 151);
    EXPECT_EQ(rank_from_override(180.0f), 180);
    EXPECT_EQ(rank_from_override(100.0f), 100);
    EXPECT_EQ(rank_from_override(100.494f), 100);
    EXPECT_EQ(rank_from_override(static_cast<float>(kMaxRating)), 10000);
}

// With 3 games and no override the participant is not ranked. Any override, even exactly 100,
// makes it ranked, and so does reaching 10 games.
TEST(IsRanked, OverrideOfExactly100CountsAsSet) {
    player_ player;
    player.games = 3;
    participant_ participant;
    participant.player = &player;
    Settings settings;
    EXPECT_FALSE(is_ranked(participant, settings));
    participant.rank_override = 100.0f;
    EXPECT_TRUE(is_ranked(participant, settings));
    participant.rank_override = -1.0f;
    player.games = 10;
    EXPECT_TRUE(is_ranked(participant, settings));
}

}  // namespace
}  // namespace selvano
