// The archive baza.stt: entries framed by a header line and a separator line.
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

// Functions, not constants: the date helpers may not be set up before main().
double today() {
    return date_from_ymd(2026, 12, 15);
}

// Members are built in declaration order, so the context is made from a register, dir, prompt and
// clock that already exist.
struct ArchiveSetup {
    Register reg = test::fixture_register();
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    FixedClock clock{today() + 0.25};
    ReadContext context{reg, dir.path(), prompt, clock};
};

// Reading keeps file order; sorting is left to the archive screen.
TEST(Archive, ReadsEveryEntryAndWritesItBackAsVersion15) {
    ArchiveSetup s;
    s.dir.write("baza.stt", test::storage_fixture("baza.stt"));
    // The single date answer goes to the entry that stores no date.
    s.prompt.date_answers.push_back(date_from_ymd(2025, 4, 13));
    auto archive = read_archive_file(s.dir.path(), s.context);
    ASSERT_TRUE(archive.has_value());
    ASSERT_EQ(archive->size(), 2u);

    const tournament_& autumn = *(*archive)[0];
    EXPECT_EQ(autumn.name, "Jesien_2026");
    // The counts line's date wins over the header's.
    EXPECT_EQ(format_date(autumn.date), "2026-11-07");
    // Counts, from the counts line "2 4 1": four participants, one of them withdrawn.
    EXPECT_EQ(autumn.count(), 4);
    EXPECT_EQ(autumn.withdrawn.size(), 1u);

    const tournament_& spring = *(*archive)[1];
    EXPECT_EQ(spring.name, "Wiosna_2025");
    EXPECT_EQ(format_date(spring.date), "2025-04-13");  // asked: version 14 holds no date
    ASSERT_EQ(s.prompt.date_questions.size(), 1u);
    // The question offers today's day with the clock's quarter-day fraction dropped.
    EXPECT_EQ(s.prompt.date_questions[0].initial, today());
    EXPECT_EQ(s.prompt.date_questions[0].tournament_name, "Wiosna_2025");
    // Both entries link the same register player, so equal pointers show no duplicate was made.
    EXPECT_EQ(spring.participants[1]->player, autumn.participants[0]->player);  // Anna Nowak

    // Every entry is written back as version 15, and the baza.tmp work file is gone afterwards.
    write_archive(s.dir.path(), *archive);
    EXPECT_TRUE(
        test::same_text(test::storage_fixture("baza.expected.stt"), s.dir.read("baza.stt")));
    EXPECT_FALSE(s.dir.exists("baza.tmp"));
}

TEST(Archive, AppendAddsFramedEntries) {
    ArchiveSetup s;
    StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
    StateRead read = read_state_file(in, "", s.context);
    ASSERT_EQ(read.result, ReadResult::read);
    tournament_& t = *read.tournament;
    t.name = "Jesien_2026";

    // An entry is a "name date" header, the state text, and a ten-dash separator line.
    append_to_archive(s.dir.path(), t);
    const std::string entry =
        "Jesien_2026 2026-11-07\n" + test::storage_fixture("v15.stt") + "----------\n";
    EXPECT_TRUE(test::same_text(entry, s.dir.read("baza.stt")));

    t.name = "Jesien_2026_bis";
    t.date = date_from_ymd(2026, 11, 8);
    append_to_archive(s.dir.path(), t);
    // substr(28) skips "VERSION 15\n" (11 characters) and "2 4 1 2026-11-07\n" (17), so the rest
    // of the fixture follows the re-dated counts line.
    const std::string second = "Jesien_2026_bis 2026-11-08\nVERSION 15\n2 4 1 2026-11-08\n" +
                               test::storage_fixture("v15.stt").substr(28) + "----------\n";
    EXPECT_TRUE(test::same_text(entry + second, s.dir.read("baza.stt")));
    EXPECT_FALSE(s.dir.exists("baza.tmp"));

    // A name that is not one word could not be read back: nothing is appended.
    for (const char* name : {"", "Jesien 2026", "Jesien\t2026"}) {
        t.name = name;
        EXPECT_THROW(append_to_archive(s.dir.path(), t), Error) << name;
    }
    EXPECT_EQ(s.dir.read("baza.stt"), entry + second);
}

TEST(Archive, DecliningAPlayerOfALaterEntryDropsTheWholeArchive) {
    ArchiveSetup s;
    // Keeps the first entry up to and including its separator. The 11 added characters are the ten
    // dashes and the newline.
    const std::string first =
        test::storage_fixture("baza.stt")
            .substr(0, test::storage_fixture("baza.stt").find("----------\n") + 11);
    const std::string second =
        "Zima_2027 2027-01-10\nVERSION 15\n1 2 0 2027-01-10\n1 2\n1 2 \n400 350 \n"
        "Jan Kowalski\n1 150 1 1 2 400 0 0 -1.000000\n2 1 140 400 350 1 0 0\n"
        "Nowy Gracz\n2 100 1 0 0 350 0 0 -1.000000\n1 1 150 350 400 1 0 0\n----------\n";
    StateStream in(first + second, "baza.stt");
    s.prompt.player_answers.push_back(test::skip_tournament());
    // Skipping the unknown player of the second entry drops every entry, the first one too, and
    // asks nothing further.
    EXPECT_FALSE(read_archive(in, s.context).has_value());
    ASSERT_EQ(s.prompt.player_questions.size(), 1u);
    EXPECT_EQ(s.prompt.player_questions[0].message,
              "Turniej Zima_2027 - brak zawodnika w bazie danych: Nowy Gracz");
}

// A missing file and one of only blank lines both read as an empty archive, not as no archive.
TEST(Archive, EmptyOrMissingArchiveHoldsNoTournaments) {
    ArchiveSetup s;
    auto missing = read_archive_file(s.dir.path(), s.context);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->empty());
    s.dir.write("baza.stt", "\n \r\n");
    auto blank = read_archive_file(s.dir.path(), s.context);
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(blank->empty());
    EXPECT_FALSE(s.dir.exists("baza.tmp"));
}

// An entry starting directly at its version line gets an empty name and takes its date from the
// counts line.
TEST(Archive, EntryWithoutHeaderKeepsAnEmptyName) {
    ArchiveSetup s;
    StateStream in("VERSION 15\n0 0 0 2026-01-02\n----------\n", "baza.stt");
    auto archive = read_archive(in, s.context);
    ASSERT_TRUE(archive.has_value());
    ASSERT_EQ(archive->size(), 1u);
    EXPECT_TRUE((*archive)[0]->name.empty());
    EXPECT_EQ(format_date((*archive)[0]->date), "2026-01-02");
}

// A header name equal to the version word must still be told apart from the version line. "VERSION
// 2026-01-02" reads back as a name.
TEST(Archive, TournamentNamedLikeTheVersionWordReadsBack) {
    ArchiveSetup s;
    tournament_ t;
    t.name = "VERSION";
    t.date = date_from_ymd(2026, 1, 2);
    append_to_archive(s.dir.path(), t);
    EXPECT_EQ(s.dir.read("baza.stt"),
              "VERSION 2026-01-02\nVERSION 15\n0 0 0 2026-01-02\n----------\n");
    auto archive = read_archive_file(s.dir.path(), s.context);
    ASSERT_TRUE(archive.has_value());
    ASSERT_EQ(archive->size(), 1u);
    EXPECT_EQ((*archive)[0]->name, "VERSION");
}

}  // namespace
}  // namespace selvano
