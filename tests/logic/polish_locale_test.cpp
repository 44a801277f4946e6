// Numbers written and read back on a Polish desktop: the screens' toolkit sets
// the process locale from the environment, and a Polish one makes the C
// library write a decimal comma. The program's texts keep their full stop and
// every edit that shows a number reads it back unchanged.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/text_format.h"
#include "core/token_reader.h"
#include "core/typed_number.h"
#include "pairing/half_systems.h"
#include "register/player_database.h"
#include "round/equalisations.h"
#include "round/standings.h"
#include "round_test_support.h"
#include "setup/rank_change.h"
#include "setup/setup_lines.h"

namespace selvano {
namespace {

// Switches the whole process to a Polish locale for one test. The test
// command makes the locale (scripts/test, the polish_locale test); elsewhere
// the cases are skipped unless SELVANO_REQUIRE_POLISH_LOCALE asks for them.
class PolishLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "pl_PL"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                switched_ = true;
                break;
            }
        }
        if (!switched_) {
            if (std::getenv("SELVANO_REQUIRE_POLISH_LOCALE") != nullptr)
                FAIL() << "no Polish locale (pl_PL.UTF-8) could be set";
            GTEST_SKIP() << "no Polish locale (pl_PL.UTF-8) on this machine";
        }
        // The locale must really write a comma, or nothing here is tested.
        char written[8];
        std::snprintf(written, sizeof written, "%.1f", 1.5);
        ASSERT_STREQ(written, "1,5");
    }

    void TearDown() override {
        if (switched_)
            std::setlocale(LC_ALL, previous_.c_str());
    }

  private:
    std::string previous_;
    bool switched_ = false;
};

struct WrittenText {
    const char* what;
    std::function<std::string()> text;
    std::string expected;
};

TEST_F(PolishLocale, TextsWriteTheirNumbersWithAFullStop) {
    test::TournamentFixture f;
    participant_& adam = f.add("Adam", "Nowak", 152, "Kraków", 152.4f);
    adam.big_points = 5;
    adam.small_points = 350;
    adam.eq_big = 3;
    adam.eq_small = 30;
    adam.rank_override = 120.5f;
    player_& player = *adam.player;
    player.games = 12;
    const Settings settings;

    const std::vector<WrittenText> cases = {
        {"standings line", [&] { return standings_line(1, adam); },
         " 1.Adam Nowak                  350  2.5"},
        {"equalisation line", [&] { return equalisation_line(adam); },
         "Adam Nowak                 1.5 30"},
        {"register line", [&] { return register_line(player, settings); },
         "Nowak Adam                Kraków          152.40"},
        {"field line", [&] { return all_player_line(player, settings); },
         "Nowak Adam             Kraków       152.40"},
        {"rank change edit", [&] { return rank_change_text(adam, settings); }, "120.50"},
        {"group range edit", [] { return group_range_text(3); }, "1.5"},
        {"text past the first buffer", [] { return strprintf("%300.2f", 1.25).substr(290); },
         "      1.25"},
        {"appended text",
         [] {
             std::string out = "x";
             appendf(out, " %6.2f|%4.1f|%f", 152.4, -0.5, 0.125);
             return out;
         },
         "x 152.40|-0.5|0.125000"},
    };
    for (const WrittenText& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cp1250_to_utf8(c.text()), c.expected);
    }
}

TEST_F(PolishLocale, EditsReadBackWhatTheyShow) {
    // The half systems' group range, 0.5 … 50 points in half points.
    for (int half_points = 1; half_points <= 100; ++half_points) {
        const std::string shown = group_range_text(half_points);
        EXPECT_EQ(group_range_from_text(shown), half_points) << shown;
    }

    // A rank change offered and confirmed unchanged keeps its override.
    test::TournamentFixture f;
    participant_& p = f.add("Adam", "Nowak");
    for (const float rank : {100.0f, 120.5f, 152.4f, 1234.56f, 9999.99f}) {
        p.rank_override = rank;
        const std::string shown = rank_change_text(p, Settings{});
        confirm_rank_change(p, shown);
        EXPECT_EQ(p.rank_override, rank) << shown;
    }

    // Ratings and dated numbers read from the files.
    EXPECT_EQ(parse_float_token("152.40"), 152.4f);
    EXPECT_EQ(parse_float_token("152,40"), std::nullopt);
    EXPECT_EQ(typed_real("1.25"), 1.25);
    EXPECT_EQ(typed_real("1,25"), 1.25);
}

}  // namespace
}  // namespace selvano
