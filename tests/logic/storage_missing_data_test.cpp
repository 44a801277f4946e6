// Participants whose register entry is missing, duplicate register names and
// the date question, answered through a scripted prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "register/register_files.h"
#include "storage/missing_data.h"
#include "storage/state_reader.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

using test::PlayerNames;

// The fixture players without Łukasz Zieliński, in no particular order.
const std::vector<PlayerNames> kWithoutLukasz = {{"Marek", "Mazur", "Radom"},
                                                 {"Jan", "Kowalski", "Warszawa"},
                                                 {"Anna", "Nowak", "Kraków"},
                                                 {"Ewa", "Lis", "Gdańsk"}};

// Each test gets its own register, temporary data directory, scripted prompt and fixed clock, all
// tied together in one ReadContext. The context is declared last because C++ initialises members
// in declaration order. Moving it above reg, dir, prompt or clock would build it from members not
// yet constructed.
struct MissingSetup {
    explicit MissingSetup(const std::vector<PlayerNames>& players)
        : reg(test::make_register(players)) {}
    Register reg;
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    FixedClock clock{date_from_ymd(2026, 12, 15)};
    ReadContext context{reg, dir.path(), prompt, clock};

    // Reads the v15 fixture as the state file of the tournament "Jesien", through this setup's
    // context. Any question goes to prompt, and any player added lands in reg and in the files
    // under dir.
    StateRead read_v15() {
        StateStream in(test::storage_fixture("v15.stt"), "Jesien/Jesien.stt");
        return read_state_file(in, "Jesien", context);
    }
};

// Converts every register surname to UTF-8 and keeps them in register order, so tests can check
// both order and content against UTF-8 literals.
std::vector<std::string> surnames(const Register& reg) {
    std::vector<std::string> out;
    for (const auto& p : reg.players)
        out.push_back(cp1250_to_utf8(p->surname));
    return out;
}

// The register holds "Zielinski" without the accent, so the file's Łukasz Zieliński has no exact
// match and exactly one question is asked.
TEST(MissingPlayer, ChoosingAnEntryLinksTheParticipantToIt) {
    std::vector<PlayerNames> players = kWithoutLukasz;
    players.push_back({"Łukasz", "Zielinski", "Łódź"});  // one letter off the file's name
    MissingSetup s(players);
    // Picks position 4, counting from 0, in the offered list. Among the five lines checked below,
    // that is "Zielinski Łukasz".
    s.prompt.player_answers.push_back(test::choose(4));
    StateRead read = s.read_v15();
    ASSERT_EQ(read.result, ReadResult::read);

    ASSERT_EQ(s.prompt.player_questions.size(), 1u);
    EXPECT_EQ(cp1250_to_utf8(s.prompt.player_questions[0].message),
              "Turniej Jesien - brak zawodnika w bazie danych: Łukasz Zieliński");
    // The register is offered in name order, surname first.
    std::vector<std::string> lines;
    for (const auto& line : s.prompt.player_questions[0].lines)
        lines.push_back(cp1250_to_utf8(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"Kowalski Jan", "Lis Ewa", "Mazur Marek",
                                               "Nowak Anna", "Zielinski Łukasz"}));
    // After the read the register stands in the same sorted order as the offered lines. That is
    // why players[4] below is the entry that was chosen.
    EXPECT_EQ(surnames(s.reg),
              (std::vector<std::string>{"Kowalski", "Lis", "Mazur", "Nowak", "Zielinski"}));
    // Participant 2 of the fixture is the missing Łukasz Zieliński. He now points at the chosen
    // register object itself.
    EXPECT_EQ(read.tournament->participants[2]->player, s.reg.players[4].get());
    // Only memory changes: the register files are not written.
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

// The answer adds the missing player with a new town. The player goes into memory and into both
// register files in the data directory.
TEST(MissingPlayer, AddingThePlayerWritesTheRegisterFiles) {
    MissingSetup s(kWithoutLukasz);
    s.prompt.player_answers.push_back(test::add_with_town(pl("Nowe Miasto")));
    StateRead read = s.read_v15();
    ASSERT_EQ(read.result, ReadResult::read);

    ASSERT_EQ(s.reg.players.size(), 5u);
    const player_* added = read.tournament->participants[2]->player;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, s.reg.players[4].get());  // the register is in name order again
    EXPECT_EQ(cp1250_to_utf8(added->first_name), "Łukasz");
    EXPECT_EQ(cp1250_to_utf8(added->surname), "Zieliński");
    // The blank in the typed town is stored as an underscore.
    EXPECT_EQ(added->town, "Nowe_Miasto");
    // A newly added player starts at rank 100 with no games played or stored.
    EXPECT_EQ(added->rank, 100.0f);
    EXPECT_EQ(added->games, 0);
    EXPECT_EQ(added->stored_games, 0);
    EXPECT_FALSE(added->name_changed);

    // This is the player's line as written to disk, with the rank to two decimals and the game
    // count last. It must appear in both register files.
    const std::string header = pl("Łukasz Zieliński Nowe_Miasto 100.00 0\n");
    EXPECT_NE(s.dir.read("Zawodnicy.stt").find(header), std::string::npos);
    EXPECT_NE(s.dir.read("Daty.stt").find(header), std::string::npos);
}

