// Changing the field of a running tournament: admissions and withdrawals
// between rounds and during an open round (with the round's arrays mended),
// the questions the director answers, the purge of withdrawn participants who
// never took part, and the return to the tournament.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/errors.h"
#include "pairing/round_table.h"
#include "reports/round_reports.h"
#include "round/acceptance.h"
#include "round/field_change.h"
#include "round/field_return.h"
#include "round/open_round_repair.h"
#include "round/purge_withdrawn.h"
#include "round/standings.h"
#include "round_test_support.h"
#include "setup/rank_change.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::TempDir;
using test::TournamentFixture;

// Drives the field-change operations of a tournament through TournamentFixture and checks what
// they leave behind. Admitting a register player or withdrawing a participant while a round is
// open must mend pair_array and score_array so that check_open_round still passes; between rounds
// the arrays must stay as they are. Table-driven suites cover each seat a newcomer or leaver can
// take, and single tests cover numbering, refusals, rank changes, purge_withdrawn renumbering and
// return_to_tournament. Each test builds a fresh fixture and may open a round with open_with, then
// calls the operation as the director would: question, list selection, change. X stands for
// kNoScore, a seat with no score yet.
constexpr int X = kNoScore;

// There are twelve names in each table, so a field built from them holds at most twelve
// participants. Index i becomes participant number i + 1, so number 3 is Cezary Czarny, number 7
// is Grażyna Górska and number 8 is Henryk Hoc, as the expected questions below require.
const char* const kFirst[] = {"Adam",    "Beata",  "Cezary", "Dorota", "Emil",  "Filip",
                              "Grażyna", "Henryk", "Irena",  "Jan",    "Kamil", "Lena"};
const char* const kSurname[] = {"Adamski", "Bielska", "Czarny", "Dudek", "Ewert", "Fik",
                                "Górska",  "Hoc",     "Iwicka", "Jasny", "Kos",   "Lis"};

// A tournament of `n` participants numbered 1..n, in number order.
void add_field(TournamentFixture& f, int n) {
    // Participants are added in index order, so their numbers run 1..n. The third argument gives
    // number i + 1 the value 100 + 10 * i, which is 110 for number 2; the rank test below expects
    // that value as number 2's opponent rank.
    for (int i = 0; i < n; ++i)
        f.add(kFirst[i], kSurname[i], 100 + 10 * i);
}

// A register player outside the field, as the register list offers him.
int add_register_player(TournamentFixture& f, const std::string& first,
                        const std::string& surname) {
    // The player goes only into the register list and not into the tournament, so he can be
    // offered for admission. The returned index is his register line, which is what
    // player_to_admit takes.
    auto player = std::make_unique<player_>();
    player->first_name = pl(first);
    player->surname = pl(surname);
    player->town = pl("Gdańsk");
    f.state.register_list.players.push_back(std::move(player));
    return static_cast<int>(f.state.register_list.players.size()) - 1;
}

// Finds participant `number` among both the active and the withdrawn participants, then matches
// his player pointer against the register entries. The result is the line that player_to_admit
// expects, so a withdrawn participant can be admitted again through it.
int register_line_of(const TournamentFixture& f, int number) {
    const player_* player = nullptr;
    for (const auto& p : f.state.current_tournament->participants) {
        if (p->number == number)
            player = p->player;
    }
    for (const auto& w : f.state.current_tournament->withdrawn) {
        if (w.participant->number == number)
            player = w.participant->player;
    }
    const auto& players = f.state.register_list.players;
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].get() == player)
            return static_cast<int>(i);
    }
    // A number with no record fails the current test but still returns -1, so the caller can carry
    // on.
    ADD_FAILURE() << "no register line for " << number;
    return -1;
}

// Returns the index of participant `number` among the active participants, which is the list line
// participant_to_withdraw takes. Withdrawn participants are not in this list, so asking for one
// fails the test.
int line_of(const TournamentFixture& f, int number) {
    const auto& active = f.state.current_tournament->participants;
    for (size_t i = 0; i < active.size(); ++i) {
        if (active[i]->number == number)
            return static_cast<int>(i);
    }
    ADD_FAILURE() << "no active participant " << number;
    return -1;
}

