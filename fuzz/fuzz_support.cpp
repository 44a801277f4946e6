/*
 * Shared pieces for the fuzz targets: FixedPrompt answers every question the same way,
 * seed_register builds the small register the readers match players against, skip_disk_flushes
 * installs file operations whose fsync does nothing, and fault prints two texts and aborts.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "core/cp1250.h"
#include "core/file_system.h"

namespace selvano::fuzz {

MissingPlayerAnswer FixedPrompt::ask_missing_player(
    const std::string&, const std::vector<std::string>& register_lines) {
    // A default answer is returned when no register lines are offered; otherwise the first line,
    // index 0, is chosen.
    MissingPlayerAnswer answer;
    if (!register_lines.empty()) {
        answer.choice = MissingPlayerAnswer::Choice::select_player;
        answer.selected_line = 0;
    }
    return answer;
}

double FixedPrompt::ask_date(double initial, const std::string&) {
    return initial;
}

Register seed_register() {
    Register reg;
    // Jan Kowalski is listed twice, so two register entries share one name.
    const char* names[][2] = {{"Marek", "Mazur"}, {"Jan", "Kowalski"}, {"Łukasz", "Zieliński"},
                              {"Anna", "Nowak"},  {"Ewa", "Lis"},      {"Jan", "Kowalski"}};
    for (const auto& name : names) {
        auto player = std::make_unique<player_>();
        player->first_name = pl(name[0]);
        player->surname = pl(name[1]);
        player->town = "Radom";
        reg.players.push_back(std::move(player));
    }
    return reg;
}

namespace {

class NoFlush final : public FileOperations {
  public:
    int fsync(int) override { return 0; }
};

}  // namespace

void skip_disk_flushes() {
    // Both are function-local statics, so the override is installed on the first call and later
    // calls do nothing; no_flush is built first and therefore outlives the override that refers to
    // it.
    static NoFlush no_flush;
    static FileOperationsOverride in_force(no_flush);
}

void fault(const char* what, const std::string& first, const std::string& second) {
    // Both texts are printed before aborting, so the crash log shows what was written and what
    // came back.
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, first.c_str(),
                 second.c_str());
    std::abort();
}

}  // namespace selvano::fuzz
