// Reading and writing the tournament state format in every version it has had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <functional>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "storage/state_format.h"
#include "storage/state_reader.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::ScriptedPrompt;

// Functions, not constants: the date helpers may not be set up before main().
double today() {
    return date_from_ymd(2026, 12, 15);
}
double fixture_date() {
    return date_from_ymd(2026, 11, 7);
}

// Bundles what a read needs into one ReadContext. The context is built from reg, dir, prompt and
// clock, which works only because members are initialized in declaration order and these four are
// declared before it.
struct Reading {
    Register reg = test::fixture_register();
    test::TempDir dir;
    ScriptedPrompt prompt;
    FixedClock clock{today() + 0.5};
    ReadContext context{reg, dir.path(), prompt, clock};

    StateRead read_file(const std::string& text, const std::string& fallback = "Jesien") {
        StateStream in(text, "Jesien/Jesien.stt");
        return read_state_file(in, fallback, context);
    }
};

// Every form the reader accepts, with the version-15 text it becomes.
struct VersionCase {
    const char* fixture;
    const char* expected;
    // True for the older forms; the reader asks the prompt for their date once, while a version-15
    // file carries its own.
    bool asks_date;
};

class EveryVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(EveryVersion, ReadsAndWritesAsVersion15) {
    const VersionCase& c = GetParam();
    Reading r;
    // The answer is queued before reading; without it ScriptedPrompt records a failure and returns
    // the offered date.
    if (c.asks_date)
        r.prompt.date_answers.push_back(fixture_date());
    StateRead read = r.read_file(test::storage_fixture(c.fixture));
    ASSERT_EQ(read.result, ReadResult::read);
    // Each fixture is written back as version 15 and compared with the text of its case: v13 and
    // unversioned files become v13.expected.stt, not v15.stt.
    EXPECT_TRUE(test::same_text(test::storage_fixture(c.expected), write_state(*read.tournament)));
    ASSERT_EQ(r.prompt.date_questions.size(), c.asks_date ? 1u : 0u);
    if (c.asks_date) {
        EXPECT_EQ(r.prompt.date_questions[0].initial, today());  // today, not the clock's time
        EXPECT_EQ(r.prompt.date_questions[0].tournament_name, "Jesien");
    }
    EXPECT_TRUE(r.prompt.player_questions.empty());
    EXPECT_TRUE(read.tournament->name.empty());  // a state file's name comes from its caller
}

// Four cases: v15 comes back unchanged with no question; v14 becomes v15 after one date question;
// v13 and a file without a version line both become v13.expected.stt after one date question.
INSTANTIATE_TEST_SUITE_P(StateFile, EveryVersion,
                         ::testing::Values(VersionCase{"v15.stt", "v15.stt", false},
                                           VersionCase{"v14.stt", "v15.stt", true},
                                           VersionCase{"v13.stt", "v13.expected.stt", true},
                                           VersionCase{"noversion.stt", "v13.expected.stt", true}));

TEST(StateFile, ReadsTheRecordsOfVersion15) {
    Reading r;
    StateRead read = r.read_file(test::storage_fixture("v15.stt"));
    ASSERT_EQ(read.result, ReadResult::read);
    const tournament_& t = *read.tournament;
    EXPECT_EQ(t.date, fixture_date());
    EXPECT_EQ(t.rounds_played, 2);
    ASSERT_EQ(t.rounds.size(), 2u);
    EXPECT_EQ(t.rounds[1]->round_number, 2);
    EXPECT_EQ(t.rounds[1]->pairs, (std::vector<int>{3, 1, 2, 4, 5}));
    // The bye keeps "no score" through the file.
    EXPECT_EQ(t.rounds[1]->scores, (std::vector<int>{390, 402, 410, 300, kNoScore}));

    // Anna is participants[0] but players[3] in the register: the link goes by name, not by
    // position.
    ASSERT_EQ(t.count(), 4);
    const participant_& anna = *t.participants[0];
    EXPECT_EQ(anna.player, r.reg.players[3].get());
    EXPECT_EQ(anna.number, 2);
    EXPECT_EQ(anna.tour_rank, 140);
    EXPECT_EQ(anna.games, 2);
    EXPECT_EQ(anna.first_seats, 2);
    EXPECT_EQ(anna.big_points, 5);
    EXPECT_EQ(anna.small_points, 790);
    EXPECT_EQ(anna.eq_big, 2);
    EXPECT_EQ(anna.eq_small, 15);
    EXPECT_FLOAT_EQ(anna.rank_override, 155.5f);
    const game_& second = anna.history[1];
    EXPECT_EQ(second.opponent, 4);
    EXPECT_EQ(second.round, 2);
    EXPECT_EQ(second.opponent_rank, 100);
    EXPECT_EQ(second.own_score, 410);
    EXPECT_EQ(second.opponent_score, 300);
    EXPECT_EQ(second.table, 2);
    EXPECT_EQ(second.eq_big_delta, 2);
    EXPECT_EQ(second.eq_small_delta, 15);
    EXPECT_EQ(t.participants[2]->player, r.reg.players[2].get());  // Łukasz, code page 1250 name
    EXPECT_EQ(t.participants[1]->rank_override, -1.0f);

    // The withdrawn player keeps a full participant record, points included, alongside the active
    // participants.
    ASSERT_EQ(t.withdrawn.size(), 1u);
    EXPECT_EQ(t.withdrawn[0].participant->player, r.reg.players[0].get());
    EXPECT_EQ(t.withdrawn[0].participant->small_points, 565);
}