// The arrays are stored as given, with no check against the field, so a test can open inconsistent
// arrays on purpose.
void open_with(TournamentFixture& f, std::vector<int> pairs, std::vector<int> scores) {
    f.state.pair_array = std::move(pairs);
    f.state.score_array = std::move(scores);
    f.state.round_open = true;
}

std::string utf8(const std::optional<std::string>& text) {
    return text ? cp1250_to_utf8(*text) : std::string("<none>");
}

// Names each instance of a table of cases after its `name`.
struct CaseName {
    // Google Test builds each instance name from the case's `name`, so names must be unique within
    // a suite and use only letters, digits and underscores.
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// --- Admissions during an open round -------------------------------------

struct AdmissionCase {
    const char* name;
    // `field` is the field size before the admission. The two *_after arrays are the round as it
    // must look once mended.
    int field;
    std::vector<int> pairs;
    std::vector<int> scores;
    const char* question;
    std::vector<int> pairs_after;
    std::vector<int> scores_after;
};

class AdmissionDuringRound : public testing::TestWithParam<AdmissionCase> {};

// The question is asked before the admission because it describes the seat the newcomer will take.
// Afterwards he must hold number field + 1 and be last among the active participants, and the
// round must still be open with consistent arrays.
TEST_P(AdmissionDuringRound, AsksAndMendsTheArrays) {
    const AdmissionCase& c = GetParam();
    TournamentFixture f;
    add_field(f, c.field);
    open_with(f, c.pairs, c.scores);
    const int line = add_register_player(f, "Zenon", "Nowy");

    EXPECT_EQ(utf8(admission_question(f.state)), c.question);
    player_& player = player_to_admit(f.state, line);
    const participant_& joined = admit_player(f.state, player);

    EXPECT_EQ(joined.number, c.field + 1);
    EXPECT_EQ(f.tournament().count(), c.field + 1);
    EXPECT_EQ(f.tournament().participants.back().get(), &joined);
    EXPECT_EQ(f.state.pair_array, c.pairs_after);
    EXPECT_EQ(f.state.score_array, c.scores_after);
    EXPECT_TRUE(f.state.round_open);
    EXPECT_NO_THROW(check_open_round(f.state));
}

INSTANTIATE_TEST_SUITE_P(
    FieldChange, AdmissionDuringRound,
    testing::Values(
        AdmissionCase{"SevenPlayTheByeParticipant",
                      7,
                      {1, 2, 3, 4, 5, 6, 7},
                      {300, 250, X, X, 200, 200, X},
                      "Przeciwnikiem dodanego zawodnika w bieżącej rundzie będzie Grażyna "
                      "Górska. Na pewno go dodać do zawodów teraz?",
                      {1, 2, 3, 4, 5, 6, 7, 8},
                      {300, 250, X, X, 200, 200, X, X}},
        AdmissionCase{"EightGiveTheNewcomerTheBye",
                      8,
                      {2, 1, 4, 3, 6, 5, 8, 7},
                      {300, 250, X, X, 200, 200, 10, 20},
                      "Dodany zawodnik będzie pauzował w bieżącej rundzie. Na pewno go dodać "
                      "do zawodów teraz?",
                      {2, 1, 4, 3, 6, 5, 8, 7, 9},
                      {300, 250, X, X, 200, 200, 10, 20, X}}),
    CaseName());

// --- Withdrawals during an open round ------------------------------------

struct WithdrawalCase {
    // `leaver` is a participant number, not a list line; the test converts it with line_of.
    const char* name;
    int field;
    std::vector<int> pairs;
    std::vector<int> scores;
    int leaver;
    const char* question;
    std::vector<int> pairs_after;
    std::vector<int> scores_after;
};

class WithdrawalDuringRound : public testing::TestWithParam<WithdrawalCase> {};

TEST_P(WithdrawalDuringRound, AsksAndMendsTheArrays) {
    const WithdrawalCase& c = GetParam();
    TournamentFixture f;
    add_field(f, c.field);
    open_with(f, c.pairs, c.scores);

    // The leaver is selected by his list line, and the question is asked before he is withdrawn.
    // Afterwards the field is one smaller and he is the only entry in `withdrawn`, with the same
    // record.
    participant_& leaver = participant_to_withdraw(f.state, line_of(f, c.leaver));
    EXPECT_EQ(leaver.number, c.leaver);
    EXPECT_EQ(utf8(withdrawal_question(f.state, leaver)), c.question);
    withdraw_participant(f.state, leaver);

    EXPECT_EQ(f.tournament().count(), c.field - 1);
    ASSERT_EQ(f.tournament().withdrawn.size(), 1u);
    EXPECT_EQ(f.tournament().withdrawn.back().participant.get(), &leaver);
    EXPECT_EQ(f.state.pair_array, c.pairs_after);
    EXPECT_EQ(f.state.score_array, c.scores_after);
    EXPECT_NO_THROW(check_open_round(f.state));
}

// Even fields: the leaver's opponent becomes the bye, appended last with X, and later tables move
// up one table with their scores; 4 leaving {1..8} gives {1, 2, 5, 6, 7, 8, 3}. At the last table
// the opponent simply stays where he is. Odd fields: the former bye 7 fills the leaver's seat and
// that table's scores reset to X. If the leaver sat first, his opponent moves to the first seat,
// giving {2, 7, ...}. Withdrawing the bye only drops the last seat.
INSTANTIATE_TEST_SUITE_P(
    FieldChange, WithdrawalDuringRound,
    testing::Values(
        // Tables 3 and 4 move up with their scores; the leaver's opponent has the bye.
        WithdrawalCase{"EightSecondOfTableTwo",
                       8,
                       {1, 2, 3, 4, 5, 6, 7, 8},
                       {300, 250, 180, 190, 200, 200, 10, X},
                       4,
                       "Usunięcie zawodnika spowoduje, że w bieżącej rundzie Cezary Czarny "
                       "będzie mieć pauzę. Na pewno usunąć go z zawodów teraz?",
                       {1, 2, 5, 6, 7, 8, 3},
                       {300, 250, 200, 200, 10, X, X}},
        WithdrawalCase{"EightFirstOfLastTable",
                       8,
                       {1, 2, 3, 4, 5, 6, 7, 8},
                       {300, 250, 180, 190, 200, 200, 10, 20},
                       7,
                       "Usunięcie zawodnika spowoduje, że w bieżącej rundzie Henryk Hoc "
                       "będzie mieć pauzę. Na pewno usunąć go z zawodów teraz?",
                       {1, 2, 3, 4, 5, 6, 8},
                       {300, 250, 180, 190, 200, 200, X}},
        // The opponent takes the first seat against the former bye participant.
        WithdrawalCase{"SevenFirstOfTableOne",
                       7,
                       {1, 2, 3, 4, 5, 6, 7},
                       {300, 250, 180, 190, X, X, X},
                       1,
                       "Usunięcie zawodnika spowoduje, że w bieżącej rundzie zagrają ze sobą "
                       "Beata Bielska i Grażyna Górska. Na pewno usunąć go z zawodów teraz?",
                       {2, 7, 3, 4, 5, 6},
                       {X, X, 180, 190, X, X}},
        WithdrawalCase{"SevenSecondOfTableTwo",
                       7,
                       {1, 2, 3, 4, 5, 6, 7},
                       {300, 250, 180, 190, 1, 2, X},
                       4,
                       "Usunięcie zawodnika spowoduje, że w bieżącej rundzie zagrają ze sobą "
                       "Cezary Czarny i Grażyna Górska. Na pewno usunąć go z zawodów teraz?",
                       {1, 2, 3, 7, 5, 6},
                       {300, 250, X, X, 1, 2}},
        WithdrawalCase{"SevenByeParticipant",
                       7,
                       {1, 2, 3, 4, 5, 6, 7},
                       {300, 250, 180, 190, X, X, X},
                       7,
                       "Na pewno usunąć z zawodów pauzującego zawodnika teraz?",
                       {1, 2, 3, 4, 5, 6},
                       {300, 250, 180, 190, X, X}},
        WithdrawalCase{"ThreeLeaveTwoAtOneTable",
                       3,
                       {3, 1, 2},
                       {X, X, X},
                       3,
                       "Usunięcie zawodnika spowoduje, że w bieżącej rundzie zagrają ze sobą "
                       "Adam Adamski i Beata Bielska. Na pewno usunąć go z zawodów teraz?",
                       {1, 2},
                       {X, X}}),
    CaseName());

// --- Between rounds, returns and refusals ---------------------------------

TEST(FieldChange, NoQuestionBetweenRounds) {
    TournamentFixture f;
    add_field(f, 4);
    // round_open is false in a fresh fixture, so neither question is produced.
    EXPECT_EQ(admission_question(f.state), std::nullopt);
    EXPECT_EQ(withdrawal_question(f.state, f.by_number(2)), std::nullopt);
    f.state.pair_array = {9, 9};  // arrays of an earlier round are left alone
    withdraw_participant(f.state, f.by_number(2));
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{9, 9}));
    EXPECT_EQ(f.order(), (std::vector<int>{1, 3, 4}));
}

