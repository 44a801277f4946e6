// The final classification and the player histories of an ended tournament,
// and the Polish date in words of their headings.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "reports/final_reports.h"
#include "reports/polish_date.h"
#include "round_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TournamentFixture;

// Month names are in the genitive. A month outside 1 to 12 gives an empty name, which leaves two
// blanks between the day and the year.
TEST(PolishDate, DayMonthInTheGenitiveAndYear) {
    struct Case {
        int year, month, day;
        const char* expected;
    };
    const Case cases[] = {
        {2008, 12, 5, "5 grudnia 2008 r."},
        {2026, 1, 31, "31 stycznia 2026 r."},
        {2026, 2, 1, "1 lutego 2026 r."},
        {2026, 3, 9, "9 marca 2026 r."},
        {2026, 4, 10, "10 kwietnia 2026 r."},
        {2026, 5, 3, "3 maja 2026 r."},
        {2026, 6, 30, "30 czerwca 2026 r."},
        {2026, 7, 4, "4 lipca 2026 r."},
        {2026, 8, 15, "15 sierpnia 2026 r."},
        {2026, 9, 1, "1 września 2026 r."},
        {2026, 10, 12, "12 października 2026 r."},
        {2026, 11, 11, "11 listopada 2026 r."},
        {2026, 13, 1, "1  2026 r."},
        {2026, 0, 1, "1  2026 r."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(polish_date_in_words(c.year, c.month, c.day), pl(c.expected)) << c.expected;
    // A date value at any time of the day.
    EXPECT_EQ(polish_date_in_words(date_from_ymd(2008, 12, 5) + 0.99), pl("5 grudnia 2008 r."));
}

// 1 takes runda, 2 to 4 take rundy, and 5, 12, 22 and 0 take rund.
TEST(FinalClassification, RoundWordEndings) {
    struct Case {
        int rounds;
        const char* heading;
    };
    const Case cases[] = {
        {1, "(1 runda)"}, {2, "(2 rundy)"},  {3, "(3 rundy)"},  {4, "(4 rundy)"},
        {5, "(5 rund)"},  {12, "(12 rund)"}, {22, "(22 rund)"}, {0, "(0 rund)"},
    };
    for (const Case& c : cases) {
        TournamentFixture f("Liga");
        f.tournament().rounds_played = c.rounds;
        const std::string text =
            final_classification_text(f.tournament(), {}, date_from_ymd(2026, 12, 15));
        // Only the heading line is compared: tournament name, date in words and round count.
        EXPECT_EQ(text.substr(0, text.find('\n')),
                  std::string("Liga - 15 grudnia 2026 r. ") + c.heading);
    }
}

// Participants are printed in the order of the given list, Ewa before Krzysztof, and numbered from
// 1.
TEST(FinalClassification, HeadingAndOneLinePerParticipantInListOrder) {
    TournamentFixture f("Puchar");
    f.tournament().rounds_played = 5;
    participant_& a = f.add("Krzysztof_Maksymilian", "Wiśniewski", 152, "Bielsko-Biała_Górne");
    participant_& b = f.add("Ewa", "Lis", 100, "Sopot");
    // RAZEM is the big points halved, shown to one decimal: 7 gives 3.5 and -1 gives -0.5. The
    // small points are printed before it.
    a.big_points = 7;
    a.small_points = 1234;
    b.big_points = -1;
    b.small_points = -20;
    // Long names and towns push the later columns right rather than being cut.
    const std::string expected =
        pl("Puchar - 1 marca 2026 r. (5 rund)\n\n"
           "MIEJSCE                                              p-ty RAZEM\n"
           "---------------------------------------------------------------\n"
           "  1.Ewa Lis                 100 Sopot                -20 -0.5\n"
           "  2.Krzysztof_Maksymilian Wiśniewski 152 Bielsko-Biała_Górne  1234  3.5\n");
    EXPECT_SAME_TEXT(
        expected, final_classification_text(f.tournament(), {&b, &a}, date_from_ymd(2026, 3, 1)));
}

// UTF-8, converted together with the whole expected text.
const std::string kHistoryHeading =
    "RUNDA STÓŁ      PRZECIWNIK             RNK       WYNIK   SKALP\n"
    "--------------------------------------------------------------\n";
// The rule over the scalp column, printed before the ranking line.
const std::string kRankingRule =
    "                                                 --------------\n";

// Appends one game to p: the opponent's number, the round, the opponent's rank as booked, own
// points, the opponent's points and the table, with the last two fields zero.
void play(participant_& p, int opponent, int round, int opponent_rank, int own, int other,
          int table) {
    append_game(p, {opponent, round, opponent_rank, own, other, table, 0, 0});
}

// Five rounds, one table each: Lis had the bye in round 1 and withdrew after
// round 2; Nowak had the bye in round 2; Kot joined in round 3 and had the bye
// in round 5; Mak had the byes of rounds 3 and 4; Sowa joined and withdrew
// without a game. Mak's games were booked with his rank 140, changed to 160
// afterwards.
TEST(PlayerHistories, PausesScalpsAndTheMeanScalp) {
    // Each scalp is the booked opponent rank plus 50 for a win, unchanged for a draw, or less 50
    // for a loss. For example, Nowak's win over Mak, booked at 140, gives 190.
    TournamentFixture f("Liga");
    f.tournament().rounds_played = 5;
    participant_& nowak = f.add("Adam", "Nowak", 150, "Kraków");
    participant_& mak = f.add("Jan", "Mak", 160, "Łódź");
    participant_& lis = f.add("Ewa", "Lis", 100, "Sopot");
    participant_& kot = f.add("Olaf", "Kot", 120, "Tczew");
    participant_& sowa = f.add("Zofia", "Sowa", 100, "Płock");
    // Every round with no game becomes a PAUZA line, whether it was a bye, a round before joining
    // or a round after withdrawing.
    play(nowak, 2, 1, 140, 420, 380, 1);
    play(mak, 1, 1, 150, 380, 420, 1);
    play(lis, 2, 2, 140, 199, 200, 1);
    play(mak, 3, 2, 100, 200, 199, 1);
    play(nowak, 4, 3, 120, 200, 200, 1);
    play(kot, 1, 3, 150, 200, 200, 1);
    play(kot, 1, 4, 150, 300, 100, 1);
    play(nowak, 4, 4, 120, 100, 300, 1);
    play(mak, 1, 5, 150, 420, 380, 1);
    play(nowak, 2, 5, 140, 380, 420, 1);
    // Withdraws Lis and Sowa by their numbers.
    f.withdraw(3);
    f.withdraw(5);
    // The histories still come out by participant number, Nowak first, not in this order.
    const std::vector<participant_*> ordered = {&mak, &kot, &nowak, &lis, &sowa};

    // RANKING is the mean scalp: Nowak's 190, 120, 70 and 90 make 470, which over 4 games is
    // 117.50. The RNK column shows Mak's present 160, though his games were booked at 140. Sowa,
    // with no game, gets neither the rule nor a ranking.
    const std::string expected =
        pl("Liga\n\n"
           "  1  Adam Nowak              150 Kraków            \n\n" +
           kHistoryHeading +
           "   1    1    2  Jan Mak                160   +  420:380   190\n"
           "   2            PAUZA\n"
           "   3    1    4  Olaf Kot               120   =  200:200   120\n"
           "   4    1    4  Olaf Kot               120   -  100:300    70\n"
           "   5    1    2  Jan Mak                160   -  380:420    90\n" +
           kRankingRule +
           "                                                 RANKING: 117.50\n"
           "\n\n"
           "  2  Jan Mak                 160 Łódź              \n\n" +
           kHistoryHeading +
           "   1    1    1  Adam Nowak             150   -  380:420   100\n"
           "   2    1    3  Ewa Lis                100   +  200:199   150\n"
           "   3            PAUZA\n"
           "   4            PAUZA\n"
           "   5    1    1  Adam Nowak             150   +  420:380   200\n" +
           kRankingRule +
           "                                                 RANKING: 150.00\n"
           "\n\n"
           "  3  Ewa Lis                 100 Sopot             \n\n" +
           kHistoryHeading +
           "   1            PAUZA\n"
           "   2    1    2  Jan Mak                160   -  199:200    90\n"
           "   3            PAUZA\n"
           "   4            PAUZA\n"
           "   5            PAUZA\n" +
           kRankingRule +
           "                                                 RANKING: 90.00\n"
           "\n\n"
           "  4  Olaf Kot                120 Tczew             \n\n" +
           kHistoryHeading +
           "   1            PAUZA\n"
           "   2            PAUZA\n"
           "   3    1    1  Adam Nowak             150   =  200:200   150\n"
           "   4    1    1  Adam Nowak             150   +  300:100   200\n"
           "   5            PAUZA\n" +
           kRankingRule +
           "                                                 RANKING: 175.00\n"
           "\n\n"
           "  5  Zofia Sowa              100 Płock             \n\n" +
           kHistoryHeading +
           "   1            PAUZA\n"
           "   2            PAUZA\n"
           "   3            PAUZA\n"
           "   4            PAUZA\n"
           "   5            PAUZA\n"
           "\n\n");
    EXPECT_SAME_TEXT(expected, player_histories_text(f.tournament(), ordered));
}

TEST(FinalReports, FileNamesInTheTournamentFolder) {
    // The report files go in a folder named after the tournament: the classification is the name
    // plus .txt, and the histories add HH before .txt. The name is passed in code page 1250
    // through pl, and the expected path is built from UTF-8.
    const std::filesystem::path dir = "/dane";
    EXPECT_EQ(final_classification_path(dir, pl("Łódź_2026")),
              dir / test::utf8_path("Łódź_2026/Łódź_2026.txt"));
    EXPECT_EQ(player_histories_path(dir, pl("Łódź_2026")),
              dir / test::utf8_path("Łódź_2026/Łódź_2026HH.txt"));
}

}  // namespace
}  // namespace selvano
