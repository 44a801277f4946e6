// The ranking list as a spreadsheet: the sections and places of Ranking.txt,
// and the export from the register files.
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "ranking/ranking_list_csv.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// Builds a player whose games equal the number of scalps, each dated one day before the test
// clock, with rank as their plain mean, or 100 with none; {200, 151} gives 351 / 2 = 175.5.
std::unique_ptr<player_> rated(const char* first, const char* surname, const char* town,
                               std::vector<int> scalps, int stored) {
    auto player = std::make_unique<player_>();
    player->first_name = pl(first);
    player->surname = pl(surname);
    player->town = pl(town);
    player->games = static_cast<int>(scalps.size());
    player->stored_games = stored;
    long sum = 0;
    for (size_t i = 0; i < scalps.size(); ++i) {
        player->scalps[i] = scalps[i];
        // Dating every scalp before test_now() keeps it at or before the clock that the export
        // test reads the register with.
        player->dates[i] = test::test_now() - 1;
        sum += scalps[i];
    }
    player->rank =
        scalps.empty()
            ? 100.0f
            : static_cast<float>(static_cast<double>(sum) / static_cast<double>(scalps.size()));
    return player;
}

// Stored games differ from counted games on purpose, so the section a player lands in depends on
// both.
Register sample() {
    Register reg;
    reg.players.push_back(rated("Ewa", "Żak", "Łódź", {150}, 1));                // waiting room
    reg.players.push_back(rated("Jan", "Kowalski", "Kraków", {200, 151}, 2));    // ranked
    reg.players.push_back(rated("Adam", "Nowak", "Opole", {}, 3));               // dropped out
    reg.players.push_back(rated("Ola", "Lis", "Gdańsk", {}, 0));                 // never rated
    reg.players.push_back(rated("Piotr", "Mazur", "Wola,Duża", {120, 100}, 2));  // ranked
    return reg;
}

TEST(RankingListCsv, SectionsPlacesAndValuesOfTheList) {
    Settings settings;
    // With two counting games needed, Kowalski and Mazur are ranked, and Żak's single game puts
    // her in the waiting room.
    settings.RANK_START = 2;
    Register reg = sample();
    // The caller's ranking order: Kowalski, Mazur, Żak, Nowak, Lis.
    std::swap(reg.players[0], reg.players[1]);
    // Trace from Żak, Kowalski, Nowak, Lis, Mazur: the swaps give Kowalski, Mazur, Żak, Lis,
    // Nowak, then Kowalski, Mazur, Żak, Nowak, Lis.
    std::swap(reg.players[1], reg.players[4]);
    std::swap(reg.players[2], reg.players[4]);
    std::swap(reg.players[3], reg.players[4]);
    // The place counter runs on to 3 in the waiting room, while the dropped section restarts at 1
    // with its values blank. Lis, never rated, is missing. 175.50 rounds to 176, a town holding a
    // comma is quoted, and lines end in CRLF.
    EXPECT_EQ(ranking_list_csv(reg, settings),
              "Miejsce,Zawodnik,Miejscowość,Ranking zaokrąglony,Ranking,Skalpy,Gry,Sekcja\r\n"
              "1,Jan Kowalski,Kraków,176,175.50,351,2,RANKING\r\n"
              "2,Piotr Mazur,\"Wola,Duża\",110,110.00,220,2,RANKING\r\n"
              "3,Ewa Żak,Łódź,150,150.00,150,1,POCZEKALNIA\r\n"
              "1,Adam Nowak,Opole,,,,3,WYPADLI Z RANKINGU\r\n");
}

TEST(RankingListCsv, ExportReadsTheRegisterAndPutsItIntoRankingOrder) {
    test::TempDir dir;
    FixedClock clock{test::test_now()};
    Register reg = sample();
    write_register(dir.path(), reg);
    export_ranking_list(dir / "ranking.csv", dir.path(), clock);
    const std::string csv = dir.read("ranking.csv");
    EXPECT_NE(csv.find("\r\n1,Jan Kowalski,Kraków,"), std::string::npos) << csv;
    // No work file is left beside the finished export.
    EXPECT_FALSE(dir.exists("ranking.csv.tmp"));
}

TEST(RankingListCsv, ExportRefusesAMissingOrFaultyRegister) {
    test::TempDir dir;
    FixedClock clock{test::test_now()};
    EXPECT_THROW(export_ranking_list(dir / "ranking.csv", dir.path(), clock), Error);
    // The second attempt reads a dates file whose only date cannot exist, and it must fail like
    // the missing register.
    dir.write("Daty.stt", "Jan Kowalski Kraków 150.00 1\n150 2026-13-45\n\n");
    EXPECT_THROW(export_ranking_list(dir / "ranking.csv", dir.path(), clock), Error);
    EXPECT_FALSE(dir.exists("ranking.csv"));
}

}  // namespace
}  // namespace selvano
