// The web pages of the small tournament in real tools: Debian's tidy checks
// that every page is well-formed HTML5 without a warning, and headless
// Chromium renders the index, a round's standings and the cross-table, whose
// rows are read back from the DOM it builds. Screenshots at phone width
// (390 px) and desktop width go to SELVANO_WEB_SHOTS when it is set.
//
// Without tidy or chromium the tests are skipped, unless
// SELVANO_REQUIRE_WEB_TOOLS=1 (scripts/test, which installs them) makes that
// a failure.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "reports/web_pages.h"
#include "web_test_support.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::WebTournament;

// Holds a shell command's result; status stays -1 when popen fails or the command did not end with
// a normal exit, so every check against 0 then fails.
struct CommandRun {
    int status = -1;
    std::string output;
};

// The command's standard output and its exit status.
CommandRun run(const std::string& command) {
    CommandRun result;
    // popen runs the line through the shell, which is what lets the redirections and the leading
    // environment assignment in chromium() work; only standard output comes back through the pipe.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    // Reads until fread returns 0 and appends exactly the bytes got, so output longer than the
    // 4096-byte buffer is joined whole.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code; WEXITSTATUS is read only after WIFEXITED
    // says the process exited, and a process ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes make the shell take a path holding spaces as one argument.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// command -v exits with 0 only when the shell can find the tool; its output goes to /dev/null, so
// only the status matters.
bool have(const char* tool) {
    return run(std::string("command -v ") + tool + " >/dev/null 2>&1").status == 0;
}

// FAIL() and GTEST_SKIP() both return from the test body, so a test goes past this only when the
// tool is found; any value of the variable other than exactly 1 still skips. The do-while lets the
// macro stand as one statement.
#define REQUIRE_TOOL(tool)                                                    \
    do {                                                                      \
        if (!have(tool)) {                                                    \
            const char* required = std::getenv("SELVANO_REQUIRE_WEB_TOOLS");  \
            if (required != nullptr && std::string(required) == "1")          \
                FAIL() << tool << " is missing (scripts/deps installs it)";   \
            GTEST_SKIP() << tool << " is missing (scripts/deps installs it)"; \
        }                                                                     \
    } while (false)

// Headless Chromium with a profile of its own in `profile`.
std::string chromium(const fs::path& profile, const std::string& arguments) {
    // The bus address set to /dev/null keeps Chromium off any session bus, timeout ends a hanging
    // run after 120 seconds with a nonzero status, and stderr is dropped so the output holds only
    // what Chromium prints.
    return "DBUS_SESSION_BUS_ADDRESS=/dev/null timeout 120 chromium --headless --no-sandbox "
           "--disable-gpu --no-first-run --disable-extensions --disable-dev-shm-usage "
           "--user-data-dir=" +
           quoted(profile) + " " + arguments + " 2>/dev/null";
}

// A file URL needs the absolute path, and t.www may be relative; the path is not percent-encoded.
std::string url(const fs::path& page) {
    return "file://" + fs::absolute(page).string();
}

// The body rows of the rendered tables, each as its cells' texts.
std::vector<std::vector<std::string>> body_rows(const std::string& dom) {
    std::vector<std::vector<std::string>> rows;
    // Only the first tbody is read, up to the first closing tag after it; with no closing tag,
    // find gives npos and substr takes the rest of the text.
    const size_t body = dom.find("<tbody>");
    if (body == std::string::npos)
        return rows;
    const std::string tbody = dom.substr(body, dom.find("</tbody>", body) - body);
    // The lazy .*? ends each match at the nearest closing tag; in std::regex the dot does not
    // match a newline, so a row or cell spread over lines is not found.
    static const std::regex row_pattern("<tr>(.*?)</tr>");
    static const std::regex cell_pattern("<td[^>]*>(.*?)</td>");
    for (auto r = std::sregex_iterator(tbody.begin(), tbody.end(), row_pattern);
         r != std::sregex_iterator(); ++r) {
        // Cells keep their inner markup as Chromium serialises it, which is why an index cell is
        // compared with a whole link.
        const std::string row = (*r)[1];
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(row.begin(), row.end(), cell_pattern);
             c != std::sregex_iterator(); ++c)
            cells.push_back((*c)[1]);
        rows.push_back(cells);
    }
    return rows;
}

class BrowserPages : public ::testing::Test {
  protected:
    // Each test gets a tournament freshly played through three rounds, so t.www holds its pages.
    void SetUp() override { t.play_three_rounds(); }
    WebTournament t;
};

