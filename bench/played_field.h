// What the benchmarks of a large event share: a temporary data folder and a
// field of participants played round by round through the logic (Danish
// pairings, random scores), which writes every report and page on the way.
#pragma once

#include <filesystem>

#include "core/app_state.h"

namespace selvano::bench {

// A new empty folder under the system's temporary folder, removed with
// everything in it at the end.
class BenchDir {
  public:
    explicit BenchDir(const char* prefix = "selvano-bench");
    ~BenchDir();
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// How the register players of the field are named: the surname is
// `surname` followed by the player's number (from 1).
struct FieldNames {
    const char* first_name = "Gracz";
    const char* surname = "Nr";
    const char* town = "Miasto";
};

// A tournament "Bench" of `field` participants (an even number; register
// players made for them), after `rounds` rounds paired, scored and accepted
// in `dir`. The same seeds give the same event every time.
AppState played_field(const std::filesystem::path& dir, int rounds, int field = 1000,
                      const FieldNames& names = {});

}  // namespace selvano::bench
