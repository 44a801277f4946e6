#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/errors.h"
#include "logic/temp_dir.h"
#include "mapping_cases.h"
#include "page_load.h"
#include "raw_http.h"
#include "server/page_server.h"
#include "server/serving_choice.h"

namespace selvano::server {
namespace {

namespace fs = std::filesystem;
using test::exchange;
using test::header_of;
using test::status_of;

// Holds non-ASCII Polish names in UTF-8 so that body comparisons and the browser test check the
// bytes pass through unchanged.
const char* const kIndex =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Turniej</title></head>"
    "<body><table id=\"standings\"><tr><td>1</td><td>Kowalski Jan</td><td>3</td></tr>"
    "<tr><td>2</td><td>Żółć Ewa</td><td>2</td></tr></table></body></html>\n";

// A data folder as the program leaves it: its own files, the served
// tournament with its www/ pages, and another tournament with pages too.
class PagesFolder {
  public:
    // Besides the pages, lays out a hidden dotfile, a non-page .txt, a page in a subfolder and two
    // symbolic links leading out of www/. The tests use these to check that none of them is
    // served.
    PagesFolder() {
        // The word PASSWORD here lets any answer that leaks Config.stt be caught.
        write(dir_.path() / "Config.stt", "PASSWORD_EMPTY _\r\n");
        write(dir_.path() / "Zawodnicy.stt", "register\r\n");
        write(dir_.path() / "baza.stt", "archive\r\n");
        write(dir_.path() / "Turniej" / "Turniej.stt", "state\r\n");
        write(dir_.path() / "Turniej" / "Turniej1.txt", "report\r\n");
        // This text marks the other tournament's page; no answer from the served folder may
        // contain it.
        write(dir_.path() / "Inny" / "www" / "index.html", "other tournament");
        write(www() / "index.html", kIndex);
        write(www() / "styl.css", "td { padding: 2px; }\n");
        for (const char* page : {"runda1.html", "runda 1.html", "a+b.html", "Łódź.html"})
            write(www() / page, std::string("<p>") + page + "</p>\n");
        write(www() / ".hidden.html", "hidden");
        write(www() / "notes.txt", "notes");
        write(www() / "sub" / "x.html", "in a folder");
        fs::create_symlink(dir_.path() / "Config.stt", www() / "link.html");
        fs::create_symlink(dir_.path() / "Inny" / "www", www() / "Inny");
    }

    fs::path www() const { return dir_.path() / "Turniej" / "www"; }
    const fs::path& data() const { return dir_.path(); }

    // Parent folders are created first, so nested paths such as www/sub/x.html work. Binary mode
    // keeps "\r\n" exactly as written.
    static void write(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

  private:
    test::TempDir dir_;
};

class PageServerTest : public testing::Test {
  protected:
    void SetUp() override {
        // limits_ is read here, so a derived fixture must change it before calling this SetUp.
        server_ = std::make_unique<PageServer>(limits_);
        ASSERT_TRUE(server_->start(0, "127.0.0.1"));
        server_->reload(folder_.www());
        // The port is read back after start because 0 was passed, which asks for any free port.
        port_ = server_->port();
    }

