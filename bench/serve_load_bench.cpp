// The page server under the load of a full hall, on loopback: 300 phones at
// once, 20,000 requests over the pages of a tournament of 1,000 after 30
// rounds (half of them conditional), while the director refills the
// standings of the action panel. Prints the latencies of the phones, the
// screen action's times without and with the load, and the memory growth.
// Bounded in count and time: it stops by itself.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/random.h"
#include "page_load.h"
#include "ui/action_screen.h"
#include "ui/messages.h"
#include "ui/tournament_form.h"
#include "ui/web_results.h"

namespace {

namespace fs = std::filesystem;
using namespace selvano;

constexpr int kField = 1000;
constexpr int kRounds = 30;
constexpr int kClients = 300;
constexpr int kRequests = 20000;

// Messages are printed to stderr instead of any window, and show answers false for each of them.
class SilentMessages final : public ui::Messages {
  public:
    bool show(ui::MessageKind, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return false;
    }
};

// The parent directories are created first, so pages under Bench/www land in the fresh temporary
// directory. Binary mode keeps the "\r\n" of the settings line byte for byte.
void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Cells go into the markup exactly as given, with nothing escaped.
std::string row(const std::vector<std::string>& cells) {
    std::string text = "<tr>";
    for (const std::string& cell : cells)
        text += "<td>" + cell + "</td>";
    return text + "</tr>\n";
}

// Pages of the size the HTML reports of such a tournament have.
void writePages(const fs::path& www) {
    const std::string head =
        "<!DOCTYPE html><html lang=\"pl\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
        "content=\"width=device-width\"><link rel=\"stylesheet\" href=\"styl.css\"></head><body>";
    writeFile(www / "styl.css", "table{border-collapse:collapse}td{padding:2px 4px}\n");
    std::string index = head + "<h1>Bench</h1><ul>";
    // Each round gets a pairing page of kField / 2 = 500 rows and a standings page of 1,000 rows.
    // With the table, the index and the style sheet that makes 2 * 30 + 3 = 63 files, the count
    // printed after the toggle.
    for (int round = 1; round <= kRounds; ++round) {
        const std::string r = std::to_string(round);
        std::string pairs = head + "<table>", standings = head + "<table>";
        for (int table = 1; table <= kField / 2; ++table)
            pairs += row({std::to_string(table), "Zawodnik " + std::to_string(2 * table - 1),
                          "Zawodnik " + std::to_string(2 * table), "350:280"});
        for (int place = 1; place <= kField; ++place)
            standings += row({std::to_string(place), "Zawodnik Żółć " + std::to_string(place),
                              std::to_string(kRounds - place % kRounds), "+1234", "1500"});
        writeFile(www / ("runda" + r + "_kojarzenie.html"), pairs + "</table></body></html>\n");
        writeFile(www / ("runda" + r + "_klasyfikacja.html"),
                  standings + "</table></body></html>\n");
        index += "<li><a href=\"runda" + r + "_klasyfikacja.html\">Runda " + r + "</a></li>";
    }
    std::string cross = head + "<table>";
    for (int place = 1; place <= kField; ++place) {
        std::vector<std::string> cells = {std::to_string(place),
                                          "Zawodnik " + std::to_string(place)};
        for (int round = 1; round <= kRounds; ++round)
            cells.push_back(std::to_string((place * 7 + round * 13) % kField + 1) + "W 380:250");
        cross += row(cells);
    }
    writeFile(www / "tabela.html", cross + "</table></body></html>\n");
    writeFile(www / "index.html", index + "</ul></body></html>\n");
}

// What the phones ask for, in turn: mostly the latest standings and pairings.
std::vector<std::string> servedPaths() {
    // Nine paths. "/" and the round 30 standings appear twice, so they carry the largest share of
    // the requests.
    return {"/",
            "/styl.css",
            "/runda30_klasyfikacja.html",
            "/runda30_kojarzenie.html",
            "/",
            "/runda30_klasyfikacja.html",
            "/tabela.html",
            "/runda29_klasyfikacja.html",
            "/runda1_kojarzenie.html"};
}

// The shift changes every line, so each refill differs from the one before. For shift 0 and place
// 1 the fields are 1, player (1 + 0) % 1000 + 1 = 2, 30 - 1 = 29 with ".0", and (37 + 0) % 2000 -
// 1000 = -963. snprintf cuts any line at 95 characters.
std::vector<std::string> standingsLines(int shift) {
    std::vector<std::string> lines;
    lines.reserve(kField);
    for (int place = 1; place <= kField; ++place) {
        char line[96];
        std::snprintf(line, sizeof line, "%4d. Zawodnik %-6d %5d.%d  %+6d", place,
                      (place + shift) % kField + 1, kRounds - (place + shift) % kRounds, shift % 2,
                      (place * 37 + shift) % 2000 - 1000);
        lines.emplace_back(line);
    }
    return lines;
}

struct ScreenTimes {
    std::vector<double> ms;
    // Sorts the samples in place and takes index floor(share * (n - 1)). With 40 samples, 0.5
    // picks index 19, the lower median, and 1.0 picks the maximum. With no samples it gives 0.
    double quantile(double share) {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[static_cast<std::size_t>(share * static_cast<double>(ms.size() - 1))];
    }
};

// One screen action: the standings list refilled with changed lines, timed
// until the events it posted (layout, painting) are handled.
double refillStandings(ui::ActionPanel& panel, int shift) {
    const std::vector<std::string> lines = standingsLines(shift);
    QElapsedTimer timer;
    timer.start();
    // The timer covers the refill, a synchronous repaint and the handling of the posted events, so
    // layout and painting count towards the action.
    panel.showStandingsLines(lines);
    panel.classificationList()->repaint();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The phones run in a process of their own, as they run on devices of their
// own: their memory is not the server's, and at the idle class their
// processor time is what the director's screens leave over.
int runPhones(char** argv) {
    // SCHED_IDLE takes priority 0, which the zero-initialised parameter block supplies.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);  // inherited by the clients
    test::LoadPlan plan;
    // argv[1] is "--phones". main only comes here with exactly six arguments, so argv[2] to
    // argv[5] exist. atoi turns anything that is not a number into 0.
    plan.port = std::atoi(argv[2]);
    plan.clients = std::atoi(argv[3]);
    plan.requests = std::atoi(argv[4]);
    plan.pause = std::chrono::milliseconds(std::atoi(argv[5]));
    plan.paths = servedPaths();
    plan.requests_per_connection = 4;
    // Two minutes at most, so a phone run that stalls still ends by itself.
    plan.time_limit = std::chrono::seconds(120);
    const test::LoadFigures f = test::run_page_load(plan);
    // Eight fields, one line, in a fixed order. main reads them back in the same order, so both
    // sides must change together. The first error, if any, follows on a line of its own.
    std::printf("%d %d %d %d %.6f %.6f %.6f %.6f\n", f.answered, f.not_modified, f.errors,
                f.timed_out ? 1 : 0, f.seconds, f.p50_ms, f.p99_ms, f.max_ms);
    if (!f.first_error.empty())
        std::printf("%s\n", f.first_error.c_str());
    return 0;
}

// One load run: the label printed with its figures, and the pause in milliseconds between one
// phone's requests.
struct Load {
    const char* name;
    int pause_ms;
};

}  // namespace

// Usage: selvano_serve_bench [clients [requests [pause_ms]]]; without a pause
// two loads are run, the phones asking flat out and pacing themselves.
int main(int argc, char** argv) {
    // The program starts itself again with "--phones" and five arguments to become the phone
    // process. Any other argument list runs the director's side.
    if (argc == 6 && std::strcmp(argv[1], "--phones") == 0)
        return runPhones(argv);
    // The platform is chosen when QApplication is built, so it must be set before that to run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const fs::path data = dir.path().toStdString();

    int port = 0;
    {
        // Listening on port 0 lets the system pick a free loopback port. The probe closes at the
        // end of this block, leaving the port for the page server.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    // The settings file carries the probed port. Its parent directory is the temporary data
    // directory.
    writeFile(data / "Serwer.stt", "WWW_PORT " + std::to_string(port) + "\r\n");
    // The page directory sits under "Bench", the same name the tournament gets below.
    writePages(data / "Bench" / "www");
    // On this side the arguments shift by one: argv[1] is clients, argv[2] requests and argv[3]
    // the pause.
    const int clients = argc > 1 ? std::atoi(argv[1]) : kClients;
    const int requests = argc > 2 ? std::atoi(argv[2]) : kRequests;
    std::vector<Load> loads;
    // An explicit pause gives a single load. Otherwise both loads run, one after the other.
    if (argc > 3)
        loads.push_back({"as asked", std::atoi(argv[3])});
    else
        loads = {{"flat out (no pause)", 0}, {"paced (300 ms between a phone's requests)", 300}};

    AppState state;
    // The fixed clock stands half a day past the start of its date.
    FixedClock clock(date_from_ymd(2026, 12, 15) + 0.5);
    SeededRandom random(1);
    SilentMessages messages;
    ui::TTournamentForm form(state, ui::Services{data, clock, random, messages});
    form.show();
    state.current_tournament = std::make_unique<tournament_>();
    state.current_tournament->name = "Bench";
    auto* panel = qobject_cast<ui::ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    form.showOnly(QStringLiteral("ActionPanel"));
    // The first fill happens before any timing, and the events it posts are handled here, so the
    // initial layout stays out of the quiet figures.
    panel->showTournament(standingsLines(0), "Runda 30");
    QCoreApplication::processEvents();

    ScreenTimes quiet;
    // Forty refills with shifts 1 to 40 give the baseline without the server running.
    for (int i = 1; i <= 40; ++i)
        quiet.ms.push_back(refillStandings(*panel, i));
    std::printf(
        "screen action (standings of %d refilled) without the server: p50 %.2f / max %.2f ms\n",
        kField, quiet.quantile(0.5), quiet.quantile(1.0));

    // Resident memory before the server starts, compared with the reading after all loads.
    const long before = test::resident_kilobytes();
    QElapsedTimer toggleTimer;
    toggleTimer.start();
    panel->webResults()->toggle()->click();  // starts the server and reads the pages
    const double toggleMs = static_cast<double>(toggleTimer.nsecsElapsed()) / 1e6;
    if (!panel->webResults()->serving()) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    std::printf("toggle on (start, %d pages read): %.1f ms\n", 2 * kRounds + 3, toggleMs);

    bool failed = false;
    // Each load starts a fresh phone process. Its stderr is forwarded to ours, and its stdout is
    // kept for the figures.
    for (const Load& load : loads) {
        QProcess phones;
        phones.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        phones.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--phones"), QString::number(port), QString::number(clients),
                      QString::number(requests), QString::number(load.pause_ms)});
        if (!phones.waitForStarted()) {
            std::fprintf(stderr, "the phones did not start\n");
            return 1;
        }
        ScreenTimes loaded;
        // Refills keep running for as long as the phones do. The 5 ms sleep spaces the actions
        // out. waitForFinished(0) returns at once but lets QProcess notice the exit, so the loop
        // ends when the phones finish.
        for (int i = 1; phones.state() != QProcess::NotRunning; ++i) {
            loaded.ms.push_back(refillStandings(*panel, i));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            phones.waitForFinished(0);
        }
        std::istringstream out(phones.readAllStandardOutput().toStdString());
        test::LoadFigures f;
        int timed_out = 0;
        // timed_out is read as an int because the phones print it as 0 or 1.
        out >> f.answered >> f.not_modified >> f.errors >> timed_out >> f.seconds >> f.p50_ms >>
            f.p99_ms >> f.max_ms;
        // The rest of the output, after any whitespace, is the first error. It stays empty when
        // there is none.
        std::getline(out >> std::ws, f.first_error);
        // With no error line the getline above meets end of input and sets failbit even on a good
        // run. So the stream state alone is not enough, and only a run that also answered nothing
        // counts as missing figures.
        if (!out && f.answered == 0) {
            std::fprintf(stderr, "the phones gave no figures\n");
            return 1;
        }
        std::printf("\n%s: %d clients, %d requests (%d answered, %d of them 304), %d errors%s\n",
                    load.name, clients, requests, f.answered, f.not_modified, f.errors,
                    timed_out ? ", TIMED OUT" : "");
        if (!f.first_error.empty())
            std::printf("first error: %s\n", f.first_error.c_str());
        std::printf(
            "  phones' latency: p50 %.2f ms, p99 %.2f ms, max %.2f ms; %.2f s in all "
            "(%.0f requests/s)\n",
            f.p50_ms, f.p99_ms, f.max_ms, f.seconds, f.answered / f.seconds);
        std::printf(
            "  screen action under the load: p50 %.2f / p99 %.2f / max %.2f ms over %zu "
            "actions\n",
            loaded.quantile(0.5), loaded.quantile(0.99), loaded.quantile(1.0), loaded.ms.size());
        // Any error or timeout in any load makes the program exit with 1. The remaining loads
        // still run.
        failed = failed || f.errors != 0 || timed_out != 0;
    }
    // Memory is read with the server still on, then the second click stops it.
    const long after = test::resident_kilobytes();
    panel->webResults()->toggle()->click();
    std::printf(
        "\nmemory of the program: %ld KB before the server, %ld KB after the loads, growth "
        "%.1f MB\n",
        before, after, static_cast<double>(after - before) / 1024.0);
    return failed ? 1 : 0;
}