// The register has neither Łukasz nor Ewa, yet the prompt holds only one answer.
TEST(MissingPlayer, DecliningStopsTheReadAtOnce) {
    // Łukasz and Ewa are both missing; after the first "no" nobody else is asked.
    MissingSetup s({{"Marek", "Mazur", "Radom"},
                    {"Jan", "Kowalski", "Warszawa"},
                    {"Anna", "Nowak", "Kraków"}});
    s.prompt.player_answers.push_back(test::skip_tournament());
    StateRead read = s.read_v15();
    // The read ends as declined with no tournament, nothing written, and only the first missing
    // player asked about.
    EXPECT_EQ(read.result, ReadResult::declined);
    EXPECT_EQ(read.tournament, nullptr);
    EXPECT_EQ(s.prompt.player_questions.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

// With an empty register the offered list is empty. Choosing position 0 finds nobody, and the read
// ends as declined.
TEST(MissingPlayer, ChoosingFromAnEmptyRegisterFindsNobody) {
    MissingSetup s({});
    s.prompt.player_answers.push_back(test::choose(0));
    EXPECT_EQ(s.read_v15().result, ReadResult::declined);
    ASSERT_EQ(s.prompt.player_questions.size(), 1u);
    EXPECT_TRUE(s.prompt.player_questions[0].lines.empty());
}

// An empty town is refused with an Error before anything is added or written.
TEST(MissingPlayer, AddingNeedsATown) {
    MissingSetup s(kWithoutLukasz);
    s.prompt.player_answers.push_back(test::add_with_town(""));
    EXPECT_THROW(s.read_v15(), Error);
    EXPECT_EQ(s.reg.players.size(), 4u);
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

// A partial register must not be saved, so adding throws RegisterPartialError. The new player is
// also taken out of memory again: only the four original surnames remain.
TEST(MissingPlayer, PlayerIsNotKeptWhenTheRegisterCannotBeWritten) {
    MissingSetup s(kWithoutLukasz);
    s.reg.partial = true;  // a register read only in part must not be written back
    s.prompt.player_answers.push_back(test::add_with_town("Radom"));
    EXPECT_THROW(s.read_v15(), RegisterPartialError);
    EXPECT_EQ(surnames(s.reg), (std::vector<std::string>{"Kowalski", "Lis", "Mazur", "Nowak"}));
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

// Jan Kowalski of Opole is put first, ahead of the fixture's Jan Kowalski of Warszawa. Zieliński
// is spelled exactly as in the file, so every participant matches.
TEST(RegisterMatch, DuplicateNamesResolveToTheFirstEntry) {
    std::vector<PlayerNames> players = {{"Jan", "Kowalski", "Opole"}};
    for (const PlayerNames& p : kWithoutLukasz)
        players.push_back(p);
    players.push_back({"Łukasz", "Zieliński", "Łódź"});
    MissingSetup s(players);  // Jan Kowalski of Opole comes before the one of Warszawa
    StateRead read = s.read_v15();
    ASSERT_EQ(read.result, ReadResult::read);
    // Participant 1 of the fixture is Jan Kowalski. He links to the first entry of that name.
    EXPECT_EQ(read.tournament->participants[1]->player->town, "Opole");
    EXPECT_EQ(read.tournament->participants[1]->player, s.reg.players[0].get());
    EXPECT_EQ(s.prompt.questions(), 0);
    EXPECT_EQ(s.reg.players[0]->town, "Opole");  // no question, no sorting
}

// A player added for one archive entry is found by the later entries that
// name him, without a second question.
TEST(MissingPlayer, PlayerAddedForOneArchiveEntryServesTheLaterOnes) {
    MissingSetup s(kWithoutLukasz);
    const std::string entry = test::storage_fixture("v15.stt");
    // An archive is a header line "name date", a copy of a state file, then a line of dashes, once
    // per tournament.
    StateStream in(
        "Jesien 2026-11-07\n" + entry + "----------\nZima 2026-12-01\n" + entry + "----------\n",
        "baza.stt");
    // There is only one scripted answer, so a second question about Łukasz could not be answered.
    s.prompt.player_answers.push_back(test::add_with_town(pl("Łódź")));
    auto archive = read_archive(in, s.context);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->size(), 2u);
    EXPECT_EQ(s.prompt.player_questions.size(), 1u);
    const player_* added = find_player(s.reg, pl("Łukasz"), pl("Zieliński"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(s.reg.players.size(), 5u);
    // Both archived tournaments point at the same added register object.
    for (const auto& tournament : *archive)
        EXPECT_EQ(tournament->participants[2]->player, added) << tournament->name;
}

// Every way of reading a tournament links a participant whose name several
// register players share to the first of them in register order.
TEST(RegisterMatch, DuplicateNamesLinkToTheFirstEntryOnEveryRead) {
    // Three names appear twice, each with a different town, so a link to any later duplicate shows
    // up as the wrong town.
    const std::vector<PlayerNames> players = {
        {"Ewa", "Lis", "Gdańsk"},        {"Jan", "Kowalski", "Opole"},
        {"Anna", "Nowak", "Kraków"},     {"Jan", "Kowalski", "Warszawa"},
        {"Łukasz", "Zieliński", "Łódź"}, {"Marek", "Mazur", "Radom"},
        {"Anna", "Nowak", "Sopot"},      {"Ewa", "Lis", "Hel"}};
    const std::string entry = test::storage_fixture("v15.stt");
    using Read = std::function<std::vector<const tournament_*>(MissingSetup&, StateStream&)>;
    struct Case {
        const char* what;
        std::string text;
        Read read;
    };
    // Owns every tournament the cases read, so the raw pointers they return stay valid after each
    // lambda returns. It sits outside the loop and keeps both cases' results alive.
    std::vector<std::unique_ptr<tournament_>> kept;
    const Case cases[] = {
        {"state file", entry,
         [&](MissingSetup& s, StateStream& in) {
             StateRead read = read_state_file(in, "Jesien", s.context);
             EXPECT_EQ(read.result, ReadResult::read);
             kept.push_back(std::move(read.tournament));
             return std::vector<const tournament_*>{kept.back().get()};
         }},
        {"archive of two entries",
         "Jesien 2026-11-07\n" + entry + "----------\nZima 2026-12-01\n" + entry + "----------\n",
         [&](MissingSetup& s, StateStream& in) {
             std::vector<const tournament_*> read;
             auto archive = read_archive(in, s.context);
             EXPECT_TRUE(archive);
             for (auto& tournament : *archive) {
                 kept.push_back(std::move(tournament));
                 read.push_back(kept.back().get());
             }
             return read;
         }},
    };
    // Each case builds a fresh setup, so the archive case cannot reuse a match made by the
    // state-file case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissingSetup s(players);
        StateStream in(c.text, "Jesien.stt");
        const std::vector<const tournament_*> tournaments = c.read(s, in);
        ASSERT_FALSE(tournaments.empty());
        for (const tournament_* t : tournaments) {
            ASSERT_EQ(t->participants.size(), 4u);
            for (const auto& p : t->participants) {
                // Each participant's player must be the one find_player returns for that name. The
                // town checks below show that this is the first entry in register order.
                EXPECT_EQ(p->player, find_player(s.reg, p->player->first_name, p->player->surname));
            }
            EXPECT_EQ(t->participants[0]->player->town, pl("Kraków"));  // Anna Nowak
            EXPECT_EQ(t->participants[1]->player->town, "Opole");       // Jan Kowalski
            // The withdrawn participant is Marek Mazur of Radom, the only Mazur in the register.
            EXPECT_EQ(t->withdrawn[0].participant->player->town, "Radom");
            EXPECT_EQ(t->participants[3]->player->town, pl("Gdańsk"));  // Ewa Lis
        }
        // All names are in the register, so no case asks anything.
        EXPECT_EQ(s.prompt.questions(), 0);
    }
}

// Three scripted answers are consumed by three calls, one each.
TEST(AskDate, ReturnsTheConfirmedDayAndRefusesNonsense) {
    test::ScriptedPrompt prompt;
    prompt.date_answers = {date_from_ymd(2024, 2, 29), std::nan(""), -1e9};
    // A valid leap day comes back unchanged.
    EXPECT_EQ(ask_date(prompt, 46000, "Jesien"), date_from_ymd(2024, 2, 29));
    // NaN is refused with an Error.
    EXPECT_THROW(ask_date(prompt, 46000, "Jesien"), Error);
    // A large negative day is refused with an Error.
    EXPECT_THROW(ask_date(prompt, 46000, "Jesien"), Error);
    ASSERT_EQ(prompt.date_questions.size(), 3u);
    // The initial value passed to ask_date is shown in the question, together with the tournament
    // name.
    EXPECT_EQ(prompt.date_questions[0].initial, 46000);
    EXPECT_EQ(prompt.date_questions[0].tournament_name, "Jesien");
}

}  // namespace
}  // namespace selvano
