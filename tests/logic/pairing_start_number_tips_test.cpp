#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp1250.h"
#include "pairing/start_number_tips.h"
#include "round_test_support.h"

namespace selvano {
namespace {

using test::TournamentFixture;

std::vector<std::string> utf8(const std::vector<std::string>& tips) {
    std::vector<std::string> out;
    for (const std::string& tip : tips)
        out.push_back(cp1250_to_utf8(tip));
    return out;
}

// Two namesakes in the field: the tip of each line names the start number and
// the town, so the director can tell which one a line shows.
class StartNumberTips : public testing::Test {
  protected:
    StartNumberTips() {
        f.add("Jan", "Kowalski", 100, "Kraków");
        f.add("Ewa", "Żak", 100, "Łódź");
        f.add("Jan", "Kowalski", 100, "Opole");
    }
    TournamentFixture f;
};

TEST_F(StartNumberTips, FieldLinesInFieldOrder) {
    f.withdraw(2);  // the list shows the active field only
    EXPECT_EQ(utf8(field_tips(f.tournament())),
              (std::vector<std::string>{"Nr startowy 1: Jan Kowalski (Kraków)",
                                        "Nr startowy 3: Jan Kowalski (Opole)"}));
}

TEST_F(StartNumberTips, SlotLinesFollowThePairArray) {
    EXPECT_EQ(utf8(slot_tips(f.tournament(), {3, 2, 1})),
              (std::vector<std::string>{"Nr startowy 3: Jan Kowalski (Opole)",
                                        "Nr startowy 2: Ewa Żak (Łódź)",
                                        "Nr startowy 1: Jan Kowalski (Kraków)"}));
}

TEST_F(StartNumberTips, TableLinesNameBothSeatsAndTheByeLast) {
    EXPECT_EQ(utf8(table_tips(f.tournament(), {3, 1, 2})),
              (std::vector<std::string>{
                  "Nr startowy 3: Jan Kowalski (Opole)\nNr startowy 1: Jan Kowalski (Kraków)",
                  "Nr startowy 2: Ewa Żak (Łódź)"}));
    EXPECT_EQ(table_tips(f.tournament(), {1, 2}).size(), 1u);
    // A stored round may name a participant who has left since: still named.
    f.withdraw(2);
    EXPECT_EQ(utf8(table_tips(f.tournament(), {2, 3}))[0],
              "Nr startowy 2: Ewa Żak (Łódź)\nNr startowy 3: Jan Kowalski (Opole)");
    // A number nobody holds (records out of step) shows the number alone.
    EXPECT_EQ(utf8(slot_tips(f.tournament(), {9})), std::vector<std::string>{"Nr startowy 9"});
}

}  // namespace
}  // namespace selvano
