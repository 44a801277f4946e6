// Every writer of the register files leaves them read again in the
// background, so that the next screen takes the register kept instead of
// reading the files itself; what it takes is exactly what a load of the files
// gives, and a file changed behind the program's back after that is read
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/text_format.h"
#include "ending_fixture.h"
#include "ranking/ranking_rebuild.h"
#include "ranking/tournament_end.h"
#include "register/kept_register.h"
#include "register/player_database.h"
#include "storage/archive_list.h"
#include "storage/continue_tournament.h"
#include "storage/state_reader.h"
#include "storage/state_stream.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// Everything a load gives of each player, in the register's order.
std::vector<std::string> described(const Register& reg) {
    std::vector<std::string> out;
    for (const auto& player : reg.players) {
        std::string line =
            cp1250_to_utf8(player->first_name + " " + player->surname + " " + player->town) +
            strprintf(" %.4f g%d s%d n%d late%zu:", static_cast<double>(player->rank),
                      player->games, player->stored_games, player->new_games,
                      player->new_not_counting.size());
        for (int i = 0; i < player->games; ++i) {
            line += strprintf(" %d@%.4f", player->scalps[static_cast<size_t>(i)],
                              player->dates[static_cast<size_t>(i)]);
        }
        out.push_back(line);
    }
    return out;
}

// The next screen's load takes the kept register, and it is what a load of
// the files gives.
void expect_next_load_kept_as_from_files(const fs::path& dir, AppState& state, const Clock& clock) {
    ASSERT_TRUE(register_kept(dir, state, clock));
    const KeptRegister* kept = state.kept_register.get();
    const RegisterLoad load = load_kept_register(dir, state, clock);
    EXPECT_EQ(state.kept_register.get(), kept) << "read from the files again";

    Register files;
    const RegisterLoad from_files = load_register(dir, state.settings, clock, files);
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(load.error, from_files.error);
    EXPECT_EQ(load.warning, from_files.warning);
    EXPECT_FALSE(state.register_list.partial);
    EXPECT_EQ(described(state.register_list), described(files));
    EXPECT_FALSE(files.players.empty());
}

// A player appended to Zawodnicy.stt behind the program's back (with the same
// in Daty.stt) is read, never missed.
void expect_a_change_behind_its_back_read(const test::TempDir& dir, AppState& state,
                                          const Clock& clock) {
    dir.write("Zawodnicy.stt", dir.read("Zawodnicy.stt") + pl("Olaf Obcy Hel 100.00 0\n\n"));
    dir.write("Daty.stt", dir.read("Daty.stt") + pl("Olaf Obcy Hel 100.00 0\n\n"));
    EXPECT_FALSE(register_kept(dir.path(), state, clock));
    load_kept_register(dir.path(), state, clock);
    ASSERT_FALSE(state.register_list.players.empty());
    EXPECT_EQ(state.register_list.players.back()->surname, "Obcy");
}

class EndingKeepsTheRegister : public test::EndingFixture,
                               public ::testing::WithParamInterface<int> {};

TEST_P(EndingKeepsTheRegister, TheEndWithRankingLeavesWhatItWroteKept) {
    state.settings.RANK_DAYS = GetParam();
    // The tournament was set up from the register kept then.
    discard_tournament(state.current_tournament);
    participants.clear();
    load_kept_register(dir.path(), state, clock);
    ASSERT_NE(state.kept_register, nullptr);
    build_tournament();

    const WriteFailures failures = end_with_ranking(state, dir.path(), clock);
    ASSERT_TRUE(failures.empty()) << failures.text();
    // As the screen does after the end.
    read_register_again_after_write(dir.path(), state, clock);
    expect_next_load_kept_as_from_files(dir.path(), state, clock);
    expect_a_change_behind_its_back_read(dir, state, clock);
}

// RANK_DAYS 0 takes the ratings of Zawodnicy.stt; 365 counts the dated games
// of the last year as of today.
INSTANTIATE_TEST_SUITE_P(RankDays, EndingKeepsTheRegister, ::testing::Values(0, 365));