TEST(StateFile, OldRecordLinesTellTheOverrideByTheirBlanks) {
    Reading r;
    r.prompt.date_answers.push_back(fixture_date());
    StateRead read = r.read_file(test::storage_fixture("v13.stt"));
    ASSERT_EQ(read.result, ReadResult::read);
    const tournament_& t = *read.tournament;
    // Version-13 record lines tell an override by their number of blanks: eight fields with the
    // float after the seven numbers, or the seven numbers alone.
    EXPECT_FLOAT_EQ(t.participants[0]->rank_override, 155.5f);  // seven numbers and the float
    EXPECT_EQ(t.participants[2]->rank_override, -1.0f);         // seven numbers only
    EXPECT_FLOAT_EQ(t.withdrawn[0].participant->rank_override, 120.0f);
    // The seven old numbers fill eq_big but leave eq_small, and the same holds for the game's
    // deltas, so both small-point fields read as 0.
    EXPECT_EQ(t.participants[0]->eq_big, 2);
    EXPECT_EQ(t.participants[0]->eq_small, 0);
    EXPECT_EQ(t.participants[0]->history[1].eq_big_delta, 2);
    EXPECT_EQ(t.participants[0]->history[1].eq_small_delta, 0);
}

TEST(StateFile, OnlyTheFirst48CharactersOfAnOldRecordLineAreCounted) {
    // Seven blanks, the seventh past the 48th character: the line is taken as
    // seven numbers, and the float left over does not fit the file.
    const std::string text =
        "0 1 0\n"
        "Jan Kowalski\n"
        "1000000000 1000000000 0 1000000000 1000000000 1000000000 1000000 155.5\n";
    // Only the blanks at characters 11, 22, 24, 35 and 46 fall within the first 48, so the reader
    // does not count an override; the 155.5 is then left where the next field should be, and
    // reading fails.
    Reading r;
    EXPECT_THROW(r.read_file(text), FileFormatError);
    // The format error comes before any date question is asked.
    EXPECT_EQ(r.prompt.questions(), 0);

    // Here all seven blanks lie early in a 21-character line, so 155.5 is read as the override.
    const std::string short_line = "0 1 0\nJan Kowalski\n1 100 0 0 0 0 0 155.5\n";
    Reading again;
    again.prompt.date_answers.push_back(fixture_date());
    StateRead read = again.read_file(short_line);
    ASSERT_EQ(read.result, ReadResult::read);
    EXPECT_FLOAT_EQ(read.tournament->participants[0]->rank_override, 155.5f);
}

// Score entry refuses scores outside -99999 ... 99999; a file that holds one
// from before is still read and written back as it was.
TEST(StateFile, StoredScoresOutsideTheEntryRangeAreKept) {
    Reading r;
    std::string text = test::storage_fixture("v15.stt");
    const std::string scores = "420 310 365 365 -2147483646 \n";
    ASSERT_NE(text.find(scores), std::string::npos);
    // INT_MAX and a value below -99999 replace the first two scores of the first round; the rest
    // of the line is left as it was.
    text.replace(text.find(scores), scores.size(), "2147483647 -150000 365 365 -2147483646 \n");
    StateRead read = r.read_file(text);
    ASSERT_EQ(read.result, ReadResult::read);
    EXPECT_EQ(read.tournament->rounds.front()->scores[0], 2147483647);
    EXPECT_EQ(read.tournament->rounds.front()->scores[1], -150000);
    // The written text must equal the edited input byte for byte, so the writer does not clamp the
    // stored values.
    EXPECT_EQ(write_state(*read.tournament), text);
}

TEST(StateFile, TournamentWithoutRoundsOrParticipants) {
    Reading r;
    // A version-15 file made of its header line alone reads as a tournament with no rounds and no
    // participants, and is written back unchanged.
    StateRead read = r.read_file("VERSION 15\n0 0 0 2026-01-02\n");
    ASSERT_EQ(read.result, ReadResult::read);
    EXPECT_EQ(write_state(*read.tournament), "VERSION 15\n0 0 0 2026-01-02\n");
}

TEST(StateFile, StreamAtItsEndReadsNothing) {
    Reading r;
    StateStream in(" \n\t\r\n", "Jesien/Jesien.stt");
    EXPECT_EQ(read_state(in, "Jesien", r.context).result, ReadResult::at_end);
    // A state file must hold a tournament.
    EXPECT_THROW(r.read_file(" \n"), FileFormatError);
    EXPECT_EQ(r.prompt.questions(), 0);
}