TEST(FieldChange, NewcomerTakesNextNumberAndTheRankRule) {
    TournamentFixture f;
    add_field(f, 4);
    // RANK_START 10 lies between the two newcomers' game counts. Olga has 12 games, so her
    // register rank 150.5 is expected as tour rank 151. Piotr has 9 games, so he is expected at
    // 100 even though his register rank is 180.
    f.state.settings.RANK_START = 10;
    f.withdraw(4);  // his number stays in use
    const int ranked = add_register_player(f, "Olga", "Mocna");
    f.state.register_list.players[static_cast<size_t>(ranked)]->rank = 150.5f;
    f.state.register_list.players[static_cast<size_t>(ranked)]->games = 12;
    const int waiting = add_register_player(f, "Piotr", "Słaby");
    f.state.register_list.players[static_cast<size_t>(waiting)]->rank = 180.0f;
    f.state.register_list.players[static_cast<size_t>(waiting)]->games = 9;

    // Number 4 is withdrawn, so the newcomers take 5 and 6 rather than 4.
    const participant_& a = admit_player(f.state, player_to_admit(f.state, ranked));
    const participant_& b = admit_player(f.state, player_to_admit(f.state, waiting));
    EXPECT_EQ(a.number, 5);
    EXPECT_EQ(a.tour_rank, 151);
    EXPECT_EQ(b.number, 6);
    EXPECT_EQ(b.tour_rank, 100);
    // Whatever the register holds, a newcomer starts with no rank override (-1), no games and no
    // big points.
    for (const participant_* p : {&a, &b}) {
        EXPECT_EQ(p->rank_override, -1.0f);
        EXPECT_EQ(p->games, 0);
        EXPECT_EQ(p->big_points, 0);
    }
    // The order lists only active participants, with newcomers appended in the order they were
    // admitted.
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST(FieldChange, ReturningParticipantGetsHisOwnRecordBack) {
    TournamentFixture f;
    add_field(f, 5);
    participant_& p = f.by_number(3);
    p.big_points = 5;
    p.small_points = 812;
    p.games = 2;
    p.first_seats = 1;
    p.rank_override = 133.0f;
    p.tour_rank = 133;
    p.history[0] = {1, 1, 100, 300, 200, 1, 0, 0};
    p.history[1] = {5, 2, 140, 250, 250, 2, 0, 0};
    // The copy keeps the points for comparison after the round trip. `record` checks that the very
    // same object comes back, not a rebuilt one.
    const participant_ before = p;
    const participant_* record = &p;
    const int line = register_line_of(f, 3);

    withdraw_participant(f.state, p);
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 4, 5}));
    // Admitting the withdrawn participant's register line brings back his withdrawn record, with
    // its number, rank, override, points, games and history. The withdrawn list then empties, and
    // he rejoins at the end of the order.
    const participant_& back = admit_player(f.state, player_to_admit(f.state, line));

    EXPECT_EQ(&back, record);
    EXPECT_TRUE(f.tournament().withdrawn.empty());
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 4, 5, 3}));
    EXPECT_EQ(back.number, 3);
    EXPECT_EQ(back.tour_rank, 133);
    EXPECT_EQ(back.rank_override, 133.0f);
    EXPECT_EQ(back.big_points, before.big_points);
    EXPECT_EQ(back.small_points, before.small_points);
    EXPECT_EQ(back.first_seats, before.first_seats);
    EXPECT_EQ(back.games, 2);
    EXPECT_EQ(back.history[1].opponent, 5);

    // Back on the action panel he takes his place by points.
    f.by_number(1).big_points = 6;
    // With rounds played, the return orders by points instead of seeding. Number 1 has 6 big
    // points and number 3 has 5, while the rest have 0, so the order becomes 1, 3, then 2, 4 and 5
    // in number order.
    f.tournament().rounds_played = 2;
    TempDir dir;
    return_to_tournament(f.state, dir.path());
    EXPECT_EQ(f.order(), (std::vector<int>{1, 3, 2, 4, 5}));
}