TEST_F(BrowserPages, TidyFindsEveryPageWellFormed) {
    REQUIRE_TOOL("tidy");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(t.www)) {
        if (entry.path().extension() != ".html")
            continue;
        ++pages;
        const CommandRun checked = run("tidy -q -e -utf8 " + quoted(entry.path()) + " 2>&1");
        EXPECT_EQ(checked.status, 0) << entry.path() << "\n" << checked.output;
    }
    // Eleven is one index, one cross-table and three pages for each of three rounds; any further
    // .html file only raises the count.
    EXPECT_GE(pages, 11);  // index, the cross-table, three pages of each of three rounds
}

TEST_F(BrowserPages, ChromiumRendersTheRows) {
    REQUIRE_TOOL("chromium");
    test::TempDir profile;
    // The EXPECT lets the test go on after a failed run; its output then yields no rows and the
    // size ASSERT below stops the test.
    const auto dom = [&](const std::string& file) {
        const CommandRun rendered =
            run(chromium(profile.path(), "--dump-dom " + url(t.www / file)));
        EXPECT_EQ(rendered.status, 0) << file;
        return rendered.output;
    };

    const auto index = body_rows(dom(kIndexPage));
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[2][0], "3");
    EXPECT_EQ(index[2][3], "<a href=\"runda-3-klasyfikacja.html\">Klasyfikacja</a>");

    const auto standings = body_rows(dom(standings_page_name(3)));
    ASSERT_EQ(standings.size(), 5u);
    EXPECT_EQ(standings[0][2], "Jan Wiśniewski");
    EXPECT_EQ(standings[0][7], "1.0 (30)");
    EXPECT_EQ(standings[4][2], "Adam Nowak");

    const auto cross = body_rows(dom(kCrossTablePage));
    ASSERT_EQ(cross.size(), 5u);
    EXPECT_EQ(cross[0], (std::vector<std::string>{"1", "3", "Jan Wiśniewski", "4- -15:410",
                                                  "4- 300:420", "2+ 1234:505", "2.0", "1549"}));
}

TEST(BrowserEscaping, MarkupInANameShowsAsText) {
    REQUIRE_TOOL("chromium");
    test::TournamentFixture f("Klub");
    f.add("<b>&\"", "O'Neil", 100, "<i>");
    const std::vector<participant_*> ordered{f.tournament().participants[0].get()};
    test::TempDir dir;
    const round_ round{1, {1}, {kNoScore}};
    const WriteFailures failures =
        write_web_pages(dir.path(), f.tournament().name,
                        round_pages(f.tournament(), round, ordered, ReportMode::at_acceptance));
    ASSERT_TRUE(failures.empty()) << failures.text();
    test::TempDir profile;
    const CommandRun rendered = run(
        chromium(profile.path(),
                 "--dump-dom " + url(web_page_path(dir.path(), "Klub", standings_page_name(1)))));
    const auto rows = body_rows(rendered.output);
    ASSERT_EQ(rows.size(), 1u) << rendered.output;
    // The serialiser writes <, > and & in text back as entities but leaves quote marks as they
    // are; the finds below check that no b or i element was built from the name.
    EXPECT_EQ(rows[0][2], "&lt;b&gt;&amp;\" O'Neil");  // how the DOM writes that text back
    EXPECT_EQ(rows[0][4], "&lt;i&gt;");
    EXPECT_EQ(rendered.output.find("<b>"), std::string::npos);
    EXPECT_EQ(rendered.output.find("<i>"), std::string::npos);
}

TEST_F(BrowserPages, ScreenshotsAtPhoneAndDesktopWidth) {
    REQUIRE_TOOL("chromium");
    test::TempDir profile;
    test::TempDir temporary;
    const char* wanted = std::getenv("SELVANO_WEB_SHOTS");
    // Without SELVANO_WEB_SHOTS the pictures go to a temporary folder, so the test still checks
    // that Chromium takes them.
    const fs::path shots = wanted != nullptr ? fs::path(wanted) : temporary.path();
    fs::create_directories(shots);
    const std::pair<const char*, const char*> sizes[] = {{"390", "390,844"}, {"1280", "1280,800"}};
    for (const char* file : {kIndexPage, "runda-3-klasyfikacja.html", kCrossTablePage}) {
        for (const auto& [width, size] : sizes) {
            const fs::path shot =
                shots / ("web-" + fs::path(file).stem().string() + "-" + width + ".png");
            // The old picture is removed first, so the checks below cannot pass on a file left by
            // an earlier run.
            fs::remove(shot);
            const CommandRun taken = run(chromium(
                profile.path(), "--window-size=" + std::string(size) +
                                    " --screenshot=" + quoted(shot) + " " + url(t.www / file)));
            EXPECT_EQ(taken.status, 0) << shot;
            ASSERT_TRUE(fs::exists(shot)) << shot;
            // Over 1000 bytes rules out an empty or cut-short file.
            EXPECT_GT(fs::file_size(shot), 1000u) << shot;
        }
    }
}

}  // namespace
}  // namespace selvano
