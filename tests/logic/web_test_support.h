// The small tournament of tests/data/rounds on a date of its own, for the
// tests of the web pages it writes (tests/data/web).
#pragma once

#include <filesystem>
#include <string>

#include "core/dates.h"
#include "core/platform.h"
#include "round_test_support.h"
#include "three_round_tournament.h"

namespace selvano::test {

class WebTournament : public ThreeRoundTournament {
  public:
    WebTournament() {
        f.tournament().date = date_from_ymd(2026, 12, 12);
        www = dir.path() / platform::path_from_cp1250(f.tournament().name) / "www";
    }

    std::string page(const std::string& file) const { return read_bytes(www / file); }

    std::filesystem::path www;
};

// A hand-written expected page of tests/data/web.
inline std::string golden_page(const std::string& name) {
    return read_bytes(std::filesystem::path(SELVANO_TEST_DATA) / "web" / name);
}

}  // namespace selvano::test
