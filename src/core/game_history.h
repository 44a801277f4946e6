// A participant's games: room for kMaxGames entries that start as zeros.
// It reads and writes as a fixed array would, but holds only the entries up to
// the last one written. A participant plays a dozen games, not 250, and an
// archive of thousands of tournaments would otherwise take 8 KB a participant.
//
// An entry past the played games keeps what was written into it (a correction
// that shortens the history leaves the equalisations of the games after it for
// the next replay), so entries are never dropped, only never made.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace selvano {

inline constexpr int kMaxGames = 250;  // games kept per participant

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

class GameHistory {
  public:
    // The entry `i`, made (with the ones before it, as zeros) if it was not yet.
    game_& operator[](std::size_t i) {
        if (i >= games_.size())
            make_up_to(i);
        return games_[i];
    }

    // The entry `i`; one never written reads as zeros.
    const game_& operator[](std::size_t i) const {
        if (i >= games_.size()) {
            check_index(i);
            return kNeverWritten;
        }
        return games_[i];
    }

    // Makes room for `n` entries at once, for a reader that knows the count.
    void reserve(std::size_t n) { games_.reserve(n); }

  private:
    static constexpr game_ kNeverWritten{};

    static void check_index(std::size_t i) {
        if (i >= static_cast<std::size_t>(kMaxGames))
            throw std::out_of_range("game history index past its room");
    }

    void make_up_to(std::size_t i) {
        check_index(i);
        games_.resize(i + 1);
    }

    std::vector<game_> games_;
};

}  // namespace selvano
