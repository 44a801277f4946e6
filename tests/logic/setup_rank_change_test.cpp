/*
 * Tests changing a participant's tournament rank by hand. rank_change_text gives the value the
 * change starts from. confirm_rank_change parses the typed text, stores it as rank_override and
 * rounds it into tour_rank, or throws SetupRefusal. Each typed case checks the refusal text; on
 * success it also checks that the stored override equals what typed_real parses from the same
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp1250.h"
#include "core/typed_number.h"
#include "setup/rank_change.h"
#include "setup/setup_lines.h"
#include "setup/setup_refusal.h"

namespace selvano {
namespace {

// The text prefers a set override, then the player's rating once the games reach the rank start,
// and otherwise 100.00. 163.456 shows as 163.46, and an override applies even with 0 games.
TEST(RankChangeText, OverrideThenRatingThenWaitingRoom) {
    player_ player;
    player.rank = 163.456f;
    player.games = 9;
    participant_ participant;
    participant.player = &player;
    Settings settings;
    EXPECT_EQ(rank_change_text(participant, settings), "100.00");  // waiting room, no override
    player.games = 10;
    EXPECT_EQ(rank_change_text(participant, settings), "163.46");
    participant.rank_override = 120.0f;
    EXPECT_EQ(rank_change_text(participant, settings), "120.00");
    player.games = 0;
    participant.rank_override = 1234.5f;
    EXPECT_EQ(rank_change_text(participant, settings), "1234.50");
}

// For refused cases tour_rank is not read; the test expects the starting 100 and no override
// instead.
struct ConfirmCase {
    const char* typed;
    const char* refusal;  // UTF-8; empty when accepted
    int tour_rank;        // expected after an accepted change
};

class ConfirmRankChange : public testing::TestWithParam<ConfirmCase> {};

// The participant starts at the waiting-room rank 100 with no override, so a refusal must leave
// exactly those two values.
TEST_P(ConfirmRankChange, StoresOverrideOrRefuses) {
    const ConfirmCase& c = GetParam();
    player_ player;
    player.first_name = "Jan";
    player.surname = "Nowak";
    player.rank = 180.0f;
    player.games = 9;
    participant_ participant;
    participant.player = &player;
    participant.tour_rank = 100;
    std::string refusal;
    try {
        confirm_rank_change(participant, c.typed);
    } catch (const SetupRefusal& error) {
        refusal = cp1250_to_utf8(error.what());
    }
    EXPECT_EQ(refusal, c.refusal) << c.typed;
    if (refusal.empty()) {
        EXPECT_EQ(participant.tour_rank, c.tour_rank) << c.typed;
        EXPECT_EQ(participant.rank_override, static_cast<float>(*typed_real(c.typed)));
    } else {
        EXPECT_EQ(participant.tour_rank, 100) << c.typed;
        EXPECT_EQ(participant.rank_override, -1.0f) << c.typed;
    }
}

// Dot and comma decimals are both accepted and surrounding blanks are trimmed. Accepted values run
// from 100 to 9999.99, and 9999.99 rounds to 10000. An empty string gets its own refusal, but
// blanks alone count as not a number. The 41-digit string gets the upper-limit refusal, not the
// parse refusal.
INSTANTIATE_TEST_SUITE_P(
    Typed, ConfirmRankChange,
    testing::Values(ConfirmCase{"180", "", 180}, ConfirmCase{"150.5", "", 151},
                    ConfirmCase{"100", "", 100}, ConfirmCase{"100.00", "", 100},
                    ConfirmCase{"150.49", "", 150}, ConfirmCase{"150,5", "", 151},
                    ConfirmCase{" 180,25 ", "", 180},
                    ConfirmCase{"200 points", "Pole „Ranking” musi zawierać liczbę (np. 1,5).", 0},
                    ConfirmCase{"9999.99", "", 10000}, ConfirmCase{"", "Proszę podać ranking", 0},
                    ConfirmCase{"99.99", "Ranking w turnieju musi wynosić co najmniej 100.00", 0},
                    ConfirmCase{"abc", "Pole „Ranking” musi zawierać liczbę (np. 1,5).", 0},
                    ConfirmCase{"-150", "Ranking w turnieju musi wynosić co najmniej 100.00", 0},
                    ConfirmCase{" ", "Pole „Ranking” musi zawierać liczbę (np. 1,5).", 0},
                    ConfirmCase{"10000", "Ranking w turnieju może wynosić najwyżej 9999.99", 0},
                    ConfirmCase{"99999999999999999999999999999999999999999",
                                "Ranking w turnieju może wynosić najwyżej 9999.99", 0}));

// After a confirmed change, the tournament line shows the new rank 180 in place of the
// waiting-room 100.
TEST(ConfirmRankChange, NewLineShowsTheNewRank) {
    player_ player;
    player.first_name = "Jan";
    player.surname = "Nowak";
    player.town = "Opole";
    player.rank = 180.0f;
    player.games = 9;
    participant_ participant;
    participant.player = &player;
    participant.tour_rank = 100;
    confirm_rank_change(participant, "180");
    EXPECT_EQ(tour_player_line(participant), "Jan Nowak              Opole        180");
}

}  // namespace
}  // namespace selvano
