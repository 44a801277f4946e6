// The director's actions on the real screens at the scale of a large event: a
// register of 5,000 players with 60-300 dated games each and a tournament of
// 1,000 after three Danish rounds. Every action is a Qt Test event on a
// control found by its object name, on the offscreen platform; the time of an
// action runs until the events it posted (layout, painting) are handled.
// Only the action is timed: opening the screen it starts from and putting the
// files back are not.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/start_up.h"
#include "core/app_state.h"
#include "core/atomic_file.h"
#include "core/dates.h"
#include "core/prepared_heap.h"
#include "core/random.h"
#include "core/text_format.h"
#include "machine_clicks.h"
#include "pairing/danish.h"
#include "register/kept_register.h"
#include "register/player_database.h"
#include "register/register_files.h"
#include "reports/csv_format.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "round/standings.h"
#include "scripted_messages.h"
#include "setup/field.h"
#include "setup/setup_lines.h"
#include "setup/start.h"
#include "storage/continue_tournament.h"
#include "storage/tournament_files.h"
#include "ui/application.h"
#include "ui/file_chooser.h"
#include "ui/hall_display.h"
#include "ui/import_preview.h"
#include "ui/messages.h"
#include "ui/rating_chart.h"
#include "ui/tournament_form.h"

namespace {

namespace fs = std::filesystem;
using namespace selvano;

constexpr int kPlayers = 5000;
constexpr int kField = 1000;
constexpr int kRounds = 3;
constexpr const char* kTournament = "Bench";

double today() {
    return date_from_ymd(2026, 12, 15) + 0.5;
}

// The data folder: generated once by the program's own writers and kept as a
// pristine copy that every action that writes is reset from.
class BenchData {
  public:
    BenchData() {
        std::string pattern = (fs::temp_directory_path() / "selvano-ui-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(pristine());
        writeRegister();
        playTournament();
        reset();
    }
    ~BenchData() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    BenchData(const BenchData&) = delete;
    BenchData& operator=(const BenchData&) = delete;

    fs::path dir() const { return root_ / "work"; }
    // The data folder as generated. The copy is put on the disk here: left
    // to the writes of the next action, its flushes would wait for tens of
    // megabytes of it, more the sooner the action follows the copy.
    void reset() const {
        std::error_code ignored;
        fs::remove_all(dir(), ignored);
        fs::copy(pristine(), dir(), fs::copy_options::recursive);
        sync();
    }

  private:
    fs::path pristine() const { return root_ / "pristine"; }

    // Daty.stt gets every dated game; Zawodnicy.stt the last RANK_GAMES of
    // each, as after a long life of the program.
    void writeRegister() const {
        Register reg;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> gamesOf(60, 300);
        std::uniform_int_distribution<int> scalp(40, 260);
        const double firstDay = date_from_ymd(2021, 1, 1);
        for (int p = 0; p < kPlayers; ++p) {
            auto player = std::make_unique<player_>();
            // "Łukasz", "Zieliński" in the program's code page.
            player->first_name = strprintf("\xA3ukasz%04d", p);
            player->surname = strprintf("Zieli\xF1ski%04d", (p * 7919) % kPlayers);
            player->town = strprintf("Miasto%02d", p % 50);
            player->rank = 100.0f + static_cast<float>(p % 80);
            player->games = gamesOf(random);
            for (int g = 0; g < player->games; ++g) {
                player->scalps[static_cast<size_t>(g)] = scalp(random);
                player->dates[static_cast<size_t>(g)] = firstDay + 2 * g + p % 3;
            }
            player->new_games = player->games;
            reg.players.push_back(std::move(player));
        }
        write_register(pristine(), reg);
        for (auto& player : reg.players) {
            const int kept = std::min(player->games, Settings{}.RANK_GAMES);
            const int from = player->games - kept;
            for (int g = 0; g < kept; ++g) {
                player->scalps[static_cast<size_t>(g)] =
                    player->scalps[static_cast<size_t>(from + g)];
                player->dates[static_cast<size_t>(g)] =
                    player->dates[static_cast<size_t>(from + g)];
            }
            player->stored_games = player->games;
            player->games = kept;
            player->new_games = 0;
        }
        write_register(pristine(), reg);
    }

    // Every fifth player of the register, three Danish rounds saved after
    // each acceptance as the round screens save them.
    void playTournament() const {
        AppState state;
        FixedClock clock(today());
        SeededRandom random(3);
        std::mt19937 scores(11);
        open_setup(state, pristine(), clock);
        for (int line = 0; line < kPlayers; line += kPlayers / kField)
            add_to_field(state, line);
        std::string name = kTournament;
        start_tournament(state, pristine(), clock, name);
        for (int round = 0; round < kRounds; ++round) {
            open_round(state, pair_danish(state, random), random, pristine());
            for (int table = 0; table < kField / 2; ++table) {
                enter_table_scores(state, table, std::to_string(scores() % 500),
                                   std::to_string(scores() % 500));
            }
            const AcceptanceResult accepted =
                accept_round(state, pristine(), [](FileCommit& files, const AppState& saved) {
                    stage_tournament(files, *saved.current_tournament);
                });
            if (!accepted.failures.empty())
                throw std::runtime_error(accepted.failures.text());
        }
    }

    fs::path root_;
};

const BenchData& data() {
    static const BenchData generated;
    return generated;
}

// The folder a child process started for one first open works in; empty in
// the benchmark process itself, which generates its own.
fs::path& childFolder() {
    static fs::path folder;
    return folder;
}

fs::path dataFolder() {
    return childFolder().empty() ? data().dir() : childFolder();
}

// Handles what the action posted: the delayed layout of the lists, painting.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The program as started in the data folder: its own state and main window.
class Program {
  public:
    explicit Program(ui::SelvanoApplication& app)
        : form_(std::make_unique<ui::TTournamentForm>(
              state_, ui::Services{dataFolder(), clock_, random_, messages_})) {
        app.setMessages(&messages_);
        form_->resize(1024, 768);
        form_->show();
        settle();
        // As the program does once its main menu is up.
        heap_ = platform::prepare_heap();
    }