TEST(StateFile, WriterRefusesWhatCouldNotBeReadBack) {
    Reading r;
    StateRead read = r.read_file(test::storage_fixture("v15.stt"));
    ASSERT_EQ(read.result, ReadResult::read);
    tournament_& t = *read.tournament;

    // Copies of a register player made unwritable: a blank inside the surname, and a 30-character
    // first name.
    player_ blank_name = *r.reg.players[1];
    blank_name.surname = "Kowal ski";
    player_ long_name = *r.reg.players[1];
    long_name.first_name = std::string(30, 'x');
    // Five breakages: no player at all, a name with a blank, a long name on a withdrawn player,
    // games above kMaxGames, and a round that lost one score.
    const std::vector<std::function<void(tournament_&)>> breakages = {
        [](tournament_& x) { x.participants[0]->player = nullptr; },
        [&](tournament_& x) { x.participants[1]->player = &blank_name; },
        [&](tournament_& x) { x.withdrawn[0].participant->player = &long_name; },
        [](tournament_& x) { x.participants[3]->games = kMaxGames + 1; },
        [](tournament_& x) { x.rounds[0]->scores.pop_back(); },
    };
    for (size_t i = 0; i < breakages.size(); ++i) {
        // Each case reads a fresh copy, so one breakage never carries into the next case.
        StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
        StateRead copy = read_state_file(in, "", r.context);
        breakages[i](*copy.tournament);
        // Seeding the output shows that a failed write leaves the caller's string untouched
        // instead of half written.
        std::string out = "kept";
        EXPECT_THROW(write_state(*copy.tournament, out), Error) << "case " << i;
        EXPECT_EQ(out, "kept") << "case " << i;
    }
    // The unbroken tournament still writes, so each throw above comes from its breakage alone.
    EXPECT_NO_THROW(write_state(t));
}

// Every number is written exactly as printf's "%d" and the override as its
// "%f" (six decimals, halfway cases to even) would write it.
TEST(StateFile, NumbersAreWrittenAsPrintfWritesThem) {
    const std::vector<int> numbers = {0,   7,    9,     10,     42,      99,     100,
                                      999, 1000, 9999,  10000,  123456,  -1,     -9,
                                      -10, -100, -9999, -10000, INT_MAX, INT_MIN};
    const std::vector<float> overrides = {
        0.0f,   -0.0f,       155.5f,      -1.0f,   0.0078125f, 0.0234375f, -0.0078125f, 1e-7f,
        -1e-7f, 123456.789f, 16777216.0f, FLT_MAX, -FLT_MAX,   FLT_MIN,    2.5e-6f,     0.1f};
    // The program's printf helper, which writes in the C locale on every desktop.
    const auto printf_line = [](const char* format, auto... values) {
        return strprintf(format, values...);
    };
    Reading r;
    // The loop runs max(20, 16) = 20 times and wraps the shorter list, so every number and every
    // override is tried; for example pass 16 pairs -9999 with 0.0f.
    for (size_t i = 0; i < std::max(numbers.size(), overrides.size()); ++i) {
        const int n = numbers[i % numbers.size()];
        const float f = overrides[i % overrides.size()];
        // A fresh read each pass keeps earlier edits from piling up.
        StateRead read = r.read_file(test::storage_fixture("v15.stt"));
        ASSERT_EQ(read.result, ReadResult::read);
        participant_& p = *read.tournament->participants[0];
        ASSERT_GT(p.games, 0);
        p.first_seats = n;
        p.rank_override = f;
        p.history[0].opponent_rank = n;
        // The opposite sign too; INT_MIN stays itself, as a wrapping negation leaves it.
        p.history[0].eq_small_delta = static_cast<int>(0u - static_cast<unsigned>(n));
        read.tournament->rounds[0]->scores[0] = n;

        const std::string text = write_state(*read.tournament);
        // The expected record line has nine fields, with n in the fourth (first_seats) and the
        // override last.
        const std::string record =
            printf_line("%d %d %d %d %d %d %d %d %f\n", p.number, p.tour_rank, p.games, n,
                        p.big_points, p.small_points, p.eq_big, p.eq_small, static_cast<double>(f));
        const game_& g = p.history[0];
        const std::string game =
            printf_line("%d %d %d %d %d %d %d %d\n", g.opponent, g.round, n, g.own_score,
                        g.opponent_score, g.table, g.eq_big_delta, g.eq_small_delta);
        // The record must be followed directly by its first game line, which holds n as the
        // opponent's rank.
        EXPECT_NE(text.find(record + game), std::string::npos) << n << " " << f << "\n" << text;
        // The first round's score line, with n in place of its first score and the rest as in the
        // fixture.
        EXPECT_NE(text.find(printf_line("\n%d 310 365 365 -2147483646 \n", n)), std::string::npos)
            << n;  // the first round's scores
    }
}

}  // namespace
}  // namespace selvano