TEST(RebuildKeepsTheRegister, TheRebuildLeavesWhatItWroteKept) {
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.6);
    AppState state;
    write_register(dir.path(), test::fixture_register());
    {
        Register reg = test::fixture_register();
        ReadContext context{reg, dir.path(), prompt, clock};
        StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
        StateRead read = read_state_file(in, "A", context);
        read.tournament->name = "A";
        read.tournament->date = date_from_ymd(2026, 1, 1);
        append_to_archive(dir.path(), *read.tournament);
    }
    ASSERT_EQ(open_archive(state, dir.path(), prompt, clock), ArchiveOpen::opened);
    // As the archive screen does after it opened the archive.
    read_register_again_after_write(dir.path(), state, clock);
    ASSERT_TRUE(register_kept(dir.path(), state, clock));

    const RankingRebuildResult result = rebuild_rankings(state, dir.path(), clock, nullptr);
    ASSERT_TRUE(result.failures.empty()) << result.failures.text();
    EXPECT_FALSE(register_kept(dir.path(), state, clock)) << "the files were replaced";
    // As the screen does after the rebuild.
    read_register_again_after_write(dir.path(), state, clock);
    expect_next_load_kept_as_from_files(dir.path(), state, clock);
    expect_a_change_behind_its_back_read(dir, state, clock);
}

// The player database opened from the main menu (typed and imported players
// alike are saved by its OK) and from a tournament's setup, which appends the
// players it added.
TEST(DatabaseKeepsTheRegister, EachOkLeavesWhatItWroteKept) {
    struct Case {
        const char* name;
        std::function<void(PlayerDatabase&)> open_and_change;
    };
    const std::vector<Case> cases = {
        {"typed on the main menu's database",
         [](PlayerDatabase& db) {
             db.open_from_menu();
             db.add({"Adam", "Nowak", "Opole"});
         }},
        {"imported on the main menu's database",
         [](PlayerDatabase& db) {
             db.open_from_menu();
             db.add_imported({{2, pl("Żaneta"), "Wrona", "Hel", 133.0f}});
         }},
        {"added while a tournament is set up",
         [](PlayerDatabase& db) {
             db.open_from_tournament(kCallerNewTournament);
             db.add({"Adam", "Nowak", "Opole"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("Zawodnicy.stt", pl("Jan Kowalski Kraków 123.45 2\n150 96 \n"
                                      "Ewa Żak Łódź 100.00 0\n\n"));
        dir.write("Daty.stt", pl("Jan Kowalski Kraków 123.45 2\n150 2026-12-01\n96 2026-12-02\n\n"
                                 "Ewa Żak Łódź 100.00 0\n\n"));
        FixedClock clock(test::kToday);
        AppState state;
        state.settings.RANK_DAYS = 30;
        load_kept_register(dir.path(), state, clock);
        PlayerDatabase db(state, dir.path(), clock);
        c.open_and_change(db);
        const ConfirmOutcome outcome = db.confirm();
        ASSERT_TRUE(outcome.closed);
        ASSERT_TRUE(outcome.problem.empty()) << outcome.problem;
        expect_next_load_kept_as_from_files(dir.path(), state, clock);
        EXPECT_EQ(state.register_list.players.size(), 3u);
        expect_a_change_behind_its_back_read(dir, state, clock);
    }
}

// A player of the saved tournament missing from the register, added to its
// files while the tournament is continued.
TEST(ContinueKeepsTheRegister, APlayerAddedWhileContinuingLeavesTheFilesKept) {
    test::TempDir dir;
    dir.write("Zawodnicy.stt", pl("Marek Mazur Radom 100.00 0\n\n"
                                  "Jan Kowalski Warszawa 150.00 0\n\n"
                                  "Łukasz Zieliński Łódź 120.00 0\n\n"
                                  "Anna Nowak Kraków 140.00 0\n\n"));
    fs::create_directory(dir / "Jesien");
    dir.write("Jesien/Jesien.stt", test::storage_fixture("v15.stt"));
    AppState state;
    test::ScriptedPrompt prompt;
    prompt.player_answers.push_back(test::add_with_town(pl("Gdańsk")));
    FixedClock clock(date_from_ymd(2026, 12, 15));
    load_kept_register(dir.path(), state, clock);
    ASSERT_TRUE(register_kept(dir.path(), state, clock));

    ASSERT_EQ(continue_tournament(state, dir.path(), "Jesien", prompt, clock), LoadStatus::loaded);
    ASSERT_EQ(prompt.player_questions.size(), 1u);
    discard_tournament(state.current_tournament);
    expect_next_load_kept_as_from_files(dir.path(), state, clock);
    EXPECT_EQ(state.register_list.players.size(), 5u);
    expect_a_change_behind_its_back_read(dir, state, clock);
}

}  // namespace
}  // namespace selvano