TEST(FieldChange, RefusalsChangeNothing) {
    TournamentFixture f;
    add_field(f, 2);
    open_with(f, {1, 2}, {X, X});
    // Every refusal must throw Error with its exact message and leave three things unchanged: the
    // order, the withdrawn list and the open round's pair array.
    const auto expect_refusal = [&](auto&& operation, const char* message) {
        try {
            operation();
            ADD_FAILURE() << "expected: " << message;
        } catch (const Error& error) {
            EXPECT_EQ(cp1250_to_utf8(error.what()), message);
        }
        EXPECT_EQ(f.order(), (std::vector<int>{1, 2}));
        EXPECT_TRUE(f.tournament().withdrawn.empty());
        EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2}));
    };
    // Lines -1 and 99 both lie outside the register list, so each counts as no selection.
    expect_refusal([&] { player_to_admit(f.state, -1); }, "Nie wybrano zawodnika do dodania.");
    expect_refusal([&] { player_to_admit(f.state, 99); }, "Nie wybrano zawodnika do dodania.");
    // The same participant is refused twice: once when his register line is chosen, and once when
    // admit_player is called directly. The check therefore does not depend on the selection step.
    expect_refusal([&] { player_to_admit(f.state, register_line_of(f, 2)); },
                   "Ten zawodnik już bierze udział w turnieju");
    expect_refusal([&] { admit_player(f.state, *f.by_number(2).player); },
                   "Ten zawodnik już bierze udział w turnieju");
    expect_refusal([&] { participant_to_withdraw(f.state, -1); },
                   "Proszę wybrać zawodnika do usunięcia.");
    expect_refusal([&] { participant_to_withdraw(f.state, 0); },
                   "W turnieju musi brać udział przynajmniej dwóch zawodników.");
    expect_refusal([&] { withdraw_participant(f.state, f.by_number(1)); },
                   "W turnieju musi brać udział przynajmniej dwóch zawodników.");
}

