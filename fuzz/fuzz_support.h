// What both fuzz targets share: a small register, a prompt that always gives
// the same answers, and the check that a tournament read once reads back to
// the same text.
#pragma once

#include <string>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/user_prompt.h"
#include "storage/state_reader.h"

namespace selvano::fuzz {

// Picks the first offered register entry (none offered: gives up the
// tournament) and confirms the proposed date.
class FixedPrompt final : public UserPrompt {
  public:
    MissingPlayerAnswer ask_missing_player(const std::string& message,
                                           const std::vector<std::string>& register_lines) override;
    double ask_date(double initial, const std::string& tournament_name) override;
    bool confirm(const std::string&) override { return false; }
    void report(const std::string&) override {}
};

// The players of the seed files, one of them twice.
Register seed_register();

struct Reading {
    Register reg = seed_register();
    FixedPrompt prompt;
    FixedClock clock{46371.5};  // 2026-12-15, noon
    ReadContext context{reg, "/nonexistent-fuzz-dir", prompt, clock};
};

// Files written while fuzzing are thrown away: flushing them to the disk would
// take most of the time of a run. Call once before writing.
void skip_disk_flushes();

// Aborts with `what` on stderr: the fuzzer reports it as a crash.
[[noreturn]] void fault(const char* what, const std::string& first, const std::string& second);

}  // namespace selvano::fuzz
