// Numbers of a tournament file: the quick readings take exactly what the
// whole-token checks take, and a refused token names the field and its line.
#include <gtest/gtest.h>

#include <functional>

#include "core/cp1250.h"
#include "core/errors.h"
#include "storage/state_stream.h"

namespace selvano {
namespace {

// The field's message for `token` read on line 2, or "" when it was taken.
template <typename Read>
std::string refusal(const std::string& token, Read read) {
    StateStream in("VERSION\n" + token + " 7\n", "Jesien.stt");
    in.word("wersja");
    try {
        read(in);
    } catch (const FileFormatError& error) {
        // The message is in code page 1250; converting it lets tests match Polish UTF-8 literals.
        return cp1250_to_utf8(error.what());
    }
    // A token taken only in part would leave its rest for this read, which would then not give 7.
    EXPECT_EQ(in.integer("następne pole"), 7) << "the token was not consumed whole";
    return "";
}

TEST(StateStream, IntegersAreTakenExactlyAsWholeTokens) {
    const char* tokens[] = {"0",           "-0",         "7",           "+7",          "007",
                            "-15",         "123456789",  "-123456789",  "1234567890",  "2147483647",
                            "-2147483648", "2147483648", "-2147483649", "99999999999", "12a",
                            "-",           "+",          "1.5",         "0x10",        "--1"};
    // The tokens cover signs, leading zeros, both int limits and one past each, and partial or
    // foreign forms, so the two readings are compared at every edge.
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        const auto expected = parse_int_token(token);
        int value = 0;
        const std::string message =
            refusal(token, [&](StateStream& in) { value = in.integer("wynik w rundzie"); });
        if (expected) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(value, *expected);
        } else {
            EXPECT_NE(message.find("Jesien.stt, wiersz 2: wynik w rundzie nie jest liczbą"),
                      std::string::npos)
                << message;
        }
    }
}

TEST(StateStream, RealsAreTakenExactlyAsWholeTokens) {
    const char* tokens[] = {"-1.000000", "155.500000", "0",     "+1.5", "1e3",    ".5",   "5.",
                            "-.25",      "1e39",       "-1e39", "inf",  "nan",    "1,5",  "1.5x",
                            "abc",       "1e",         "0x1p3", "-",    "3.4e38", "1e-50"};
    // The tokens include values past the float range ("1e39") and below it ("1e-50"), a decimal
    // comma, hex, inf and nan; the stream must match parse_float_token on each.
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        const auto expected = parse_float_token(token);
        float value = 0;
        const std::string message =
            refusal(token, [&](StateStream& in) { value = in.real("ranking nadany ręcznie"); });
        if (expected) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(value, *expected);
        } else {
            EXPECT_NE(message.find("Jesien.stt, wiersz 2: ranking nadany ręcznie nie jest liczbą"),
                      std::string::npos)
                << message;
        }
    }
}

TEST(StateStream, AFileEndingBeforeAFieldNamesIt) {
    struct Case {
        const char* field;
        std::function<void(StateStream&, const char*)> read;
    };
    const Case cases[] = {
        {"imię zawodnika", [](StateStream& in, const char* field) { in.word(field); }},
        {"liczba partii", [](StateStream& in, const char* field) { in.integer(field); }},
        {"ranking nadany ręcznie", [](StateStream& in, const char* field) { in.real(field); }},
    };
    // Each of the three readers is run against a file that ends before its field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The stream ends right after its first word, so the read under test finds nothing more.
        StateStream in("VERSION\n", "Jesien.stt");
        in.word("wersja");
        try {
            c.read(in, c.field);
            // Reaching this line means the read returned, where it should have thrown.
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& error) {
            const std::string message = cp1250_to_utf8(error.what());
            EXPECT_NE(message.find(std::string("plik kończy się w środku turnieju, brak pola: ") +
                                   c.field),
                      std::string::npos)
                << message;
        }
    }
}

}  // namespace
}  // namespace selvano