TEST(FieldChange, ArraysThatDoNotMatchTheFieldStopEveryChange) {
    TournamentFixture f;
    add_field(f, 4);
    open_with(f, {1, 2, 3, 3}, {X, X, X, X});  // 4 missing, 3 twice
    const int line = add_register_player(f, "Zenon", "Nowy");
    // While the open round's arrays do not seat every active participant exactly once, each field
    // change throws. Neither the order nor the arrays are touched.
    EXPECT_THROW(admission_question(f.state), Error);
    EXPECT_THROW(admit_player(f.state, player_to_admit(f.state, line)), Error);
    EXPECT_THROW(withdraw_participant(f.state, f.by_number(1)), Error);
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 3, 3}));
}

TEST(FieldChange, RankChangeOnlyBeforeTheFirstGameOrPoint) {
    participant_ p;
    // A fresh participant with no games and no big points may be re-rated. A single big point,
    // such as a bye gives, blocks the change, and so does a game, with the message checked below.
    EXPECT_NO_THROW(check_rank_change_allowed(p));
    p.big_points = 1;  // a bye
    EXPECT_THROW(check_rank_change_allowed(p), Error);
    p.big_points = 0;
    p.games = 1;
    try {
        check_rank_change_allowed(p);
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(cp1250_to_utf8(error.what()), "Zawodnik brał udział w poprzednich rundach.");
    }
}

