/*
 * Tests the tournament field: adding register players by their register line, removing
 * participants by their field position, the rule that allows a start, the text lines of the setup
 * lists, and finding the next register line not yet in the field. Each test starts from three
 * registered players and an empty current tournament built by the fixture. Operations refuse by
 * throwing SetupRefusal, and refusal_of turns that code page 1250 text into UTF-8 for comparison.
 * add_to_field returns a reference to the participant it appended, and later steps of a test
 * change that participant directly.
 */
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "setup/field.h"
#include "setup/setup_lines.h"
#include "setup/setup_refusal.h"

namespace selvano {
namespace {

// Appends a player with the given rating and games count to the end of the register, so the Nth
// call fills register line N-1.
void add_player(AppState& state, const char* first, const char* surname, const char* town,
                float rating, int games) {
    auto player = std::make_unique<player_>();
    player->first_name = pl(first);
    player->surname = pl(surname);
    player->town = pl(town);
    player->rank = rating;
    player->games = games;
    state.register_list.players.push_back(std::move(player));
}

class FieldTest : public testing::Test {
  protected:
    // The players have 25, 9 and 40 games. The tests below expect the 9-game player to get the
    // waiting-room rank of 100 when joining.
    FieldTest() {
        state.current_tournament = std::make_unique<tournament_>();
        add_player(state, "Anna", "Kowalska", "Kraków", 150.5f, 25);
        add_player(state, "Jan", "Nowak", "Łódź", 180.0f, 9);
        add_player(state, "Piotr", "Zieliński", "Gdańsk", 99.0f, 40);
    }

    // Returns the refusal text in UTF-8, or an empty string when the operation throws nothing. Any
    // other exception type propagates and fails the test.
    std::string refusal_of(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const SetupRefusal& refusal) {
            return cp1250_to_utf8(refusal.what());
        }
        return "";
    }

    tournament_& field() { return *state.current_tournament; }

