// Participants whose register entry is missing, duplicate register names and
// the date question, answered through a scripted prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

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

struct MissingSetup {
    explicit MissingSetup(const std::vector<PlayerNames>& players)
        : reg(test::make_register(players)) {}
    Register reg;
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    FixedClock clock{date_from_ymd(2026, 12, 15)};
    ReadContext context{reg, dir.path(), prompt, clock};

    StateRead read_v15() {
        StateStream in(test::storage_fixture("v15.stt"), "Jesien/Jesien.stt");
        return read_state_file(in, "Jesien", context);
    }
};

std::vector<std::string> surnames(const Register& reg) {
    std::vector<std::string> out;
    for (const auto& p : reg.players)
        out.push_back(cp1250_to_utf8(p->surname));
    return out;
}

TEST(MissingPlayer, ChoosingAnEntryLinksTheParticipantToIt) {
    std::vector<PlayerNames> players = kWithoutLukasz;
    players.push_back({"Łukasz", "Zielinski", "Łódź"});  // one letter off the file's name
    MissingSetup s(players);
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
    EXPECT_EQ(surnames(s.reg),
              (std::vector<std::string>{"Kowalski", "Lis", "Mazur", "Nowak", "Zielinski"}));
    EXPECT_EQ(read.tournament->participants[2]->player, s.reg.players[4].get());
    // Only memory changes: the register files are not written.
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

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
    EXPECT_EQ(added->town, "Nowe_Miasto");
    EXPECT_EQ(added->rank, 100.0f);
    EXPECT_EQ(added->games, 0);
    EXPECT_EQ(added->stored_games, 0);
    EXPECT_FALSE(added->name_changed);

    const std::string header = pl("Łukasz Zieliński Nowe_Miasto 100.00 0\n");
    EXPECT_NE(s.dir.read("Zawodnicy.stt").find(header), std::string::npos);
    EXPECT_NE(s.dir.read("Daty.stt").find(header), std::string::npos);
}

TEST(MissingPlayer, DecliningStopsTheReadAtOnce) {
    // Łukasz and Ewa are both missing; after the first "no" nobody else is asked.
    MissingSetup s({{"Marek", "Mazur", "Radom"},
                    {"Jan", "Kowalski", "Warszawa"},
                    {"Anna", "Nowak", "Kraków"}});
    s.prompt.player_answers.push_back(test::skip_tournament());
    StateRead read = s.read_v15();
    EXPECT_EQ(read.result, ReadResult::declined);
    EXPECT_EQ(read.tournament, nullptr);
    EXPECT_EQ(s.prompt.player_questions.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

TEST(MissingPlayer, ChoosingFromAnEmptyRegisterFindsNobody) {
    MissingSetup s({});
    s.prompt.player_answers.push_back(test::choose(0));
    EXPECT_EQ(s.read_v15().result, ReadResult::declined);
    ASSERT_EQ(s.prompt.player_questions.size(), 1u);
    EXPECT_TRUE(s.prompt.player_questions[0].lines.empty());
}

TEST(MissingPlayer, AddingNeedsATown) {
    MissingSetup s(kWithoutLukasz);
    s.prompt.player_answers.push_back(test::add_with_town(""));
    EXPECT_THROW(s.read_v15(), Error);
    EXPECT_EQ(s.reg.players.size(), 4u);
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

TEST(MissingPlayer, PlayerIsNotKeptWhenTheRegisterCannotBeWritten) {
    MissingSetup s(kWithoutLukasz);
    s.reg.partial = true;  // a register read only in part must not be written back
    s.prompt.player_answers.push_back(test::add_with_town("Radom"));
    EXPECT_THROW(s.read_v15(), RegisterPartialError);
    EXPECT_EQ(surnames(s.reg), (std::vector<std::string>{"Kowalski", "Lis", "Mazur", "Nowak"}));
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

TEST(RegisterMatch, DuplicateNamesResolveToTheFirstEntry) {
    std::vector<PlayerNames> players = {{"Jan", "Kowalski", "Opole"}};
    for (const PlayerNames& p : kWithoutLukasz)
        players.push_back(p);
    players.push_back({"Łukasz", "Zieliński", "Łódź"});
    MissingSetup s(players);  // Jan Kowalski of Opole comes before the one of Warszawa
    StateRead read = s.read_v15();
    ASSERT_EQ(read.result, ReadResult::read);
    EXPECT_EQ(read.tournament->participants[1]->player->town, "Opole");
    EXPECT_EQ(read.tournament->participants[1]->player, s.reg.players[0].get());
    EXPECT_EQ(s.prompt.questions(), 0);
    EXPECT_EQ(s.reg.players[0]->town, "Opole");  // no question, no sorting
}

TEST(AskDate, ReturnsTheConfirmedDayAndRefusesNonsense) {
    test::ScriptedPrompt prompt;
    prompt.date_answers = {date_from_ymd(2024, 2, 29), std::nan(""), -1e9};
    EXPECT_EQ(ask_date(prompt, 46000, "Jesien"), date_from_ymd(2024, 2, 29));
    EXPECT_THROW(ask_date(prompt, 46000, "Jesien"), Error);
    EXPECT_THROW(ask_date(prompt, 46000, "Jesien"), Error);
    ASSERT_EQ(prompt.date_questions.size(), 3u);
    EXPECT_EQ(prompt.date_questions[0].initial, 46000);
    EXPECT_EQ(prompt.date_questions[0].tournament_name, "Jesien");
}

}  // namespace
}  // namespace selvano
