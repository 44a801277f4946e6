/*
 * Checks the CSV text of the reports. A field is quoted only when it holds a comma, a quote or a
 * line end, and its inner quotes are doubled. A record joins its fields with commas and ends with
 * CR LF, and the cp1250 form turns its texts into UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp1250.h"
#include "reports/csv_format.h"

namespace selvano {
namespace {

TEST(CsvFormat, FieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        std::string text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"Kraków", "Kraków"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"semi;colon", "semi;colon"},
        {" padded ", " padded "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv_field(c.text), c.written) << c.text;
}

TEST(CsvFormat, RecordsEndWithCrLfAndConvertTheProgramsTexts) {
    EXPECT_EQ(csv_record({"1", "Jan, syn", "12.5"}), "1,\"Jan, syn\",12.5\r\n");
    // An empty record is only its line end.
    EXPECT_EQ(csv_record({}), "\r\n");
    EXPECT_EQ(csv_record_from_cp1250({pl("Śliwińska"), pl("Łódź")}), "Śliwińska,Łódź\r\n");
}

}  // namespace
}  // namespace selvano