    AppState state;
};

TEST_F(FieldTest, AddAppendsWithTournamentRankAndNoOverride) {
    add_to_field(state, 1);
    participant_& added = add_to_field(state, 0);
    ASSERT_EQ(field().count(), 2);
    EXPECT_EQ(&added, field().participants[1].get());
    EXPECT_EQ(field().participants[0]->player, state.register_list.players[1].get());
    EXPECT_EQ(field().participants[0]->tour_rank, 100);  // 9 games: waiting room
    EXPECT_EQ(added.tour_rank, 151);
    EXPECT_EQ(added.rank_override, -1.0f);
}

// An index outside the register (-1, or 3 with three players) and a player already in the field
// are refused without changing the field. With an empty register every index gets the
// empty-register refusal, so that check comes before the selection check.
TEST_F(FieldTest, AddRefusals) {
    add_to_field(state, 2);
    EXPECT_EQ(refusal_of([&] { add_to_field(state, -1); }), "Nie wybrano zawodnika do dodania.");
    EXPECT_EQ(refusal_of([&] { add_to_field(state, 3); }), "Nie wybrano zawodnika do dodania.");
    EXPECT_EQ(refusal_of([&] { add_to_field(state, 2); }),
              "Ten zawodnik już bierze udział w turnieju");
    EXPECT_EQ(field().count(), 1);

    AppState empty;
    empty.current_tournament = std::make_unique<tournament_>();
    EXPECT_EQ(refusal_of([&] { add_to_field(empty, 0); }),
              "Proszę najpierw dodać zawodników do bazy");
    EXPECT_EQ(refusal_of([&] { add_to_field(empty, -1); }),
              "Proszę najpierw dodać zawodników do bazy");
}

// Removal is by field position. After index 1 of three is removed, the former index 2 moves down
// to 1, so removing 1 again takes the last participant.
TEST_F(FieldTest, RemoveTakesTheParticipantAtTheLine) {
    for (int line : {0, 1, 2})
        add_to_field(state, line);
    remove_from_field(state, 1);
    ASSERT_EQ(field().count(), 2);
    EXPECT_EQ(field().participants[0]->player->first_name, "Anna");
    EXPECT_EQ(field().participants[1]->player->first_name, "Piotr");
    remove_from_field(state, 1);  // the last one
    remove_from_field(state, 0);
    EXPECT_EQ(field().count(), 0);
    // The player can join again after being removed.
    add_to_field(state, 0);
    EXPECT_EQ(field().count(), 1);
}

// Both -1 and an index past the end of the one-participant field give the same refusal, and the
// field stays as it was.
TEST_F(FieldTest, RemoveWithoutASelectedLineIsRefused) {
    add_to_field(state, 0);
    for (int line : {-1, 1}) {
        EXPECT_EQ(refusal_of([&] { remove_from_field(state, line); }),
                  "Nie wybrano zawodnika do usunięcia.");
    }
    EXPECT_EQ(field().count(), 1);
}

// A start needs at least two participants and a name with some character that is neither
// whitespace nor a control byte. Blanks around a visible name are accepted.
TEST_F(FieldTest, StartRuleNeedsTwoParticipantsAndAVisibleName) {
    struct Case {
        int participants;
        std::string name;
        bool allowed;
    };
    const Case cases[] = {
        {2, "", false},          {2, "   ", false},  {2, " \t\r\n", false},
        {2, "\x01\x7f ", false}, {2, "L", true},     {2, "  Liga  ", true},
        {1, "Liga", false},      {0, "Liga", false}, {3, "Mistrzostwa Klubu", true},
        {2, pl("Ł"), true},
    };
    for (const Case& c : cases) {
        // A bare tournament of default participants is enough, because start_allowed only needs
        // the count and the name.
        tournament_ tournament;
        for (int i = 0; i < c.participants; ++i) {
            tournament.participants.push_back(std::make_unique<participant_>());
        }
        EXPECT_EQ(start_allowed(tournament, c.name), c.allowed)
            << c.participants << " '" << c.name << "'";
    }
}

// Register lines put the surname first and show the rating with two decimals. The 9-game player
// shows 100.00, not their 180 rating. Tournament lines put the first name first and show the
// rounded tournament rank.
TEST_F(FieldTest, LinesOfTheSetupLists) {
    // Columns: name padded to 22, town to 12, rating right-aligned in 6 / rank in 3.
    EXPECT_EQ(cp1250_to_utf8(all_player_line(*state.register_list.players[0], state.settings)),
              "Kowalska Anna          Kraków       150.50");
    EXPECT_EQ(cp1250_to_utf8(all_player_line(*state.register_list.players[1], state.settings)),
              "Nowak Jan              Łódź         100.00");
    EXPECT_EQ(cp1250_to_utf8(all_player_line(*state.register_list.players[2], state.settings)),
              "Zieliński Piotr        Gdańsk        99.00");

    participant_& anna = add_to_field(state, 0);
    EXPECT_EQ(cp1250_to_utf8(tour_player_line(anna)), "Anna Kowalska          Kraków       151");

    anna.number = 1;
    participant_& piotr = add_to_field(state, 2);
    piotr.number = 12;
    // Each classification line starts with the participant's number right-aligned in two places
    // and a dot, and the lines follow field order.
    const auto lines = start_classification_lines(field());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(cp1250_to_utf8(lines[0]), " 1.Anna Kowalska          Kraków       151");
    EXPECT_EQ(cp1250_to_utf8(lines[1]), "12.Piotr Zieliński        Gdańsk       100");
}

// Texts wider than their column are kept whole and separated by a single space. The 1234.5 rating
// rounds to 1235.
TEST_F(FieldTest, LongNamesAreNeverCut) {
    add_player(state, "Aleksandra_Maria", "Brzęczyszczykiewicz", "Konstantynopol", 1234.5f, 30);
    participant_& long_name = add_to_field(state, 3);
    EXPECT_EQ(cp1250_to_utf8(tour_player_line(long_name)),
              "Aleksandra_Maria Brzęczyszczykiewicz Konstantynopol 1235");
}

// Enter in the register list moves on to the next player not yet in the field.
// It stops at the last line instead of going round to the first player.
TEST_F(FieldTest, NextLineOutsideTheFieldStopsAtTheLastLine) {
    add_player(state, "Ewa", "Mak", "Opole", 120.0f, 10);  // line 3
    add_to_field(state, 1);
    add_to_field(state, 2);
    const struct {
        int after;
        int next;
    } cases[] = {{0, 3}, {1, 3}, {3, -1}, {-1, 0}, {2, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(next_line_outside_field(state, c.after), c.next) << "after " << c.after;
    add_to_field(state, 0);
    EXPECT_EQ(next_line_outside_field(state, 2), 3);
    EXPECT_EQ(next_line_outside_field(state, 3), -1);  // only the line itself is left
    add_to_field(state, 3);
    EXPECT_EQ(next_line_outside_field(state, 3), -1);
    // An empty register gives -1 even when the search starts before the first line.
    state.register_list.players.clear();
    EXPECT_EQ(next_line_outside_field(state, -1), -1);
}

}  // namespace
}  // namespace selvano
