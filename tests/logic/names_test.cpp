/*
 * Checks the Polish name order. The expected sign of compare_names is tested both ways round.
 * Single characters are mapped to order values, with each Polish letter set just above its base
 * letter. The register sort goes by surname then first name, and keeps equal names in their input
 * order.
 */
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "core/names.h"

namespace selvano {
namespace {

// One comparison case: the UTF-8 literals reach compare_names only through pl, and expected is the
// sign for a against b.
struct OrderCase {
    const char* a;  // UTF-8
    const char* b;
    int expected;
};

class CompareNames : public testing::TestWithParam<OrderCase> {};

// Swapping the arguments must negate the result, which checks antisymmetry for every case at no
// extra cost.
TEST_P(CompareNames, PolishOrder) {
    const OrderCase c = GetParam();
    EXPECT_EQ(compare_names(pl(c.a), pl(c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_names(pl(c.b), pl(c.a)), -c.expected) << c.b << " vs " << c.a;
}

// Case and the separators '-' and '_' are not told apart here. A shorter name that is a prefix
// sorts first, as in Nowak before Nowakowski. The empty name sorts before any other.
INSTANTIATE_TEST_SUITE_P(
    Examples, CompareNames,
    testing::Values(OrderCase{"Łukasz", "Lucjan", 1}, OrderCase{"Łukasz", "Maciej", -1},
                    OrderCase{"Źdźbło", "Zenon", 1}, OrderCase{"Źdźbło", "Żak", -1},
                    OrderCase{"nowak", "Nowak", 0}, OrderCase{"Nowak", "Nowakowski", -1},
                    OrderCase{"Kowal-Nowak", "Kowal_Nowak", 0},
                    OrderCase{"Kowalski", "Kowal-Nowak", -1},
                    OrderCase{"Kowalski", "Kowal_Nowak", -1}, OrderCase{"Ąbc", "Abd", 1},
                    OrderCase{"Ąbc", "Bab", -1}, OrderCase{"Ćma", "Cma", 1},
                    OrderCase{"Zz", "Źa", -1}, OrderCase{"Ża", "Źz", 1},
                    OrderCase{"Zzz", "Z9", -1},  // digits sort after every letter
                    OrderCase{"A B", "AB", -1},  // the space sorts before letters
                    OrderCase{"", "A", -1}, OrderCase{"", "", 0}));

// Letters map to their lowercase ASCII code, so 'A' and 'a' both give 97. A Polish letter sits
// between neighbours: ł at 108.5 lies between l (108) and m (109). That is why Łukasz sorts after
// Lucjan but before Maciej.
TEST(OrderValue, Table) {
    EXPECT_EQ(order_value(' '), 32.0f);
    EXPECT_EQ(order_value('a'), 97.0f);
    EXPECT_EQ(order_value('A'), 97.0f);
    EXPECT_EQ(order_value('Z'), 122.0f);
    EXPECT_EQ(order_value(0xB3), 108.5f);  // ł
    EXPECT_EQ(order_value(0xA3), 108.5f);  // Ł
    EXPECT_EQ(order_value(0x9F), 122.3f);  // ź
    EXPECT_EQ(order_value(0xAF), 122.7f);  // Ż
    EXPECT_EQ(order_value('0'), 123.0f);
    EXPECT_EQ(order_value('_'), 123.0f);
    EXPECT_EQ(order_value(0xE9), 123.0f);  // é is not a Polish letter
}

// The town field carries a one-character tag so the sorted order can be read back as a string.
std::unique_ptr<player_> make_player(const char* first, const char* surname, const char* town) {
    auto player = std::make_unique<player_>();
    player->first_name = pl(first);
    player->surname = pl(surname);
    player->town = town;
    return player;
}

TEST(SortRegister, BySurnameThenFirstNameKeepingEqualsInOrder) {
    PlayerList players;
    players.push_back(make_player("Jan", "Żak", "1"));
    players.push_back(make_player("Łukasz", "Nowak", "2"));
    players.push_back(make_player("Anna", "nowak", "3"));
    players.push_back(make_player("Lucjan", "Nowak", "4"));
    players.push_back(make_player("Anna", "Nowak", "5"));  // equal to 3 ("nowak" == "Nowak")
    players.push_back(make_player("Ewa", "Źdźbło", "6"));
    players.push_back(make_player("Piotr", "Zenon", "7"));
    players.push_back(make_player("Adam", "Nowakowski", "8"));

    sort_register(players);

    std::string towns;
    for (const auto& p : players) towns += p->town;
    // Trace: the four Nowak surnames come first by first name, giving Anna (3), Anna (5), Lucjan
    // (4) and Łukasz (2). Then come Nowakowski (8), Zenon (7), Źdźbło (6) and Żak (1). Players 3
    // and 5 compare equal, so they keep their insertion order.
    EXPECT_EQ(towns, "35428761");
}

TEST(SortRegister, EmptyAndSingle) {
    PlayerList players;
    sort_register(players);
    EXPECT_TRUE(players.empty());
    players.push_back(make_player("Jan", "Kowalski", "x"));
    sort_register(players);
    ASSERT_EQ(players.size(), 1u);
}

}  // namespace
}  // namespace selvano