    template <typename T = QWidget>
    T* find(const char* name) const {
        T* found = form_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr)
            throw std::logic_error(std::string("no control ") + name);
        return found;
    }
    void click(const char* name) const {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
    }
    void enter(const char* name) const { QTest::keyClick(find(name), Qt::Key_Return); }
    void type(const char* name, const QString& text) const {
        auto* edit = find<QLineEdit>(name);
        edit->clear();
        // Key by key with the character as its text: keyClicks takes ASCII only.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    int lines(const char* list) const { return find<QListWidget>(list)->count(); }

    // "Kontynuacja Turnieju" of the generated tournament.
    void continueTournament() const {
        click("LoadTour");
        type("NameE", QString::fromLatin1(kTournament));
        click("LoadOK");
    }
    void pairDanish() const {
        click("NewRoundAny");
        click("Button5");
    }
    void selectPair(int line) const { find<QListWidget>("PairList")->setCurrentRow(line); }
    void typeScores(int first, int second) const {
        QTest::keyClicks(find("Score1"), QString::number(first));
        QTest::keyClick(find("Score1"), Qt::Key_Return);
        QTest::keyClicks(find("Score2"), QString::number(second));
    }

    // As the program does once its window is shown.
    void startReadingRegister() { start_reading_register(dataFolder(), state_, clock_); }
    // A save comes long after the start: the heap is ready by then.
    void waitForHeap() {
        if (heap_.joinable())
            heap_.join();
    }

    AppState& state() { return state_; }
    ui::test::ScriptedMessages& messages() { return messages_; }
    ui::TTournamentForm& form() { return *form_; }

  private:
    AppState state_;
    FixedClock clock_{today()};
    SeededRandom random_{5};
    ui::test::ScriptedMessages messages_;
    std::unique_ptr<ui::TTournamentForm> form_;
    std::jthread heap_;
};

ui::SelvanoApplication* application = nullptr;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The machine's load average over the last minute, as /proc/loadavg gives
// it: the benchmark shares the machine, and every figure carries the load it
// was measured under.
double loadAverage() {
    double load = -1;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

void countLoadAverage(benchmark::State& bench) {
    auto [load, added] = bench.counters.try_emplace(
        "load1", benchmark::Counter(0, benchmark::Counter::kAvgIterations));
    load->second.value += loadAverage();
}

// Times `action` alone, with what it posted handled; a box the action did
// not expect (an error) or a failed check ends the benchmark with the reason.
bool timed(benchmark::State& bench, Program& program, const std::function<void()>& action,
           const std::function<bool()>& done = {}) {
    program.messages().clear();
    // What the steps before posted (typing, the screen it starts from) is
    // painted before the clock starts, not inside the action.
    settle();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    action();
    settle();
    bench.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    // The processor time of the action alone: steadier than the wall clock
    // on a machine others build on.
    auto [cpu, added] = bench.counters.try_emplace(
        "action_cpu_ms", benchmark::Counter(0, benchmark::Counter::kAvgIterations));
    cpu->second.value += (processCpuSeconds() - cpuBefore) * 1e3;
    countLoadAverage(bench);
    for (const ui::test::ShownMessage& shown : program.messages().shown()) {
        if (shown.caption == ui::captionOf(ui::MessageKind::error)) {
            // Kept: the benchmark library holds on to the text it is given.
            static std::string text;
            text = shown.text.toStdString();
            bench.SkipWithError(text.c_str());
            return false;
        }
    }
    if (done && !done()) {
        bench.SkipWithError("the action did not do its work");
        return false;
    }
    return true;
}

#define UI_BENCH(name) \
    BENCHMARK(name)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond)

// With `forget`, the register kept by the open before is forgotten, so that
// every open reads the files, as each did before the register was kept.
void openPlayerDatabase(benchmark::State& bench, bool forget) {
    Program program(*application);
    for (auto _ : bench) {
        if (forget)
            forget_kept_register(program.state());
        if (!timed(
                bench, program, [&] { program.click("PlayersButton"); },
                [&] { return program.lines("PlayersList") == kPlayers; }))
            break;
        program.click("PlayersCancel");
    }
}
void BM_OpenPlayerDatabase(benchmark::State& bench) {
    openPlayerDatabase(bench, false);
}
UI_BENCH(BM_OpenPlayerDatabase);
void BM_OpenPlayerDatabaseReadEachTime(benchmark::State& bench) {
    openPlayerDatabase(bench, true);
}
UI_BENCH(BM_OpenPlayerDatabaseReadEachTime);

// Enter in the town edit after typing a new player.
void BM_AddPlayer(benchmark::State& bench) {
    Program program(*application);
    program.click("PlayersButton");
    int added = 0;
    for (auto _ : bench) {
        program.type("FirstName", QStringLiteral("Nowy"));
        program.type("Surname", QStringLiteral("Gracz%1").arg(++added));
        program.type("Town", QStringLiteral("Toruń"));
        if (!timed(
                bench, program, [&] { program.enter("Town"); },
                [&] { return program.lines("PlayersList") == kPlayers + added; }))
            break;
    }
}
UI_BENCH(BM_AddPlayer);

// "Modyfikuj dane" with a new town for a selected player.
void BM_ModifyPlayer(benchmark::State& bench) {
    Program program(*application);
    program.click("PlayersButton");
    int round = 0;
    for (auto _ : bench) {
        program.find<QListWidget>("PlayersList")->setCurrentRow(2500 + round);
        program.type("Town", QStringLiteral("Gniezno%1").arg(++round));
        program.messages().answerNext(true);  // "Na pewno chcesz zmienić dane ...?"
        if (!timed(
                bench, program, [&] { program.click("ModifyPlayer"); },
                [&] { return program.lines("PlayersList") == kPlayers; }))
            break;
    }
}
UI_BENCH(BM_ModifyPlayer);

// The database's OK after a player was added and one modified: the register
// is written.
void BM_PlayerDatabaseOK(benchmark::State& bench) {
    Program program(*application);
    for (auto _ : bench) {
        data().reset();
        program.click("PlayersButton");
        program.type("FirstName", QStringLiteral("Nowy"));
        program.type("Surname", QStringLiteral("Gracz"));
        program.type("Town", QStringLiteral("Toruń"));
        program.enter("Town");
        program.find<QListWidget>("PlayersList")->setCurrentRow(1200);
        program.type("Town", QStringLiteral("Gniezno"));
        program.messages().answerNext(true);
        program.click("ModifyPlayer");
        settle();
        if (!timed(
                bench, program, [&] { program.click("PlayersOK"); },
                [&] { return program.find("MainPanel")->isVisible(); }))
            break;
    }
    data().reset();
}
UI_BENCH(BM_PlayerDatabaseOK);

// A club's list of 5,000 rows for "Importuj z pliku…": new names, every tenth
// one already in the register, in a folder of its own.
const fs::path& importFile() {
    static const fs::path path = [] {
        const fs::path file = fs::temp_directory_path() /
                              ("selvano-ui-bench-import-" + std::to_string(getpid()) + ".csv");
        std::string csv = csv_record({"Nazwisko", "Imię", "Miejscowość", "Ranking"});
        for (int r = 0; r < kPlayers; ++r) {
            const bool known = r % 10 == 0;
            csv += csv_record_from_cp1250(
                {known ? strprintf("Zieli\xF1ski%04d", (r * 7919) % kPlayers)
                       : strprintf("Nowak\xF3w%04d", r),
                 known ? strprintf("\xA3ukasz%04d", r) : strprintf("Adam%04d", r),
                 strprintf("Wie\x9C %02d", r % 40), strprintf("%d,%02d", 100 + r % 90, r % 100)});
        }
        write_file_atomically(file, fs::path(file).concat(".tmp"), csv);
        std::atexit([] {
            std::error_code ignored;
            fs::remove(importFile(), ignored);
        });
        return file;
    }();
    return path;
}

class ImportFileChooser final : public ui::FileChooser {
  public:
    std::optional<QString> fileToOpen(QWidget*, const QString&, const QString&) override {
        return QString::fromStdString(importFile().string());
    }
    std::optional<QString> fileToSave(QWidget*, const QString&, const QString&,
                                      const QString&) override {
        return std::nullopt;
    }
};

// The preview window of 5,000 rows over a register of 5,000 players: the file
// read, every row checked, both lists filled and painted.
void BM_ImportPreviewWindow(benchmark::State& bench) {
    Program program(*application);
    program.click("PlayersButton");
    size_t rows = 0;
    for (auto _ : bench) {
        if (!timed(bench, program, [&] {
                CsvTable table = read_csv(read_csv_file(importFile()), "lista.csv");
                ui::ImportPreview preview(std::move(table), QStringLiteral("lista.csv"),
                                          program.state().register_list,
                                          program.find("PlayersPanel"));
                preview.show();
                settle();
                rows = preview.players().size();
                preview.hide();
            }))
            break;
    }
    if (rows != static_cast<size_t>(kPlayers - kPlayers / 10))
        bench.SkipWithError("the preview took the wrong rows");
}
UI_BENCH(BM_ImportPreviewWindow);

// OK after "Dodaj" of the 5,000 rows: the register of 9,500 written, beside
// BM_PlayerDatabaseOK.
void BM_PlayerDatabaseOKAfterImport(benchmark::State& bench) {
    Program program(*application);
    ImportFileChooser chooser;
    program.form().setFileChooser(&chooser);
    for (auto _ : bench) {
        data().reset();
        program.click("PlayersButton");
        QTimer accept;
        accept.setInterval(0);
        QObject::connect(&accept, &QTimer::timeout, [&] {
            auto* preview = program.form().findChild<ui::ImportPreview*>();
            if (preview != nullptr && preview->isVisible()) {
                accept.stop();
                preview->accept();
            }
        });
        accept.start();
        program.click("ImportPlayers");
        settle();
        if (!timed(
                bench, program, [&] { program.click("PlayersOK"); },
                [&] { return program.find("MainPanel")->isVisible(); }))
            break;
    }
    data().reset();
}
UI_BENCH(BM_PlayerDatabaseOKAfterImport);

void openNewTournament(benchmark::State& bench, bool forget) {
    Program program(*application);
    for (auto _ : bench) {
        if (forget)
            forget_kept_register(program.state());
        if (!timed(
                bench, program, [&] { program.click("TournamentButton"); },
                [&] { return program.lines("AllPlayerList") == kPlayers; }))
            break;
        program.click("TourCancel");
    }
}
void BM_OpenNewTournament(benchmark::State& bench) {
    openNewTournament(bench, false);
}
UI_BENCH(BM_OpenNewTournament);
void BM_OpenNewTournamentReadEachTime(benchmark::State& bench) {
    openNewTournament(bench, true);
}
UI_BENCH(BM_OpenNewTournamentReadEachTime);

// A double click on a register line adds the player to a field of 1,000
// (gathered with Enter before the timing); the added line is taken out again.
void BM_AddParticipant(benchmark::State& bench) {
    Program program(*application);
    program.click("TournamentButton");
    auto* all = program.find<QListWidget>("AllPlayerList");
    auto* field = program.find<QListWidget>("TourPlayerList");
    all->setCurrentRow(0);
    for (int i = 0; i < kField; ++i)
        program.enter("AllPlayerList");
    settle();
    if (field->count() != kField) {
        bench.SkipWithError("the field was not gathered");
        return;
    }
    for (auto _ : bench) {
        // The first click selects the line, the double click adds it.
        QListWidgetItem* item = all->item(kPlayers - 1);
        all->scrollToItem(item);
        settle();
        const QPoint at = all->visualItemRect(item).center();
        QTest::mouseClick(all->viewport(), Qt::LeftButton, {}, at);
        if (!timed(
                bench, program,
                [&] { QTest::mouseDClick(all->viewport(), Qt::LeftButton, {}, at); },
                [&] { return field->count() == kField + 1; }))
            break;
        field->setCurrentRow(kField);
        program.enter("TourPlayerList");
        settle();
    }
}
UI_BENCH(BM_AddParticipant);

// "Kontynuacja Turnieju": the tournament of 1,000 after three rounds is loaded,
// each time in a fresh window. With `keep`, the window gets the register the
// one before kept, as a program continuing again would have it.
void continueTournament(benchmark::State& bench, bool keep) {
    std::shared_ptr<const KeptRegister> kept;
    for (auto _ : bench) {
        Program program(*application);
        if (keep)
            program.state().kept_register = kept;
        program.click("LoadTour");
        program.type("NameE", QString::fromLatin1(kTournament));
        if (!timed(
                bench, program, [&] { program.click("LoadOK"); },
                [&] { return program.lines("ClassificationList") == kField; }))
            break;
        kept = program.state().kept_register;
    }
}
void BM_ContinueTournament(benchmark::State& bench) {
    continueTournament(bench, true);
}
UI_BENCH(BM_ContinueTournament);
void BM_ContinueTournamentReadEachTime(benchmark::State& bench) {
    continueTournament(bench, false);
}
UI_BENCH(BM_ContinueTournamentReadEachTime);

// The logic of the three screen loads alone, without a window: what the
// action costs beyond these is the screen's own (lines shown, layout,
// painting). The register load is common to all three; the continuation
// adds the tournament's state file to it.
void timedLogic(benchmark::State& bench, const std::function<void()>& operation) {
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    operation();
    bench.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    auto [cpu, added] = bench.counters.try_emplace(
        "action_cpu_ms", benchmark::Counter(0, benchmark::Counter::kAvgIterations));
    cpu->second.value += (processCpuSeconds() - cpuBefore) * 1e3;
}

void BM_LoadRegisterAlone(benchmark::State& bench) {
    const FixedClock clock(today());
    for (auto _ : bench) {
        Register reg;
        timedLogic(bench, [&] { load_register(data().dir(), Settings{}, clock, reg); });
        if (static_cast<int>(reg.players.size()) != kPlayers) {
            bench.SkipWithError("the register was not loaded");
            break;
        }
    }
}
UI_BENCH(BM_LoadRegisterAlone);

// "Baza zawodników": the register loaded and sorted, its lines made.
void BM_OpenPlayerDatabaseLogic(benchmark::State& bench) {
    const FixedClock clock(today());
    for (auto _ : bench) {
        AppState state;
        PlayerDatabase database(state, data().dir(), clock);
        size_t lines = 0;
        timedLogic(bench, [&] {
            database.open_from_menu();
            lines = database.lines().size();
        });
        if (static_cast<int>(lines) != kPlayers) {
            bench.SkipWithError("the register was not loaded");
            break;
        }
    }
}
UI_BENCH(BM_OpenPlayerDatabaseLogic);

// "Nowy Turniej": the settings read, the register loaded and sorted, its lines made.
void BM_OpenNewTournamentLogic(benchmark::State& bench) {
    const FixedClock clock(today());
    for (auto _ : bench) {
        AppState state;
        std::vector<std::string> lines;
        timedLogic(bench, [&] {
            open_setup(state, data().dir(), clock);
            lines.reserve(state.register_list.players.size());
            for (const auto& player : state.register_list.players)
                lines.push_back(all_player_line(*player, state.settings));
        });
        if (static_cast<int>(lines.size()) != kPlayers) {
            bench.SkipWithError("the register was not loaded");
            break;
        }
    }
}
UI_BENCH(BM_OpenNewTournamentLogic);

// The generated files hold every player and date: no question is asked.
class NoQuestions final : public UserPrompt {
  public:
    MissingPlayerAnswer ask_missing_player(const std::string&,
                                           const std::vector<std::string>&) override {
        throw std::logic_error("a participant is missing");
    }
    double ask_date(double, const std::string&) override {
        throw std::logic_error("a date is missing");
    }
    bool confirm(const std::string&) override { throw std::logic_error("a question was asked"); }
    void report(const std::string&) override { throw std::logic_error("a problem was reported"); }
};

// "Wczytaj": the register loaded, the state file read and linked, the standings made.
void BM_ContinueTournamentLogic(benchmark::State& bench) {
    const FixedClock clock(today());
    NoQuestions prompt;
    for (auto _ : bench) {
        AppState state;
        LoadStatus status = LoadStatus::declined;
        size_t lines = 0;
        timedLogic(bench, [&] {
            status = continue_tournament(state, data().dir(), kTournament, prompt, clock);
            if (status == LoadStatus::loaded)
                lines = show_standings(*state.current_tournament).size();
        });
        if (status != LoadStatus::loaded || static_cast<int>(lines) != kField) {
            bench.SkipWithError("the tournament was not continued");
            break;
        }
    }
}
UI_BENCH(BM_ContinueTournamentLogic);

// The Danish pairing of round 4, from "Nowa runda".
void BM_PairDanish(benchmark::State& bench) {
    for (auto _ : bench) {
        data().reset();
        Program program(*application);
        program.continueTournament();
        settle();
        if (!timed(
                bench, program, [&] { program.pairDanish(); },
                [&] { return program.lines("PairList") == kField / 2; }))
            break;
    }
    data().reset();
}
UI_BENCH(BM_PairDanish);

// Enter on a line of the pair list opens the score panel; Enter after the
// second score confirms it.
void BM_OpenTable(benchmark::State& bench) {
    data().reset();
    Program program(*application);
    program.continueTournament();
    program.pairDanish();
    settle();
    int line = 0;
    for (auto _ : bench) {
        program.selectPair(line++);
        if (!timed(
                bench, program, [&] { program.enter("PairList"); },
                [&] { return program.find("ScorePanel")->isVisible(); }))
            break;
        program.click("ScoreCancel");
    }
    data().reset();
}
UI_BENCH(BM_OpenTable);

void BM_ConfirmTable(benchmark::State& bench) {
    data().reset();
    Program program(*application);
    program.continueTournament();
    program.pairDanish();
    settle();
    int line = 0;
    for (auto _ : bench) {
        program.selectPair(line);
        program.enter("PairList");
        program.typeScores(300 + line, 250);
        ++line;
        if (!timed(
                bench, program, [&] { program.enter("Score2"); },
                [&] { return !program.find("ScorePanel")->isVisible(); }))
            break;
    }
    data().reset();
}
UI_BENCH(BM_ConfirmTable);

// "Akceptuj wyniki rundy" of round 4 with every table scored; the last table
// is confirmed on the screen, the others through the logic before it.
void BM_AcceptRound(benchmark::State& bench) {
    for (auto _ : bench) {
        data().reset();
        Program program(*application);
        program.continueTournament();
        program.pairDanish();
        for (int table = 0; table + 1 < kField / 2; ++table)
            enter_table_scores(program.state(), table, "300", std::to_string(200 + table % 200));
        program.selectPair(kField / 2 - 1);
        program.enter("PairList");
        program.typeScores(280, 290);
        program.enter("Score2");
        settle();
        program.messages().answerNext(true);
        if (!timed(
                bench, program, [&] { program.click("RoundOK"); },
                [&] { return program.lines("PairList") == 0; }))
            break;
    }
    data().reset();
}
UI_BENCH(BM_AcceptRound);

// The hall display at 1,000 participants: its redraw alone, of the pairing
// of round 4 and of the standings between rounds, and a confirmed score with
// the display open, timed until the display shows it (beside BM_ConfirmTable).
ui::HallDisplay* openHallDisplay(Program& program) {
    auto* button = program.find<QPushButton>("HallScreen");
    if (!button->isEnabled())
        throw std::logic_error("HallScreen is disabled");
    button->click();
    settle();
    return program.find<ui::HallDisplay>("HallDisplay");
}

void hallDisplayRedraw(benchmark::State& bench, bool roundOpen) {
    data().reset();
    Program program(*application);
    program.continueTournament();
    if (roundOpen)
        program.pairDanish();
    ui::HallDisplay* display = openHallDisplay(program);
    const QString title =
        roundOpen ? QStringLiteral("Bench - Runda 4") : QStringLiteral("Bench po 3 rundzie");
    for (auto _ : bench) {
        if (!timed(
                bench, program, [&] { display->redraw(); },
                [&] {
                    return program.find<QLabel>("HallTitle")->text() == title &&
                           program.find<QTableWidget>("HallTable")->rowCount() > 0;
                }))
            break;
    }
    display->close();
    data().reset();
}
void BM_HallDisplayRedrawPairing(benchmark::State& bench) {
    hallDisplayRedraw(bench, true);
}
UI_BENCH(BM_HallDisplayRedrawPairing);
void BM_HallDisplayRedrawStandings(benchmark::State& bench) {
    hallDisplayRedraw(bench, false);
}
UI_BENCH(BM_HallDisplayRedrawStandings);

void BM_ConfirmTableWithHallDisplay(benchmark::State& bench) {
    data().reset();
    Program program(*application);
    program.continueTournament();
    program.pairDanish();
    ui::HallDisplay* display = openHallDisplay(program);
    auto* table = program.find<QTableWidget>("HallTable");
    int line = 0;
    for (auto _ : bench) {
        program.selectPair(line);
        program.enter("PairList");
        program.typeScores(300 + line, 250);
        const QString shown = QStringLiteral("%1 : 250").arg(300 + line);
        const int row = line;
        ++line;
        if (!timed(
                bench, program, [&] { program.enter("Score2"); },
                [&] {
                    return row >= table->rowCount() ||
                           (table->item(row, 2) != nullptr && table->item(row, 2)->text() == shown);
                }))
            break;
    }
    display->close();
    data().reset();
}
UI_BENCH(BM_ConfirmTableWithHallDisplay);

// "Historia rankingu" for a selected player with 300 dated games: his whole
// record is read, both series computed and the chart window painted.
void BM_OpenRatingChart(benchmark::State& bench) {
    Program program(*application);
    program.click("PlayersButton");
    int line = -1;
    const PlayerList& players = program.state().register_list.players;
    for (size_t i = 0; i < players.size() && line < 0; ++i) {
        if (players[i]->stored_games == kMaxScalps)
            line = static_cast<int>(i);
    }
    if (line < 0) {
        bench.SkipWithError("no player with 300 games");
        return;
    }
    program.find<QListWidget>("PlayersList")->setCurrentRow(line);
    for (auto _ : bench) {
        const auto opened = [&] {
            auto* chart = program.find<ui::RatingChart>("RatingChart");
            return chart->isVisible() &&
                   chart->view()->model().series.games.size() == static_cast<size_t>(kMaxScalps);
        };
        if (!timed(
                bench, program, [&] { program.click("RatingHistory"); }, opened))
            break;
        program.click("ChartClose");
    }
}
UI_BENCH(BM_OpenRatingChart);

// The first open in a fresh process, as a director meets it: each sample is a
// child process of this program started on a fresh copy of the data folder,
// which prepares the screen the action starts from, times the action alone
// and prints its wall and processor milliseconds.
struct FirstOpen {
    const char* name;
    std::function<void(Program&)> prepare;
    std::function<void(Program&)> action;
    std::function<bool(Program&)> done;
};

// Adds a player and modifies another on the open player database.
void changeTwoPlayers(Program& p, const QString& added) {
    p.type("FirstName", QStringLiteral("Nowy"));
    p.type("Surname", added);
    p.type("Town", QStringLiteral("Toruń"));
    p.enter("Town");
    p.find<QListWidget>("PlayersList")->setCurrentRow(1200);
    p.type("Town", QStringLiteral("Gniezno"));
    p.messages().answerNext(true);
    p.click("ModifyPlayer");
}

const std::vector<FirstOpen>& firstOpens() {
    static const std::vector<FirstOpen> actions = {
        {"database", [](Program&) {}, [](Program& p) { p.click("PlayersButton"); },
         [](Program& p) { return p.lines("PlayersList") >= kPlayers; }},
        {"database_ok",
         [](Program& p) {
             p.click("PlayersButton");
             changeTwoPlayers(p, QStringLiteral("Gracz"));
         },
         [](Program& p) { p.click("PlayersOK"); },
         [](Program& p) { return p.find("MainPanel")->isVisible(); }},
        {"new_tournament", [](Program&) {}, [](Program& p) { p.click("TournamentButton"); },
         [](Program& p) { return p.lines("AllPlayerList") >= kPlayers; }},
        {"continue",
         [](Program& p) {
             p.click("LoadTour");
             p.type("NameE", QString::fromLatin1(kTournament));
         },
         [](Program& p) { p.click("LoadOK"); },
         [](Program& p) { return p.lines("ClassificationList") == kField; }},
    };
    return actions;
}

// How the child meets the action: the register read at the start beside the
// main menu as the program does it (or not), a save of the register by the
// player database's OK before it, and the director's pause before the click
// (after the screen it starts from is prepared, or since the read started).
struct FirstOpenWay {
    const char* name;
    bool readAtStart;
    bool afterSave;
    int pauseMs;
    bool pauseFromStart = false;
};

const std::vector<FirstOpenWay>& firstOpenWays() {
    static const std::vector<FirstOpenWay> ways = {
        // The screen reads the register itself, at once: the worst case.
        {"fresh", false, false, 0},
        // As the program starts: the register read beside the main menu, the
        // click a moment after the window shows.
        {"started", true, false, 300},
        // After the register files were replaced by a save, the click a
        // moment later, and at once.
        {"after_save", true, true, 300},
        {"after_save_at_once", true, true, 0},
        // The click while the read started with the program is still under
        // way: the screen waits for it instead of reading the files beside it.
        {"started_early", true, false, 60, true},
    };
    return ways;
}

// In the child: the action named, met the way named, timed; "wall cpu" on
// standard output, or "failed" with the reason.
int runFirstOpen(const std::string& name, const std::string& wayName) {
    const FirstOpenWay* way = nullptr;
    for (const FirstOpenWay& candidate : firstOpenWays()) {
        if (wayName == candidate.name)
            way = &candidate;
    }
    for (const FirstOpen& action : firstOpens()) {
        if (name != action.name || way == nullptr)
            continue;
        Program program(*application);
        QElapsedTimer sinceStart;
        sinceStart.start();
        if (way->readAtStart)
            program.startReadingRegister();
        if (way->afterSave) {
            program.waitForHeap();
            program.click("PlayersButton");
            changeTwoPlayers(program, QStringLiteral("Zapisany"));
            program.click("PlayersOK");
            settle();
            if (!program.find("MainPanel")->isVisible()) {
                std::printf("failed the save before the action\n");
                return 1;
            }
        }
        action.prepare(program);
        program.messages().clear();
        if (way->pauseFromStart) {
            // The player database's OK needs the database open first, which
            // joins the read: its click then comes as soon as it can.
            const qint64 left = way->pauseMs - sinceStart.elapsed();
            if (left > 0)
                QTest::qWait(static_cast<int>(left));
        } else if (way->pauseMs > 0) {
            QTest::qWait(way->pauseMs);
        }
        settle();
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        action.action(program);
        settle();
        const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const double cpu = (processCpuSeconds() - cpuBefore) * 1e3;
        for (const ui::test::ShownMessage& shown : program.messages().shown()) {
            if (shown.caption == ui::captionOf(ui::MessageKind::error)) {
                std::printf("failed %s\n", shown.text.toStdString().c_str());
                return 1;
            }
        }
        if (!action.done(program)) {
            std::printf("failed the action did not do its work\n");
            return 1;
        }
        std::printf("%.3f %.3f\n", wall, cpu);
        return 0;
    }
    std::printf("failed no such action\n");
    return 1;
}

void BM_FirstOpen(benchmark::State& bench, const std::string& name, const std::string& way) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (auto _ : bench) {
        data().reset();
        countLoadAverage(bench);
        const std::string command = "'" + self + "' --first-open=" + name + " --way=" + way +
                                    " --data-folder='" + data().dir().string() + "'";
        std::FILE* child = ::popen(command.c_str(), "r");
        char line[512] = {};
        const bool read = child != nullptr && std::fgets(line, sizeof line, child) != nullptr;
        const int status = child != nullptr ? ::pclose(child) : -1;
        double wall = 0;
        double cpu = 0;
        if (!read || status != 0 || std::sscanf(line, "%lf %lf", &wall, &cpu) != 2) {
            static std::string text;
            text = std::string("the child failed: ") + line;
            bench.SkipWithError(text.c_str());
            break;
        }
        bench.SetIterationTime(wall / 1e3);
        auto [counter, added] = bench.counters.try_emplace(
            "action_cpu_ms", benchmark::Counter(0, benchmark::Counter::kAvgIterations));
        counter->second.value += cpu;
    }
    data().reset();
}

// One process per sample; the median of five samples is the figure.
void registerFirstOpens() {
    for (const FirstOpenWay& way : firstOpenWays()) {
        for (const FirstOpen& action : firstOpens()) {
            const std::string name = action.name;
            const std::string wayName = way.name;
            benchmark::RegisterBenchmark(
                ("BM_FirstOpen/" + wayName + "/" + name).c_str(),
                [name, wayName](benchmark::State& bench) { BM_FirstOpen(bench, name, wayName); })
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

// The offscreen platform warns on every window that sizes itself; nothing
// else is held back.
QtMessageHandler& standardHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("does not support propagateSizeHints")))
        return;
    if (standardHandler() != nullptr)
        standardHandler()(type, context, message);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler() = qInstallMessageHandler(quietPlatform);
    ui::SelvanoApplication app(argc, argv);
    application = &app;
    // A panel ignores presses for a double-click interval after it opens; the
    // benchmark clicks at machine speed, as the screen tests do.
    ui::test::clickAtMachineSpeed();
    // A child started by a first-open benchmark: one action, then out.
    std::string firstOpen;
    std::string way = "fresh";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--first-open="))
            firstOpen = argument.substr(13);
        else if (argument.starts_with("--way="))
            way = argument.substr(6);
        else if (argument.starts_with("--data-folder="))
            childFolder() = argument.substr(14);
    }
    if (!firstOpen.empty())
        return runFirstOpen(firstOpen, way);
    registerFirstOpens();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
