// Ranking.txt: the three sections, the place counter running on into the
// waiting room, the dropped-out players counted apart, never-rated players
// left out.
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "core/dates.h"
#include "golden.h"
#include "ranking/ranking_list.h"

namespace selvano {
namespace {

// The ranking and waiting-room sections share this heading, and the dropped section shows only the
// games column.
const std::string kHeading =
    "MIEJSCE                                           RANKING     SKALPY / GRY\n"
    "--------------------------------------------------------------------------\n";
const std::string kDroppedHeading =
    "                                                                       GRY\n"
    "--------------------------------------------------------------------------\n";
// The fraction of a day does not change the date printed in the title.
const double kToday = date_from_ymd(2026, 12, 5) + 0.75;

// The rank is set directly and no dates are filled in, so the test checks only formatting and
// sectioning, not the rating computation.
void add(Register& reg, const char* first, const char* surname, const char* town,
         std::vector<int> scalps, float rank, int stored) {
    auto p = std::make_unique<player_>();
    p->first_name = pl(first);
    p->surname = pl(surname);
    p->town = pl(town);
    for (size_t i = 0; i < scalps.size(); ++i)
        p->scalps[i] = scalps[i];
    p->games = static_cast<int>(scalps.size());
    p->stored_games = stored;
    p->rank = rank;
    reg.players.push_back(std::move(p));
}

TEST(RankingList, EmptyRegisterGivesTheThreeHeadingsOnly) {
    const std::string expected = "RANKING (z dnia 5 grudnia 2026 r.)\n\n" + kHeading +
                                 "\nPOCZEKALNIA\n\n" + kHeading + "\nWYPADLI Z RANKINGU\n\n" +
                                 kDroppedHeading;
    EXPECT_SAME_TEXT(expected, ranking_list_text(Register{}, Settings{}, kToday));
}

TEST(RankingList, SectionsNumberingAndLines) {
    Settings settings;
    // Ten counting games are needed. Nowak, Źrebiec and Szczebrzeszyński are ranked, while Lis (9)
    // and Kot (1) wait at places 4 and 5. Wilk and Sowa have stored games but none counting, so
    // they drop out and are renumbered from 1. Mak, with none stored, is left out.
    settings.RANK_START = 10;
    Register reg;
    // Twelve scalps summing to 1803: 150.25, rounded 150.
    add(reg, "Adam", "Nowak", "Kraków",
        {150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 153}, 150.25f, 12);
    // 130.496 prints as 130.50, and the rounded column shows 131, so the rounding follows the
    // two-decimal value. 99.5 likewise becomes 100.
    add(reg, "Łucja", "Źrebiec", "Łódź", std::vector<int>(10, 130), 130.496f, 15);
    // The names and town overflow their columns and push the rest of the line right rather than
    // being cut.
    add(reg, "Bartłomiej_Konstanty", "Szczebrzeszyński", "Konstancin-Jeziorna",
        std::vector<int>(10, 90), 99.5f, 10);
    add(reg, "Ewa", "Lis", "Sopot", std::vector<int>(9, 170), 170.0f, 9);
    add(reg, "Jan", "Kot", "Tczew", {60}, 60.0f, 1);
    // A dropped player shows blank rank and scalp fields, and the stored count stands in the games
    // column.
    add(reg, "Piotr", "Wilk", "Gdańsk", {}, 123.0f, 42);  // every scalp expired
    add(reg, "Olga", "Mak", "Opole", {}, 100.0f, 0);      // never rated: not listed
    add(reg, "Zofia", "Sowa", "Płock", {}, 100.0f, 3);

    const std::string expected = pl(
        "RANKING (z dnia 5 grudnia 2026 r.)\n\n" + kHeading +
        "  1  Adam Nowak               Kraków             150 (150.25)   1803 / 12 \n"
        "  2  Łucja Źrebiec            Łódź               131 (130.50)   1300 / 10 \n"
        "  3  Bartłomiej_Konstanty Szczebrzeszyński Konstancin-Jeziorna 100 ( 99.50)    900 / 10 \n"
        "\nPOCZEKALNIA\n\n" +
        kHeading +
        "  4  Ewa Lis                  Sopot              170 (170.00)   1530 / 9  \n"
        "  5  Jan Kot                  Tczew               60 ( 60.00)     60 / 1  \n"
        "\nWYPADLI Z RANKINGU\n\n" +
        kDroppedHeading +
        "  1  Piotr Wilk               Gdańsk                                 / 42 \n"
        "  2  Zofia Sowa               Płock                                  / 3  \n");
    EXPECT_SAME_TEXT(expected, ranking_list_text(reg, settings, kToday));
}

}  // namespace
}  // namespace selvano
