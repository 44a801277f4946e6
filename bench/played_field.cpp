/*
 * Sets up the benchmark fixtures for a large event. BenchDir makes a uniquely named temporary
 * folder when constructed and removes it with everything in it when destroyed. played_field
 * registers one player per participant, then runs each round through Danish pairing, open_round,
 * record_table_scores and accept_round, so the logic writes its files into `dir` as it goes. Fixed
 * seeds for the pairing draws and the scores make every call build the same event.
 */
#include "played_field.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "core/random.h"
#include "pairing/danish.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"

namespace selvano::bench {

BenchDir::BenchDir(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so `pattern` holds the
    // created name afterwards; on failure the constructor throws rather than leave an object
    // without a folder.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

BenchDir::~BenchDir() {
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

AppState played_field(const std::filesystem::path& dir, int rounds, int field,
                      const FieldNames& names) {
    AppState state;
    state.current_tournament = std::make_unique<tournament_>();
    tournament_& t = *state.current_tournament;
    t.name = "Bench";
    for (int i = 0; i < field; ++i) {
        auto player = std::make_unique<player_>();
        player->first_name = names.first_name;
        player->surname = names.surname + std::to_string(i + 1);
        player->town = names.town;
        player->rank = 100.0f + static_cast<float>(i % 200);
        auto participant = std::make_unique<participant_>();
        // The participant keeps a raw pointer to the player, and the register list takes ownership
        // of that same player just below.
        participant->player = player.get();
        participant->number = i + 1;
        // Seeds fall from the field size in a cycle of 200: for a field of 1,000, i = 0 gives 100
        // + 0 = 100 and i = 1 gives 100 + 999 % 200 = 299.
        participant->tour_rank = 100 + (field - i) % 200;
        state.register_list.players.push_back(std::move(player));
        t.participants.push_back(std::move(participant));
    }
    SeededRandom random(3);
    std::mt19937 scores(11);
    for (int r = 0; r < rounds; ++r) {
        open_round(state, pair_danish(state, random), random, dir);
        // Each table holds two entries of pair_array and takes two draws of 0 to 499 from
        // `scores`.
        for (int table = 0; table < static_cast<int>(state.pair_array.size() / 2); ++table) {
            record_table_scores(state, table, static_cast<int>(scores() % 500),
                                static_cast<int>(scores() % 500));
        }
        accept_round(state, dir);
    }
    return state;
}

}  // namespace selvano::bench
