// The series of a player's rating chart: the stored games and the ranking as
// it stood after each tournament date, and the dated scalps the register
// holds for one player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "ranking/game_sources.h"
#include "ranking/rating_series.h"
#include "ranking/scalps.h"
#include "register/player_history.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::test_now;

double day(int year, int month, int d) {
    return date_from_ymd(year, month, d);
}

struct Game {
    int scalp;
    int year, month, d;
};

struct Step {
    int year, month, d;
    float rank;
    int counting;
    bool ranked;
};

struct SeriesCase {
    const char* name;
    int rank_games, rank_start, rank_days;
    std::vector<Game> games;
    std::vector<Step> steps;
    float today_rank;
    int today_counting;
    int first_ranked;
};

void PrintTo(const SeriesCase& tested, std::ostream* out) {
    *out << tested.name;
}

class RatingSeriesTable : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(RatingSeriesTable, StepsAfterEachTournamentDateAndToday) {
    const SeriesCase& c = GetParam();
    Settings settings;
    settings.RANK_GAMES = c.rank_games;
    settings.RANK_START = c.rank_start;
    settings.RANK_DAYS = c.rank_days;
    std::vector<DatedScalp> games;
    for (const Game& g : c.games)
        games.push_back({g.scalp, day(g.year, g.month, g.d)});

    const RatingSeries series = rating_series(games, settings, test_now());

    ASSERT_EQ(series.games.size(), games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(series.games[i].scalp, games[i].scalp) << "game " << i;
        EXPECT_EQ(series.games[i].date, games[i].date) << "game " << i;
    }
    ASSERT_EQ(series.ranking.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& want = c.steps[i];
        EXPECT_EQ(format_date(series.ranking[i].date),
                  format_date(day(want.year, want.month, want.d)))
            << "step " << i;
        EXPECT_FLOAT_EQ(series.ranking[i].rank, want.rank) << "step " << i;
        EXPECT_EQ(series.ranking[i].counting, want.counting) << "step " << i;
        EXPECT_EQ(series.ranking[i].ranked, want.ranked) << "step " << i;
    }
    EXPECT_FLOAT_EQ(series.today.rank, c.today_rank);
    EXPECT_EQ(series.today.counting, c.today_counting);
    EXPECT_EQ(series.first_ranked, c.first_ranked);
}

// The test day is 2026-12-15.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingSeriesTable,
    ::testing::Values(
        SeriesCase{"NoGames", 60, 10, 0, {}, {}, 100.0f, 0, -1},
        SeriesCase{"OneTournament",
                   60,
                   3,
                   0,
                   {{200, 2026, 5, 1}, {150, 2026, 5, 1}, {100, 2026, 5, 1}},
                   {{2026, 5, 1, 150.0f, 3, true}},
                   150.0f,
                   3,
                   0},
        // Only the last RANK_GAMES count: 200 150 100, then 120 and 180 push
        // out 200 and 150.
        SeriesCase{"MoreThanRankGames",
                   3,
                   2,
                   0,
                   {{200, 2026, 1, 10},
                    {150, 2026, 1, 10},
                    {100, 2026, 1, 10},
                    {120, 2026, 2, 10},
                    {180, 2026, 2, 10}},
                   {{2026, 1, 10, 150.0f, 3, true}, {2026, 2, 10, 400.0f / 3.0f, 3, true}},
                   400.0f / 3.0f,
                   3,
                   0},
        // With 30 days the October games no longer count in December, and by
        // the test day nothing counts any more.
        SeriesCase{"GamesThatLeftTheValidityWindow",
                   60,
                   2,
                   30,
                   {{200, 2026, 10, 1}, {100, 2026, 10, 1}, {160, 2026, 11, 1}},
                   {{2026, 10, 1, 150.0f, 2, true}, {2026, 11, 1, 160.0f, 1, false}},
                   100.0f,
                   0,
                   0},
        // Without a window every game counts however old it is.
        SeriesCase{"RankDaysZero",
                   60,
                   3,
                   0,
                   {{200, 2001, 10, 1}, {100, 2001, 10, 1}, {160, 2026, 11, 1}},
                   {{2001, 10, 1, 150.0f, 2, false}, {2026, 11, 1, 460.0f / 3.0f, 3, true}},
                   460.0f / 3.0f,
                   3,
                   1},
        // With one day only the games of that very day count.
        SeriesCase{"RankDaysOne",
                   60,
                   1,
                   1,
                   {{200, 2026, 12, 14}, {120, 2026, 12, 15}},
                   {{2026, 12, 14, 200.0f, 1, true}, {2026, 12, 15, 120.0f, 1, true}},
                   120.0f,
                   1,
                   0},
        // A tournament entered later with an earlier date: steps follow the
        // dates, and at each only the games dated up to it count.
        SeriesCase{"StoredOutOfDateOrder",
                   60,
                   1,
                   0,
                   {{200, 2026, 3, 1}, {100, 2026, 1, 1}},
                   {{2026, 1, 1, 100.0f, 1, true}, {2026, 3, 1, 150.0f, 2, true}},
                   150.0f,
                   2,
                   0}),
    [](const ::testing::TestParamInfo<SeriesCase>& tested) {
        return std::string(tested.param.name);
    });

