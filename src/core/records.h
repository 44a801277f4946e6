// The records every part of the program works on: players of the register,
// participants of a tournament, their games, accepted rounds and tournaments.
// Records are plain data; the operations on them live in the other directories.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lazy_array.h"

namespace selvano {

inline constexpr int kMaxScalps = 300;        // scalps and dates kept per player
inline constexpr int kMaxGames = 250;         // games kept per participant
inline constexpr int kMaxNameLength = 29;     // first name, surname and town
inline constexpr int kNoScore = -2147483646;  // 0x80000002: no score entered yet
inline constexpr int kEmptySlot = -1;         // pair slot not filled yet

// The scores a game can have: score entry refuses any other as a typing slip,
// and their sums over a tournament stay far from the limits of an int.
inline constexpr int kMinGameScore = -99999;
inline constexpr int kMaxGameScore = 99999;

// A scalp with the date of the tournament that gave it.
struct dated_scalp {
    int scalp = 0;
    double date = 0.0;
};

// One player of the register. Text fields hold code page 1250 bytes.
struct player_ {
    std::string first_name;
    std::string surname;
    std::string town;
    float rank = 100.0f;
    int games = 0;         // valid entries of scalps and dates
    int stored_games = 0;  // dated entries Daty.stt holds (or must hold after the next write)
    int new_games = 0;     // trailing entries still to be appended to Daty.stt
    // The oldest of those new entries when the counting scalps no longer hold
    // them (a tournament of more games than RANK_GAMES), oldest first: Daty.stt
    // still gets every game, these before the new ones among the scalps.
    std::vector<dated_scalp> new_not_counting;
    LazyArray<int, kMaxScalps> scalps;
    LazyArray<double, kMaxScalps> dates;
    std::string old_first_name;  // name under which the files still know the player
    std::string old_surname;
    bool name_changed = false;
};

// One game of a participant's history; the result follows from the two scores.
struct game_ {
    int opponent = 0;  // opponent's start number
    int round = 0;
    int opponent_rank = 0;
    int own_score = 0;
    int opponent_score = 0;
    int table = 0;
    int eq_big_delta = 0;
    int eq_small_delta = 0;
};

// A player's entry in the current tournament. `player` points into the register,
// which outlives every tournament that uses it.
struct participant_ {
    player_* player = nullptr;
    int number = 0;
    int tour_rank = 100;
    int games = 0;
    int first_seats = 0;
    int big_points = 0;  // half-point units
    int small_points = 0;
    int eq_big = 0;
    int eq_small = 0;
    int saved_eq_big = 0;
    int saved_eq_small = 0;
    LazyArray<game_, kMaxGames> history;
    float rank_override = -1.0f;  // >= 0 means set
};

// One accepted round; owns its pair and score arrays (same length).
struct round_ {
    int round_number = 0;
    std::vector<int> pairs;
    std::vector<int> scores;
    int length() const { return static_cast<int>(pairs.size()); }
};

// A participant who left the tournament; the entry owns the record with its history.
struct withdrawn_ {
    std::unique_ptr<participant_> participant;
};

struct tournament_ {
    std::string name;
    double date = 0.0;
    std::vector<std::unique_ptr<round_>> rounds;              // accepted rounds, oldest first
    std::vector<std::unique_ptr<participant_>> participants;  // the active list, in order
    std::vector<withdrawn_> withdrawn;                        // in order of withdrawal
    int rounds_played = 0;

    int count() const { return static_cast<int>(participants.size()); }
};

using PlayerList = std::vector<std::unique_ptr<player_>>;

}  // namespace selvano
