// Looking register players up by name through the index: the same player a
// walk of the register from its head finds, for duplicate names too.
#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "register/name_index.h"
#include "register/register_files.h"
#include "storage_test_support.h"

namespace selvano {
namespace {

TEST(NameIndex, FindsTheFirstPlayerOfEachNameInRegisterOrder) {
    const Register reg = test::make_register({{"Jan", "Kowal", "Opole"},
                                              {"Jan", "Kowalski", "Kraków"},
                                              {"Jan", "Kowal", "Radom"},
                                              {"Ja", "nKowal", "Tarnów"},
                                              {"Łukasz", "Zieliński", "Łódź"},
                                              {"Anna", "Nowak", "Gdańsk"},
                                              {"Anna", "Nowak", "Sopot"}});
    struct Case {
        const char* first_name;  // UTF-8
        const char* surname;
        int expected;  // register position, -1 for none
    };
    const Case cases[] =
        {
            {"Jan", "Kowal", 0},     // not the later Jan Kowal of Radom
            {"Jan", "Kowalski", 1},  // a longer surname is another name
            {"Ja", "nKowal", 3},     // the same letters split otherwise
            {"Łukasz", "Zieliński", 4}, {"Anna", "Nowak", 5},
            {"jan", "Kowal", -1},  // letter case counts
            {"Jan", "Kowa", -1},        {"Lukasz", "Zielinski", -1},
            {"Kowal", "Jan", -1},       {"", "", -1},
        };
    const NameIndex index(reg);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first_name) + " " + c.surname);
        const std::string first_name = pl(c.first_name), surname = pl(c.surname);
        player_* expected = c.expected < 0 ? nullptr : reg.players[c.expected].get();
        EXPECT_EQ(index.find(first_name, surname), expected);
        EXPECT_EQ(find_player(reg, first_name, surname), expected);
    }
}

TEST(NameIndex, EmptyRegisterFindsNobody) {
    const Register reg;
    EXPECT_EQ(NameIndex(reg).find("Jan", "Kowal"), nullptr);
}

}  // namespace
}  // namespace selvano