// Daty.stt text of one player with `n` entries; entry i has scalp 100 + i and
// is dated `days_before(i)` days before the test day.
template <typename DaysBefore>
std::string dated_record(const std::string& name, int n, DaysBefore days_before) {
    std::string text = name + " Kraków 111.11 " + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        text +=
            std::to_string(100 + i) + " " + format_date(day(2026, 12, 15) - days_before(i)) + "\n";
    }
    return text + "\n";
}

// The ranking of today is the one a load of the register gives the player:
// the last RANK_GAMES stored games, of them the ones inside the window.
TEST(RatingSeries, TodayIsWhatTheRegisterLoadComputes) {
    test::TempDir dir;
    dir.write("Daty.stt", pl(dated_record("Jan Kowalski", 90, [](int i) { return 90 - i; })));
    Settings settings;
    settings.RANK_GAMES = 60;
    settings.RANK_DAYS = 45;
    FixedClock clock{test_now()};
    Register reg;
    load_register(dir.path(), settings, clock, reg);
    ASSERT_EQ(reg.players.size(), 1u);
    player_& player = *reg.players[0];
    const std::vector<DatedScalp> stored = stored_history(dir.path(), reg, player);
    ASSERT_EQ(stored.size(), 90u);
    const RatingSeries series = rating_series(stored, settings, clock.now());
    EXPECT_EQ(series.today.counting, player.games);
    EXPECT_FLOAT_EQ(series.today.rank, ranking_of(player));
    EXPECT_EQ(series.ranking.size(), 90u);
}

// The tournaments in memory name the tournament and the opponent of a stored
// scalp; a day without them, or a scalp that does not match, stays unnamed.
TEST(GameSources, TournamentAndOpponentOfTheDaysGamesInOrder) {
    AppState state;
    auto jan = std::make_unique<player_>();
    jan->first_name = "Jan";
    jan->surname = "Kowalski";
    auto ewa = std::make_unique<player_>();
    ewa->first_name = "Ewa";
    ewa->surname = pl("Żak");
    auto tournament = std::make_unique<tournament_>();
    tournament->name = pl("Puchar_Łodzi");
    tournament->date = day(2026, 5, 1);
    auto jan_in = std::make_unique<participant_>();
    jan_in->player = jan.get();
    jan_in->number = 1;
    append_game(*jan_in, {2, 1, 150, 400, 300, 1, 0, 0});  // a win: 200
    append_game(*jan_in, {2, 2, 150, 350, 350, 1, 0, 0});  // a draw: 150
    auto ewa_in = std::make_unique<participant_>();
    ewa_in->player = ewa.get();
    ewa_in->number = 2;
    tournament->participants.push_back(std::move(jan_in));
    // A participant who withdrew is still an opponent to name.
    tournament->withdrawn.push_back({std::move(ewa_in)});
    state.archive_list.push_back(std::move(tournament));

    // The register the chart reads is not the archive's: names decide.
    player_ reader;
    reader.first_name = "Jan";
    reader.surname = "Kowalski";
    const std::vector<DatedScalp> history{
        {200, day(2026, 5, 1) + 0.5}, {140, day(2026, 5, 1)}, {300, day(2026, 6, 1)}};
    const std::vector<std::string> notes = game_sources(history, reader, state);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], pl("Turniej: Puchar_Łodzi, runda 1\nPrzeciwnik: Ewa Żak"));
    EXPECT_EQ(notes[1], "");  // the stored scalp is not the game's
    EXPECT_EQ(notes[2], "");

    reader.surname = "Nowak";
    EXPECT_EQ(game_sources(history, reader, state), std::vector<std::string>(3));
}

class StoredHistoryTest : public ::testing::Test {
  protected:
    void load(int rank_days = 30) {
        settings.RANK_DAYS = rank_days;
        load_register(dir.path(), settings, clock, reg);
        ASSERT_FALSE(reg.partial) << reg.load_error;
    }
    player_& named(const std::string& first, const std::string& surname, int nth = 0) {
        for (auto& player : reg.players) {
            if (player->first_name == first && player->surname == pl(surname) && nth-- == 0)
                return *player;
        }
        throw std::logic_error("no such player");
    }
    static std::vector<int> scalps(const std::vector<DatedScalp>& history) {
        std::vector<int> out;
        for (const DatedScalp& entry : history)
            out.push_back(entry.scalp);
        return out;
    }

    test::TempDir dir;
    FixedClock clock{test_now()};
    Settings settings;
    Register reg;
};

