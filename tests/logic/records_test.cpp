/*
 * Checks the records and text helpers the ranking code builds on. It covers the starting values of
 * AppState and of new player and participant records, and the discard calls, including their no-op
 * when there is nothing to discard. It covers the capacity limits that throw CapacityError without
 * changing counts, and the lazy arrays inside records, which read as zeros, grow when written and
 * hand out contiguous runs. The last tests hold enter_name, strprintf, appendf and the padded
 * pieces of report lines to what printf gives for the same format.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <stdexcept>

#include "core/app_state.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "ranking/scalps.h"

namespace selvano {
namespace {

TEST(AppState, InitialValues) {
    const AppState state;
    EXPECT_TRUE(state.register_list.players.empty());
    EXPECT_EQ(state.current_tournament, nullptr);
    EXPECT_TRUE(state.archive_list.empty());
    EXPECT_FALSE(state.round_open);
    EXPECT_EQ(state.players_caller, 0);
    EXPECT_FALSE(state.locked);
    EXPECT_TRUE(state.lock_password.empty());
    EXPECT_EQ(state.settings.RANK_GAMES, 60);
    EXPECT_EQ(state.settings.RANK_START, 10);
    EXPECT_EQ(state.settings.BYE_SMALL, 200);
    EXPECT_EQ(state.settings.RANK_DAYS, 0);
    EXPECT_EQ(state.half.group_range, 2);
    EXPECT_EQ(state.half.odd_group_rule, 0);
    EXPECT_EQ(state.half.leader_rule, 1);
}

TEST(Records, NewRecordsStartEmpty) {
    const player_ player;
    // A fresh player starts at ranking 100, the same value ranking_of gives for a player with no
    // games.
    EXPECT_EQ(player.rank, 100.0f);
    EXPECT_FALSE(player.name_changed);
    EXPECT_EQ(player.dates[0], 0.0);
    const participant_ participant;
    EXPECT_EQ(participant.rank_override, -1.0f);
    EXPECT_EQ(kNoScore, static_cast<int>(0x80000002u));
}

TEST(Discard, TournamentWithWithdrawnParticipantsAndRounds) {
    AppState state;
    state.register_list.players.push_back(std::make_unique<player_>());
    state.current_tournament = std::make_unique<tournament_>();
    tournament_& t = *state.current_tournament;
    t.participants.push_back(std::make_unique<participant_>());
    t.withdrawn.push_back({std::make_unique<participant_>()});
    t.rounds.push_back(std::make_unique<round_>());

    // discard_withdrawn is handed nullptr only when nobody has withdrawn. Here one participant
    // has, so it gets the tournament.
    discard_withdrawn(t.withdrawn.empty() ? nullptr : &t);
    EXPECT_TRUE(t.withdrawn.empty());
    discard_rounds(&t);
    EXPECT_TRUE(t.rounds.empty());
    discard_participants(&t);
    EXPECT_TRUE(t.participants.empty());

    // discard_tournament takes the owning pointer itself and leaves it null. The calls after it
    // show that each discard accepts an absent tournament without effect.
    discard_tournament(state.current_tournament);
    EXPECT_EQ(state.current_tournament, nullptr);
    discard_tournament(state.current_tournament);  // no tournament: nothing happens
    discard_participants(nullptr);
    discard_withdrawn(nullptr);
    discard_rounds(nullptr);

    // discard_register also clears the partial flag, so a register read in part does not stay
    // marked once it is gone.
    state.register_list.partial = true;
    discard_register(state.register_list);
    EXPECT_TRUE(state.register_list.players.empty());
    EXPECT_FALSE(state.register_list.partial);
}

TEST(Capacity, ScalpsStopAtThreeHundred) {
    player_ player;
    // The second argument is the stored scalp, as scalps[kMaxScalps - 1] == kMaxScalps - 1 shows.
    // The failing append leaves the count and that last value as they were.
    for (int i = 0; i < kMaxScalps; ++i)
        append_scalp(player, i, 40000 + i);
    EXPECT_EQ(player.games, kMaxScalps);
    EXPECT_THROW(append_scalp(player, 1, 1), CapacityError);
    EXPECT_EQ(player.games, kMaxScalps);
    EXPECT_EQ(player.scalps[kMaxScalps - 1], kMaxScalps - 1);
}

TEST(Capacity, GamesStopAtTwoHundredFifty) {
    player_ player;
    participant_ participant;
    participant.player = &player;
    for (int i = 0; i < kMaxGames; ++i)
        append_game(participant, game_{1, i + 1, 100, 10, 5, 1, 0, 0});
    EXPECT_THROW(append_game(participant, game_{}), CapacityError);
    EXPECT_EQ(participant.games, kMaxGames);
    EXPECT_EQ(participant.history[kMaxGames - 1].round, kMaxGames);
}

// A record's arrays read as arrays of zeros; what is written stays, also past
// the count kept beside them, and a copy of the record carries it.
TEST(LazyArray, ReadsAsAFixedArrayOfZeros) {
    participant_ participant;
    const participant_& read = participant;
    EXPECT_EQ(read.history[0].opponent, 0);
    EXPECT_EQ(read.history[kMaxGames - 1].eq_big_delta, 0);

    // Writing index 7 leaves entries 0 to 6 reading zero, and index 8 past it still reads zero.
    participant.history[7].eq_big_delta = 3;
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(read.history[i].round, 0) << i;
        EXPECT_EQ(read.history[i].eq_big_delta, 0) << i;
    }
    EXPECT_EQ(read.history[7].eq_big_delta, 3);
    EXPECT_EQ(read.history[8].eq_big_delta, 0);

    participant.history[2].opponent = 9;  // an entry before the last one written
    EXPECT_EQ(read.history[7].eq_big_delta, 3);
    const participant_ copy = participant;
    EXPECT_EQ(copy.history[2].opponent, 9);
    EXPECT_EQ(copy.history[7].eq_big_delta, 3);

    // kMaxGames is one past the end. Both the writing access and the const read throw
    // std::out_of_range instead of growing the array.
    EXPECT_THROW(participant.history[kMaxGames], std::out_of_range);
    EXPECT_THROW((void)read.history[kMaxGames], std::out_of_range);
}

TEST(LazyArray, FirstValuesAreOneRunMadeAsNeeded) {
    player_ player;
    player.scalps[1] = 5;
    const std::span<int> run = player.scalps.first(4);  // past the last written
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run[0], 0);
    EXPECT_EQ(run[1], 5);
    EXPECT_EQ(run[3], 0);
    run[3] = 7;  // writes through to the array
    EXPECT_EQ(player.scalps[3], 7);
    EXPECT_EQ(player.scalps.first(2)[1], 5);  // a shorter run keeps the rest
    EXPECT_EQ(player.scalps[3], 7);
    // first(2) did not shrink the held values, which stay at the four that first(4) made. A run
    // may span the whole capacity, and one more entry throws.
    EXPECT_EQ(player.scalps.held().size(), 4u);
    EXPECT_EQ(player.scalps.first(kMaxScalps).size(), static_cast<size_t>(kMaxScalps));
    EXPECT_THROW(player.scalps.first(kMaxScalps + 1), std::out_of_range);
}

// A sum over more scalps than are held counts the rest as zeros, as the
// fixed array did.
TEST(LazyArray, ScalpSumPastTheHeldValues) {
    player_ player;
    player.scalps[0] = 120;
    player.scalps[1] = 80;
    // Only entries 0 and 1 are held but games is 4, so the sum is 200 and the ranking is 200 / 4 =
    // 50. With games at 1 only the first value, 120, is summed.
    player.games = 4;
    EXPECT_EQ(scalp_sum(player), 200);
    EXPECT_EQ(ranking_of(player), 50.0f);
    player.games = 1;
    EXPECT_EQ(scalp_sum(player), 120);
}

TEST(EnterName, CutsAndJoinsIntoOneToken) {
    // Space, tab, newline and carriage return each become an underscore, and 35 characters are cut
    // to 29.
    EXPECT_EQ(enter_name("Anna Maria"), "Anna_Maria");
    EXPECT_EQ(enter_name("a\tb\nc\rd"), "a_b_c_d");
    EXPECT_EQ(enter_name(std::string(35, 'x')), std::string(29, 'x'));
    EXPECT_EQ(enter_name(""), "");
}

TEST(StrPrintf, FormatsLikePrintf) {
    // As a float, 1.005f lies just below 1.005, so %6.2f gives 1.00. The 1000-character text
    // checks output longer than the short buffer.
    EXPECT_EQ(strprintf("%-6s|%6.2f|%d", "ab", 1.005f, -3), "ab    |  1.00|-3");
    EXPECT_EQ(strprintf("%s", std::string(1000, 'y').c_str()).size(), 1000u);
}

// Appending keeps what is there, whether the text fits the short buffer or not.
TEST(StrPrintf, AppendsAfterTheText) {
    std::string out = "x";
    // "%3d|" pads 7 to "  7|". The 300-character text must still land after it.
    appendf(out, "%3d|", 7);
    appendf(out, "%s", std::string(300, 'z').c_str());
    EXPECT_EQ(out, "x  7|" + std::string(300, 'z'));
}

// The padded pieces of report lines give what printf gives, appended or
// written through a room (numbers below 1000 take a short way of their own).
TEST(StrPrintf, PaddedPiecesMatchPrintf) {
    // A long is 32 bits on Windows and 64 on Linux: its own limits end the list.
    for (const long value :
         {0L, 7L, -7L, 9L, 10L, 99L, 100L, 123L, -123L, 999L, 1000L, 1234L, 99999L,
          -2147483647L - 1, std::numeric_limits<long>::min(), std::numeric_limits<long>::max()}) {
        // Width 0 adds no padding, and numbers longer than the width are not cut, as with %*ld.
        // 999 and 1000 sit on either side of the short way for numbers below 1000. -2147483647L -
        // 1 is the 32-bit minimum, written without overflow.
        for (const size_t width : {0u, 3u, 4u}) {
            const std::string expected = "|" + strprintf("%*ld", static_cast<int>(width), value);
            std::string out = "|";
            append_right(out, value, width);
            EXPECT_EQ(out, expected);
            std::string written = "|";
            // The room allows 64 characters after the "|" already in written. put_right writes
            // from room.begin(), and done takes the end it returns, which must leave written equal
            // to the printf text.
            TextRoom room(written, 64);
            room.done(put_right(room.begin(), value, width));
            EXPECT_EQ(written, expected);
        }
        std::string written = "|";
        TextRoom room(written, 64);
        room.done(put_int(room.begin(), value));
        EXPECT_EQ(written, "|" + strprintf("%ld", value));
    }
    // The embedded NUL makes printf's %s stop at "ab", so append_left and put_left must stop there
    // too. The 30-character text is wider than 22 and, as with printf, is not cut.
    const std::string texts[] = {"", "Jan Kowal", std::string(30, 'w'), std::string("ab\0cd", 5)};
    for (const std::string& text : texts) {
        const std::string expected = "|" + strprintf("%-22s", text.c_str());
        std::string out = "|";
        append_left(out, text, 22);
        EXPECT_EQ(out, expected);
        std::string written = "|";
        // The room is sized text.size() + 22, enough for a padded short text or an uncut long one.
        TextRoom room(written, text.size() + 22);
        room.done(put_left(room.begin(), text, 22));
        EXPECT_EQ(written, expected);
    }
}

}  // namespace
}  // namespace selvano
