// Entering and leaving the manual change of the open round's pairing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "reports/write_failures.h"

namespace selvano {

// Throws Error "Najpierw należy dokonać rozstawienia" when no round is open.
void check_hand_change_allowed(const AppState& state);

// The "Zamień" of the screen: exchanges slots a and b of the open round
// (-1: a list without selection, refused with "Proszę wybrać zawodników do
// zamiany"). Returns the new slot lines, or nullopt when a = b: nothing
// happens then and the lists keep their selections.
std::optional<std::vector<std::string>> exchange_open_round_slots(AppState& state, int a, int b);

struct HandChangeResult {
    std::vector<std::string> pair_lines;      // the pair list with the new pairing
    std::vector<std::string> live_standings;  // the scores still entered
    WriteFailures failures;                   // pairing report or score sheets not written
};

// Leaving the screen: the pair list and live standings of the changed round,
// and the round's pairing report and score sheets written again.
HandChangeResult finish_hand_change(const AppState& state, const std::filesystem::path& data_dir);

}  // namespace selvano