// Every stored entry, also those the window left out of the register, both
// from the image the load kept and from the file read again after a change.
TEST_F(StoredHistoryTest, EveryStoredEntryFromTheImageAndFromTheChangedFile) {
    const std::string text = dated_record("Ewa Żak", 2, [](int) { return 1; }) +
                             dated_record("Jan Kowalski", 80, [](int i) { return 80 - i; });
    dir.write("Daty.stt", pl(text));
    load();
    player_& jan = named("Jan", "Kowalski");
    EXPECT_EQ(jan.games, 29);
    const std::vector<DatedScalp> history = stored_history(dir.path(), reg, jan);
    ASSERT_EQ(history.size(), 80u);
    EXPECT_EQ(history.front().scalp, 100);
    EXPECT_EQ(format_date(history.front().date), "2026-09-26");
    EXPECT_EQ(history.back().scalp, 179);
    EXPECT_EQ(format_date(history.back().date), "2026-12-14");

    // Another program wrote the file since: it is read as it is now.
    dir.write("Daty.stt", pl(dated_record("Ewa Żak", 2, [](int) { return 1; }) +
                             "Jan Kowalski Kraków 111.11 1\n-7 2026-12-01\n\n"));
    const std::vector<DatedScalp> changed = stored_history(dir.path(), reg, jan);
    EXPECT_EQ(scalps(changed), std::vector<int>({-7}));
}

TEST_F(StoredHistoryTest, PlayersOfOneNameEachGetTheirOwnRecord) {
    dir.write("Daty.stt", pl("Jan Kowalski Kraków 100.00 1\n150 2026-12-01\n\n"
                             "Jan Kowalski Łódź 100.00 2\n160 2026-12-01\n170 2026-12-02\n\n"));
    for (const bool from_file : {false, true}) {
        load();
        if (from_file)
            reg.dates_image = nullptr;  // as when the file changed since the load
        EXPECT_EQ(scalps(stored_history(dir.path(), reg, named("Jan", "Kowalski", 0))),
                  std::vector<int>({150}))
            << from_file;
        EXPECT_EQ(scalps(stored_history(dir.path(), reg, named("Jan", "Kowalski", 1))),
                  std::vector<int>({160, 170}))
            << from_file;
    }
}

TEST_F(StoredHistoryTest, ARenamedPlayerIsFoundUnderTheNameTheFileKnows) {
    dir.write("Daty.stt", pl("Jan Kowal Kraków 100.00 1\n150 2026-12-01\n\n"
                             "Jan Kowalski Kraków 100.00 1\n999 2026-12-01\n\n"));
    load();
    player_& kowal = named("Jan", "Kowal");
    kowal.old_first_name = "Jan";
    kowal.old_surname = "Kowal";
    kowal.surname = "Nowak";
    kowal.name_changed = true;
    EXPECT_EQ(scalps(stored_history(dir.path(), reg, kowal)), std::vector<int>({150}));
}

// The scalps of an ended tournament that the next write appends, and a player
// the file does not know yet, come from memory.
TEST_F(StoredHistoryTest, ScalpsNotYetWrittenComeFromMemory) {
    dir.write("Daty.stt", pl("Jan Kowalski Kraków 100.00 1\n150 2026-12-01\n\n"));
    load();
    player_& jan = named("Jan", "Kowalski");
    append_scalp(jan, 210, day(2026, 12, 10));
    append_scalp(jan, 90, day(2026, 12, 10));
    jan.stored_games = 3;
    jan.new_games = 2;
    EXPECT_EQ(scalps(stored_history(dir.path(), reg, jan)), std::vector<int>({150, 210, 90}));

    auto added = std::make_unique<player_>();
    added->first_name = "Ewa";
    added->surname = "Nowa";
    append_scalp(*added, 130, day(2026, 12, 10));
    added->stored_games = 1;
    added->new_games = 1;
    reg.players.push_back(std::move(added));
    EXPECT_EQ(scalps(stored_history(dir.path(), reg, *reg.players.back())),
              std::vector<int>({130}));
}

TEST_F(StoredHistoryTest, AFileThatCannotBeReadOrIsFaultyIsAnError) {
    dir.write("Daty.stt", pl("Jan Kowalski Kraków 100.00 1\n150 2026-12-01\n\n"
                             "Ewa Żak Łódź 100.00 1\n150 2026-12-01\n\n"));
    load();
    player_& ewa = named("Ewa", "Żak");
    dir.write("Daty.stt", pl("Jan Kowalski Kraków 100.00 1\n150 2026-12-01\n\n"
                             "Ewa Żak Łódź 100.00 2\n150 2026-12-01\n150 2026-02-30\n\n"));
    EXPECT_THROW(stored_history(dir.path(), reg, ewa), FileFormatError);

    std::filesystem::remove(dir / "Daty.stt");
    std::filesystem::create_directory(dir / "Daty.stt");
    try {
        stored_history(dir.path(), reg, ewa);
        FAIL() << "a folder in the file's place was read";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Daty.stt"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace selvano