    ServerLimits limits_;
    PagesFolder folder_;
    // Declared after folder_, so the server is destroyed before the temporary folder is removed.
    std::unique_ptr<PageServer> server_;
    int port_ = 0;
};

TEST_F(PageServerTest, EveryMappedTargetGetsItsAnswerFromTheRunningServer) {
    for (const MappingCase& c : kMappingCases) {
        const std::string method = c.method;
        const std::string target = c.target;
        // The library answers a request line it cannot read itself (400).
        if (target.empty() || method == "get")
            continue;
        SCOPED_TRACE(method + " " + target);
        const std::string answer = exchange(port_, method, target);
        // page gives 200, not_found gives 404, and every other outcome gives 405 with an Allow
        // header.
        const int wanted = c.outcome == PageRequest::Outcome::page        ? 200
                           : c.outcome == PageRequest::Outcome::not_found ? 404
                                                                          : 405;
        EXPECT_EQ(status_of(answer), wanted);
        if (wanted == 405) {
            EXPECT_EQ(header_of(answer, "Allow"), "GET, HEAD");
        }
        if (wanted == 200 && method == "GET") {
            std::ifstream page(
                folder_.www() / fs::path(std::u8string(c.name, c.name + std::strlen(c.name))),
                std::ios::binary);
            EXPECT_EQ(test::body_of(answer), std::string(std::istreambuf_iterator<char>(page), {}));
        }
    }
}

TEST_F(PageServerTest, OnlyRegularPageFilesOfTheFolderAreServed) {
    struct Case {
        const char* target;
        int status;
    };
    // Every case must be refused except the last two. These decode a percent-encoded space and a
    // percent-encoded UTF-8 name to real files.
    const Case cases[] = {
        {"/link.html", 404},        // a symbolic link to Config.stt
        {"/Inny/index.html", 404},  // a symbolic link to another tournament's pages
        {"/sub/x.html", 404},       // a folder inside www/
        {"/sub/", 404},
        {"/.hidden.html", 404},
        {"/notes.txt", 404},
        {"/missing.html", 404},
        {"/runda%201.html", 200},
        {"/%C5%81%C3%B3d%C5%BA.html", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string answer = exchange(port_, "GET", c.target);
        EXPECT_EQ(status_of(answer), c.status);
        // Refused answers are checked too: no status may carry the linked files' contents.
        EXPECT_EQ(answer.find("PASSWORD"), std::string::npos);
        EXPECT_EQ(answer.find("other tournament"), std::string::npos);
    }
    EXPECT_NE(exchange(port_, "GET", "/%C5%81%C3%B3d%C5%BA.html").find("<p>Łódź.html</p>"),
              std::string::npos);
}

TEST_F(PageServerTest, PagesCarryRefreshAnEntityTagAndTheirContentType) {
    const std::string page = exchange(port_, "GET", "/");
    ASSERT_EQ(status_of(page), 200);
    EXPECT_EQ(test::body_of(page), kIndex);
    EXPECT_EQ(header_of(page, "Refresh"), "30");
    EXPECT_EQ(header_of(page, "Content-Type"), "text/html; charset=utf-8");
    const std::string etag = header_of(page, "ETag");
    // The test fixes the tag at 18 characters starting with a quote.
    ASSERT_EQ(etag.size(), 18u);
    EXPECT_EQ(etag.front(), '"');

    const std::string css = exchange(port_, "GET", "/styl.css");
    EXPECT_EQ(header_of(css, "Content-Type"), "text/css; charset=utf-8");
    // Refresh is sent for the HTML page but not for the stylesheet, and each file gets its own
    // tag.
    EXPECT_EQ(header_of(css, "Refresh"), "");
    EXPECT_NE(header_of(css, "ETag"), etag);

    // The file on disk stays as written.
    std::ifstream file(folder_.www() / "index.html", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kIndex);

    // HEAD gives the same length and tag as GET, with an empty body.
    const std::string head = exchange(port_, "HEAD", "/");
    EXPECT_EQ(status_of(head), 200);
    EXPECT_EQ(header_of(head, "Content-Length"), std::to_string(std::string(kIndex).size()));
    EXPECT_EQ(test::body_of(head), "");
    EXPECT_EQ(header_of(head, "ETag"), etag);

    // A matching tag gives 304 that still carries ETag and Refresh; a tag that does not match
    // gives the full 200.
    const std::string unchanged = exchange(port_, "GET", "/", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(status_of(unchanged), 304);
    EXPECT_EQ(test::body_of(unchanged), "");
    EXPECT_EQ(header_of(unchanged, "ETag"), etag);
    EXPECT_EQ(header_of(unchanged, "Refresh"), "30");
    EXPECT_EQ(status_of(exchange(port_, "GET", "/", "If-None-Match: \"0\"\r\n")), 200);
}

// Answers come from what the last reload read. Files written afterwards, even half-written ones,
// stay unseen until the next reload. After that reload a removed page is 404, a new page is 200,
// and the old tag no longer earns a 304.
TEST_F(PageServerTest, ServesTheSnapshotUntilToldToReload) {
    const std::string before = exchange(port_, "GET", "/");
    PagesFolder::write(folder_.www() / "index.html", "<p>half writ");
    PagesFolder::write(folder_.www() / "runda2.html", "<p>round 2</p>");
    EXPECT_EQ(test::body_of(exchange(port_, "GET", "/")), kIndex);
    EXPECT_EQ(status_of(exchange(port_, "GET", "/runda2.html")), 404);

    PagesFolder::write(folder_.www() / "index.html", "<p>round 2 paired</p>");
    fs::remove(folder_.www() / "runda1.html");  // a cancelled round's pairing
    server_->reload(folder_.www());
    EXPECT_EQ(status_of(exchange(port_, "GET", "/runda1.html")), 404);
    // An unchanged page is served as before, taken over from the last reload.
    EXPECT_EQ(test::body_of(exchange(port_, "GET", "/styl.css")), "td { padding: 2px; }\n");
    const std::string after = exchange(port_, "GET", "/");
    EXPECT_EQ(test::body_of(after), "<p>round 2 paired</p>");
    EXPECT_NE(header_of(after, "ETag"), header_of(before, "ETag"));
    EXPECT_EQ(status_of(exchange(port_, "GET", "/",
                                 "If-None-Match: " + header_of(before, "ETag") + "\r\n")),
              200);
    EXPECT_EQ(status_of(exchange(port_, "GET", "/runda2.html")), 200);
}

TEST_F(PageServerTest, WithoutPagesEveryRequestIsNotFound) {
    // Reloading from a folder that does not exist leaves no pages, and the 404 carries a message
    // for the reader.
    server_->reload(folder_.data() / "Brak" / "www");
    const std::string answer = exchange(port_, "GET", "/");
    EXPECT_EQ(status_of(answer), 404);
    EXPECT_NE(answer.find("nie zostały jeszcze zapisane"), std::string::npos);
}

TEST_F(PageServerTest, AFolderInThePlaceOfAPageIsLeftOut) {
    // A folder named like a page is skipped while the other pages still load.
    fs::create_directory(folder_.www() / "folder.html");
    server_->reload(folder_.www());
    EXPECT_EQ(status_of(exchange(port_, "GET", "/folder.html")), 404);
    EXPECT_EQ(status_of(exchange(port_, "GET", "/")), 200);
}

TEST_F(PageServerTest, RequestsWithHeadersOver8KbAreRefused) {
    // One 9000-byte header is refused with 400.
    const std::string one_long = "X-Long: " + std::string(9000, 'a') + "\r\n";
    EXPECT_EQ(status_of(exchange(port_, "GET", "/", one_long)), 400);
    std::string many;
    for (int i = 0; i < 10; ++i)
        many += "X-Part" + std::to_string(i) + ": " + std::string(900, 'b') + "\r\n";
    EXPECT_EQ(status_of(exchange(port_, "GET", "/", many)), 431);
    std::string within;
    for (int i = 0; i < 7; ++i)
        within += "X-Part" + std::to_string(i) + ": " + std::string(900, 'c') + "\r\n";
    EXPECT_EQ(status_of(exchange(port_, "GET", "/", within)), 200);
}

TEST_F(PageServerTest, ARefusedMethodWithABodyLeavesTheConnectionUsable) {
    test::RawConnection connection(port_);
    ASSERT_TRUE(connection.connected());
    // The five body bytes follow the headers on the same connection. The later GET answered with
    // 200 shows they were not read as the start of the next request.
    connection.send("POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello");
    // The first answer arrives and the connection stays open for the next request.
    const auto refused = connection.receive_until_closed(std::chrono::milliseconds(500));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(status_of(*refused), 405);
    connection.send("GET /styl.css HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const auto served = connection.receive_until_closed(std::chrono::seconds(5));
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(status_of(*served), 200);
    EXPECT_EQ(test::body_of(*served), "td { padding: 2px; }\n");
}

// Stop must return within 100 ms even while a client holds an idle connection. Afterwards new
// connections fail and the idle one is closed.
TEST_F(PageServerTest, StopClosesThePortAtOnce) {
    test::RawConnection idle(port_);  // a phone that holds its connection open
    ASSERT_TRUE(idle.connected());
    const auto before = std::chrono::steady_clock::now();
    server_->stop();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::milliseconds(100));
    EXPECT_FALSE(server_->running());
    EXPECT_EQ(test::connect_loopback(port_), -1);
    EXPECT_TRUE(idle.closed_by_server_within(std::chrono::seconds(2)));
}

TEST_F(PageServerTest, APortInUseIsRefusedAndNothingRuns) {
    // A second server asked for a port in use reports failure without disturbing the first.
    PageServer second;
    EXPECT_FALSE(second.start(port_, "127.0.0.1"));
    EXPECT_FALSE(second.running());
    EXPECT_EQ(status_of(exchange(port_, "GET", "/")), 200);  // the first one still answers
}

TEST_F(PageServerTest, TheSamePortOpensAgainAfterAStop) {
    EXPECT_EQ(status_of(exchange(port_, "GET", "/")), 200);
    server_->stop();
    // The pages loaded before the stop are still served after the restart, without a new reload.
    ASSERT_TRUE(server_->start(port_, "127.0.0.1"));
    EXPECT_EQ(status_of(exchange(port_, "GET", "/")), 200);  // the pages stay
}

class LimitedServerTest : public PageServerTest {
  protected:
    void SetUp() override {
        // These limits are set before the base SetUp builds the server with them.
        limits_.connections = 2;
        limits_.idle_seconds = 1;
        PageServerTest::SetUp();
    }
};

TEST_F(LimitedServerTest, AnIdleConnectionIsClosed) {
    test::RawConnection idle(port_);
    ASSERT_TRUE(idle.connected());
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_TRUE(idle.closed_by_server_within(std::chrono::seconds(5)));
    const auto idle_for = std::chrono::steady_clock::now() - opened;
    // With idle_seconds 1, the close must come between 0.9 s and 3 s after connecting.
    EXPECT_GE(idle_for, std::chrono::milliseconds(900));
    EXPECT_LT(idle_for, std::chrono::seconds(3));
}

TEST_F(LimitedServerTest, AConnectionOverTheLimitWaitsForAFreeOne) {
    test::RawConnection first(port_), second(port_);
    ASSERT_TRUE(first.connected() && second.connected());
    // Both are answered: the limit is reached.
    for (test::RawConnection* each : {&first, &second}) {
        each->send("GET /styl.css HTTP/1.1\r\nHost: x\r\n\r\n");
        // The first two connections do not ask to close, so each read returns its answer when the
        // 300 ms run out.
        ASSERT_TRUE(each->receive_until_closed(std::chrono::milliseconds(300)).has_value());
    }
    test::RawConnection third(port_);
    // The third connection is accepted at the socket level but gets no answer until closing the
    // first frees one of the two allowed slots.
    ASSERT_TRUE(third.connected());
    third.send("GET /styl.css HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_FALSE(third.receive_until_closed(std::chrono::milliseconds(300)).has_value());
    first.close();
    const auto answer = third.receive_until_closed(std::chrono::seconds(3));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(status_of(*answer), 200);
}

TEST_F(PageServerTest, PhonesPollingAtOnceAllGetAnswers) {
    test::LoadPlan plan;
    plan.port = port_;
    plan.clients = 40;
    plan.requests = 1200;
    // The five paths include an encoded space and a '+' in a name. 40 clients share 1200 requests,
    // and not_modified > 0 shows that conditional requests were answered with 304.
    plan.paths = {"/", "/styl.css", "/runda1.html", "/runda%201.html", "/a+b.html"};
    plan.time_limit = std::chrono::seconds(60);
    const test::LoadFigures figures = test::run_page_load(plan);
    EXPECT_EQ(figures.errors, 0) << figures.first_error;
    EXPECT_FALSE(figures.timed_out);
    EXPECT_EQ(figures.answered, plan.requests);
    EXPECT_GT(figures.not_modified, 0);
    std::printf("load: %d requests, %d clients, %.2f s, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                figures.answered, plan.clients, figures.seconds, figures.p50_ms, figures.p99_ms,
                figures.max_ms);
}

// The threads of this process and how many of them run in the idle class.
struct ProcessThreads {
    int all = 0;
    int idle = 0;
};

// Counts the entries of /proc/self/task and asks each thread's scheduling policy by its thread id,
// counting those in SCHED_IDLE.
ProcessThreads process_threads() {
    ProcessThreads threads;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        ++threads.all;
        const int tid = std::stoi(task.path().filename().string());
        if (sched_getscheduler(tid) == SCHED_IDLE)
            ++threads.idle;
    }
    return threads;
}

// A hall of a few phones costs a few threads, not the whole capacity, and the
// threads that answer give way to the screens.
TEST(PageServerThreads, StartAsConnectionsNeedThemAndYieldToTheScreens) {
    // The folder is built before the first count, so only threads started by the server are
    // measured.
    PagesFolder folder;
    const ProcessThreads before = process_threads();
    PageServer server;
    ASSERT_TRUE(server.start(0, "127.0.0.1"));
    server.reload(folder.www());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(status_of(exchange(server.port(), "GET", "/")), 200);
    const ProcessThreads serving = process_threads();
    // Three requests in turn may start at most 8 threads, at least 2 of the new ones must be in
    // the idle class, and the test thread keeps its own class.
    EXPECT_LE(serving.all - before.all, 8) << "threads started for three requests in turn";
    EXPECT_GE(serving.idle - before.idle, 2) << "the accepting thread and an answering one";
    EXPECT_NE(sched_getscheduler(0), SCHED_IDLE) << "the calling thread keeps its class";
}

// A real browser asks for "/" and finds the standings of the index page.
TEST_F(PageServerTest, HeadlessChromiumFindsTheStandings) {
    // Skipped when no browser binary is present.
    if (!fs::exists("/usr/bin/chromium"))
        GTEST_SKIP() << "chromium is not installed (scripts/deps installs it)";
    // timeout bounds the run to 90 s, and the profile folder lies in the temporary data folder.
    const std::string command =
        "timeout 90 /usr/bin/chromium --headless --no-sandbox --disable-gpu "
        "--user-data-dir=" +
        (folder_.data() / "chromium").string() +
        " --dump-dom http://127.0.0.1:" + std::to_string(port_) + "/ 2>/dev/null";
    // The browser's standard output is read through popen; pclose is the deleter, so the pipe is
    // closed on every exit path.
    std::unique_ptr<FILE, int (*)(FILE*)> browser(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(browser, nullptr);
    std::string dom;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, browser.get()))
        dom.append(buffer, n);
    EXPECT_NE(dom.find("<table id=\"standings\">"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>Kowalski Jan</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>Żółć Ewa</td>"), std::string::npos) << dom;
}

TEST(ServingChoice, IsOffUntilTurnedOnAndRemembered) {
    test::TempDir dir;
    // A missing file reads as off. The file written for on holds "WWW_ON 1\r\n", no .tmp file is
    // left behind, and a truncated "WWW_" reads as off.
    EXPECT_FALSE(read_serving_choice(dir.path()));
    write_serving_choice(dir.path(), true);
    EXPECT_TRUE(read_serving_choice(dir.path()));
    EXPECT_EQ(dir.read(kServingChoiceFile), "WWW_ON 1\r\n");
    write_serving_choice(dir.path(), false);
    EXPECT_FALSE(read_serving_choice(dir.path()));
    EXPECT_FALSE(dir.exists(std::string(kServingChoiceFile) + ".tmp"));
    dir.write(kServingChoiceFile, "WWW_");
    EXPECT_FALSE(read_serving_choice(dir.path()));
}

TEST(ServingChoice, AFolderInThePlaceOfTheFileIsAnErrorNamingIt) {
    test::TempDir dir;
    // A folder in place of the file raises FileReadError, and its message must contain the file's
    // name.
    fs::create_directory(dir.path() / kServingChoiceFile);
    try {
        read_serving_choice(dir.path());
        FAIL() << "no error";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string(error.what()).find(kServingChoiceFile), std::string::npos);
    }
}

}  // namespace
}  // namespace selvano::server
