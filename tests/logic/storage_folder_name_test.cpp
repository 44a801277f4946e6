// A tournament whose name holds Polish letters keeps its state file in the
// same folder as the start and the reports use (UTF-8 on disk), and is found
// there again by its typed name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/platform.h"
#include "reports/tournament_folder.h"
#include "setup/tournament_name.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

TEST(TournamentFolderName, StateFileLiesBesideTheReports) {
    test::TempDir dir;
    tournament_ tournament;
    tournament.name = pl("Liga_Łódź");
    tournament.date = date_from_ymd(2026, 12, 15);

    const fs::path folder = make_tournament_folder(dir.path(), tournament.name);
    save_tournament(dir.path(), tournament);

    EXPECT_EQ(folder, dir / "Liga_Łódź");
    const fs::path state_file = folder / test::utf8_path("Liga_Łódź.stt");
    EXPECT_EQ(state_file_path(dir.path(), tournament.name), state_file);
    EXPECT_EQ(tournament_state_file(dir.path(), tournament.name), state_file);
    EXPECT_TRUE(fs::is_regular_file(state_file));
    // On disk the name is the letters themselves (UTF-8 on Linux, UTF-16 on
    // Windows), the one folder of the data directory.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(platform::name_bytes(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{"Liga_Łódź"})
        << "a second folder was made for the state file";

    Register reg;
    test::ScriptedPrompt prompt;
    FixedClock clock{date_from_ymd(2026, 12, 15)};
    ReadContext context{reg, dir.path(), prompt, clock};
    const LoadResult loaded = load_tournament(dir.path(), tournament.name, context);
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    EXPECT_EQ(loaded.tournament->name, tournament.name);
}

TEST(TournamentFolderName, LengthLimitCountsTheNameOnDisk) {
    // 120 letters "ł" are 240 bytes in UTF-8: with the longest report ending
    // past a file name's 255.
    EXPECT_FALSE(is_safe_tournament_name(std::string(120, '\xB3')));
    EXPECT_TRUE(is_safe_tournament_name(std::string(119, '\xB3')));
}

}  // namespace
}  // namespace selvano