// A newcomer re-rated while the round is open: the games already booked keep
// the ranks they were booked with; the acceptance books the new rank.
TEST(FieldChange, RankChangedDuringTheRoundCountsFromTheNextAcceptance) {
    TournamentFixture f;
    add_field(f, 3);
    // In round one, 1 beats 2 by 300 to 200, and 3 sits in the odd seat with the bye. Booking
    // writes the games into the histories.
    open_with(f, {1, 2, 3}, {300, 200, X});
    book_round(f.state);
    // The opponent ranks booked in round one are copied so they can be compared after the
    // re-rating.
    const std::vector<game_> round_one = {f.by_number(1).history[0], f.by_number(2).history[0]};

    // Round two seats 3 against 1 and leaves 2 pausing, so newcomer 4 is appended opposite 2, as
    // the assertion shows.
    open_with(f, {3, 1, 2}, {X, X, X});
    const int line = add_register_player(f, "Zenon", "Nowy");
    participant_& newcomer = admit_player(f.state, player_to_admit(f.state, line));
    ASSERT_EQ(f.state.pair_array, (std::vector<int>{3, 1, 2, 4}));
    check_rank_change_allowed(newcomer);
    // The rank changes after the admission but before the booking, so the booking must use 150 for
    // the newcomer.
    confirm_rank_change(newcomer, pl("150"));
    f.state.score_array = {250, 240, 200, 220};
    book_round(f.state);

    // Round one keeps the ranks it was booked with. In round two, number 2 records 150 for number
    // 4, and the newcomer records 110 for number 2, the 100 + 10 * 1 that add_field passed.
    EXPECT_EQ(f.by_number(1).history[0].opponent_rank, round_one[0].opponent_rank);
    EXPECT_EQ(f.by_number(2).history[0].opponent_rank, round_one[1].opponent_rank);
    const participant_& opponent = f.by_number(2);
    ASSERT_EQ(opponent.games, 2);
    EXPECT_EQ(opponent.history[1].opponent, 4);
    EXPECT_EQ(opponent.history[1].opponent_rank, 150);
    EXPECT_EQ(newcomer.history[0].opponent_rank, 110);
    // Once booked, the newcomer has a game, so any further rank change is refused.
    EXPECT_THROW(check_rank_change_allowed(newcomer), Error);
}

// --- Purge and renumbering ------------------------------------------------

TEST(PurgeWithdrawn, ClosesTheGapsOfTwoWhoNeverPlayed) {
    TournamentFixture f;
    add_field(f, 10);
    // 5 and 9 never play and are purged. 3 is withdrawn too, but his game against 4 is recorded in
    // both histories and in the stored round {3, 4}, so he stays.
    f.withdraw(5);
    f.withdraw(9);
    f.withdraw(3);
    f.by_number(3).games = 1;  // he played: stays
    f.by_number(3).history[0] = {4, 1, 130, 1, 2, 1, 0, 0};
    f.by_number(4).games = 1;
    f.by_number(4).history[0] = {3, 1, 120, 2, 1, 1, 0, 0};
    f.tournament().rounds.push_back(std::make_unique<round_>(round_{1, {3, 4}, {1, 2}}));
    // The open round seats the seven active participants, and purge_withdrawn must renumber these
    // seats as well.
    open_with(f, {1, 2, 4, 6, 7, 8, 10}, {X, X, X, X, X, X, X});

    // The remaining numbers close up: 6, 7, 8 and 10 become 5, 6, 7 and 8, while 1 to 4 keep
    // theirs. The expected {5, 8} reads as each purged number at the moment it goes: once 5 is
    // gone, 9 has become 8.
    EXPECT_EQ(purge_withdrawn(f.state), (std::vector<int>{5, 8}));
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    ASSERT_EQ(f.tournament().withdrawn.size(), 1u);
    EXPECT_EQ(f.tournament().withdrawn[0].participant->number, 3);
    EXPECT_EQ(f.state.pair_array, (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    // Jan, formerly number 10, is now number 8, so the records themselves moved with the new
    // numbers.
    EXPECT_EQ(cp1250_to_utf8(f.by_number(8).player->first_name), "Jan");
}

// A participant numbered above a purged one who already has games: every
// reference moves with him, so the reports of the stored rounds and a replay
// of the history name the same people as before.
TEST(PurgeWithdrawn, RenumbersHistoriesAndStoredRoundsConsistently) {
    TournamentFixture f;
    add_field(f, 5);
    // 2 left before round 1 and never played (a saved file may hold this).
    f.withdraw(2);
    // With 2 gone, the round seats 1 against 4 and 5 against 3, with scores 300 to 200 and 250 to
    // 250.
    open_with(f, {1, 4, 5, 3}, {300, 200, 250, 250});
    book_round(f.state);
    // `stored` refers into the tournament's rounds, so the checks below see the edits
    // purge_withdrawn makes to it.
    const round_& stored = *f.tournament().rounds[0];
    // Both reports are rendered from the stored round before the purge, so the texts produced
    // afterwards can be compared with them exactly. The standings use the merged list of active
    // and withdrawn participants, ordered by points.
    const std::string results_before =
        results_report_text(f.tournament(), 1, stored.pairs, stored.scores, ReportMode::rebuilt);
    std::vector<participant_*> merged = merge_withdrawn(f.tournament());
    order_by_points(merged);
    const std::string standings_before =
        standings_report_text(f.tournament(), 1, merged, ReportMode::rebuilt);

    EXPECT_EQ(purge_withdrawn(f.state), (std::vector<int>{2}));

    // Purging 2 moves 3, 4 and 5 down by one, so {1, 4, 5, 3} becomes {1, 3, 4, 2}.
    EXPECT_EQ(stored.pairs, (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(
        results_report_text(f.tournament(), 1, stored.pairs, stored.scores, ReportMode::rebuilt),
        results_before);
    merged = merge_withdrawn(f.tournament());
    order_by_points(merged);
    EXPECT_EQ(standings_report_text(f.tournament(), 1, merged, ReportMode::rebuilt),
              standings_before);
    // Every game still sits at its table of the stored round against the same opponent.
    for (const auto& p : f.tournament().participants) {
        for (int g = 0; g < p->games; ++g) {
            const game_& game = p->history[static_cast<size_t>(g)];
            // Table t holds seats 2(t - 1) and 2(t - 1) + 1 of the stored pairs, so table 2 is
            // seats 2 and 3.
            const size_t first = static_cast<size_t>(game.table - 1) * 2;
            const std::vector<int> table = {stored.pairs[first], stored.pairs[first + 1]};
            EXPECT_TRUE((table == std::vector<int>{p->number, game.opponent}) ||
                        (table == std::vector<int>{game.opponent, p->number}))
                << p->number;
            const participant_* opponent = find_participant(f.tournament(), game.opponent);
            ASSERT_NE(opponent, nullptr);
            // history[0] is the opponent's only game, because a single round was booked.
            EXPECT_EQ(opponent->history[0].opponent, p->number);
        }
    }
}

// Purged: no game, no big points and no stored round; small points and
// equalisations alone do not keep a participant who never played.
TEST(PurgeWithdrawn, KeepsWhoPlayedOrHoldsBigPoints) {
    // Each trace marks participant 2 in a fresh four-player field before he is withdrawn. Kept
    // means purge_withdrawn returns an empty list, he stays in withdrawn and the order stays {1,
    // 3, 4}. Purged means 3 and 4 close up to {1, 2, 3}.
    struct Trace {
        const char* name;
        void (*mark)(participant_&);
        bool kept;
    };
    const Trace traces[] = {
        {"nothing", [](participant_&) {}, false},
        {"a game", [](participant_& p) { p.games = 1; }, true},
        {"big points", [](participant_& p) { p.big_points = 2; }, true},
        {"small points", [](participant_& p) { p.small_points = 30; }, false},
        {"a small equalisation",
         [](participant_& p) {
             p.eq_small = 30;
             p.small_points = 30;
         },
         false},
        {"a big equalisation",
         [](participant_& p) {
             p.eq_big = 1;
             p.big_points = 1;
         },
         true},
        {"equalisations that cancel out",
         [](participant_& p) {
             p.eq_big = -1;
             p.big_points = -1;
         },
         true},
    };
    for (const Trace& trace : traces) {
        TournamentFixture f;
        add_field(f, 4);
        trace.mark(f.by_number(2));
        f.withdraw(2);
        EXPECT_EQ(purge_withdrawn(f.state).empty(), trace.kept) << trace.name;
        EXPECT_EQ(f.tournament().withdrawn.size(), trace.kept ? 1u : 0u) << trace.name;
        EXPECT_EQ(f.order(), trace.kept ? (std::vector<int>{1, 3, 4}) : (std::vector<int>{1, 2, 3}))
            << trace.name;
    }

    // A bye cancelled by an equalisation of -0.5 leaves no game and no points,
    // and records that show nothing at all (a file may hold them) still leave
    // his number as the bye of round 1: he stays either way.
    for (const int eq_big : {-1, 0}) {
        TournamentFixture f;
        add_field(f, 3);
        // The stored round {1, 2, 3} puts 3 in the odd seat with X, so his number stays in a
        // stored round. This holds with eq_big at -1 or 0, and with big_points left at 0 in both
        // cases.
        f.tournament().rounds.push_back(std::make_unique<round_>(round_{1, {1, 2, 3}, {2, 1, X}}));
        f.tournament().rounds_played = 1;
        participant_& bye = f.by_number(3);
        bye.eq_big = eq_big;
        f.withdraw(3);
        // Both the predicate and the purge itself must keep him.
        EXPECT_FALSE(may_be_purged(f.tournament(), f.by_number(3))) << eq_big;
        EXPECT_TRUE(purge_withdrawn(f.state).empty()) << eq_big;
    }
}

// --- Returning to the tournament -------------------------------------------

TEST(ReturnToTournament, BeforeTheFirstRoundTheFieldIsSeeded) {
    TournamentFixture f;
    // Zenon's register rank and games are set for the seeding. Adam, withdrawn without a game, is
    // purged on return, which renumbers Zenon from 3 to 2.
    f.state.settings.RANK_START = 10;
    f.add("Adam", "Adamski", 100, "Miasto", 100.0f);
    f.add("Beata", "Bielska", 100, "Miasto", 140.0f);
    f.by_number(2).player->games = 30;
    const int line = add_register_player(f, "Zenon", "Nowy");
    f.state.register_list.players[static_cast<size_t>(line)]->rank = 160.0f;
    f.state.register_list.players[static_cast<size_t>(line)]->games = 20;
    admit_player(f.state, player_to_admit(f.state, line));
    withdraw_participant(f.state, f.by_number(1));
    // A successful return must reset players_caller to 0; the refusal test below expects it
    // unchanged.
    f.state.players_caller = 1;

    TempDir dir;
    // Before any round, the return purges, renumbers and seeds the field. It must give one
    // standings line per participant, no pair lines and no failures, and must not create the Liga
    // report directory.
    const FieldReturn back = return_to_tournament(f.state, dir.path());
    EXPECT_EQ(f.order(), (std::vector<int>{2, 1}));  // Zenon (3, now 2) before Beata
    EXPECT_EQ(cp1250_to_utf8(f.tournament().participants[0]->player->first_name), "Zenon");
    EXPECT_TRUE(f.tournament().withdrawn.empty());
    EXPECT_EQ(f.state.players_caller, 0);
    ASSERT_EQ(back.standings_lines.size(), 2u);
    EXPECT_EQ(back.standings_lines[0], standings_line(1, *f.tournament().participants[0]));
    EXPECT_TRUE(back.pair_lines.empty());
    EXPECT_TRUE(back.failures.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Liga"));
}

TEST(ReturnToTournament, WithARoundOpenRedrawsAndRewritesItsReports) {
    TournamentFixture f;
    add_field(f, 4);
    // With one round played and 4 big points for number 4, the return puts 4 first, then the rest
    // (all at 0) by number, with newcomer 5 last.
    f.tournament().rounds_played = 1;
    f.by_number(4).big_points = 4;
    open_with(f, {1, 2, 3, 4}, {300, 200, X, X});
    const int line = add_register_player(f, "Zenon", "Nowy");
    // The newcomer is appended to the open round as the bye, which makes table three.
    admit_player(f.state, player_to_admit(f.state, line));

    TempDir dir;
    // An open round gives one pair line per table: here two played tables and Zenon's bye line.
    // The standings must match the live standings of the open arrays, and both report files for
    // round 2 must be written under Liga.
    const FieldReturn back = return_to_tournament(f.state, dir.path());
    EXPECT_EQ(f.order(), (std::vector<int>{4, 1, 2, 3, 5}));
    ASSERT_EQ(back.pair_lines.size(), 3u);
    EXPECT_EQ(back.pair_lines[2], "3. " + std::string(10, ' ') + "Z.Nowy - PAUZA");
    EXPECT_EQ(back.standings_lines,
              live_standings_lines(f.tournament(), f.state.pair_array, f.state.score_array));
    EXPECT_TRUE(back.failures.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "Liga" / "Liga2R.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Liga" / "Liga2K.txt"));
}

TEST(ReturnToTournament, RefusedBelowTwoParticipants) {
    TournamentFixture f;
    add_field(f, 1);
    // The refused return must leave players_caller as it found it.
    f.state.players_caller = 1;
    TempDir dir;
    try {
        return_to_tournament(f.state, dir.path());
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(cp1250_to_utf8(error.what()),
                  "W turnieju musi brać udział przynajmniej dwóch zawodników");
    }
    EXPECT_EQ(f.state.players_caller, 1);
}

}  // namespace
}  // namespace selvano
