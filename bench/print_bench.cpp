// Printing the standings of a large event: 1,000 participants after 30
// Danish rounds played through the logic. The preview (the report read,
// laid out and painted into Qt's print preview) and the PDF (made and
// written through a work file) beside writing the same standings text file.
// Runs on the offscreen platform; the figures compare within one machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/atomic_file.h"
#include "reports/printable_reports.h"
#include "reports/round_reports.h"
#include "round/standings.h"
#include "ui/report_painter.h"

#include "played_field.h"

namespace {

namespace fs = std::filesystem;
using namespace selvano;

constexpr int kField = 1000;
constexpr int kRounds = 30;

// The tournament after its 30th acceptance, with its reports in the folder.
class PlayedEvent {
  public:
    PlayedEvent() {
        // "Łukasz Zieliński" of "Gdańsk" in the program's code page.
        state_ = bench::played_field(dir_.path(), kRounds, kField,
                                     {"\xA3ukasz", "Zieli\xF1ski", "Gda\xF1sk"});
        const tournament_& t = *state_.current_tournament;
        const std::vector<PrintableReport> reports = tournament_printouts(dir_.path(), t, false);
        if (reports.empty() || reports.front().kind != PrintableKind::standings)
            throw std::runtime_error("no standings after round 30");
        standings_ = reports.front();
    }

    const fs::path& dir() const { return dir_.path(); }
    AppState& state() { return state_; }
    const PrintableReport& standings() const { return standings_; }

  private:
    bench::BenchDir dir_{"selvano-print"};
    AppState state_;
    PrintableReport standings_;
};

PlayedEvent& event() {
    static PlayedEvent played;
    return played;
}

ui::ReportPainter readStandings() {
    PlayedEvent& played = event();
    const std::vector<std::string> lines = printout_lines(played.standings(), played.state());
    return ui::ReportPainter(lines, printout_shape(PrintableKind::standings, lines),
                             QStringLiteral("Bench po 30 rundzie"));
}

// The yardstick: the standings text made and written as the acceptance writes it.
void BM_WriteStandingsText(benchmark::State& bench) {
    PlayedEvent& played = event();
    tournament_& t = *played.state().current_tournament;
    for (auto _ : bench) {
        std::vector<participant_*> ordered = merge_withdrawn(t);
        order_by_points(ordered);
        write_standings_report(played.dir(), t, kRounds, ordered, ReportMode::at_acceptance);
    }
}
BENCHMARK(BM_WriteStandingsText)->Unit(benchmark::kMillisecond);

// "Podgląd": the file read, laid out and every page painted into the preview.
void BM_PreviewStandings(benchmark::State& bench) {
    int pages = 0;
    for (auto _ : bench) {
        const ui::ReportPainter report = readStandings();
        QPrinter printer(QPrinter::HighResolution);
        report.prepare(printer);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&report](QPrinter* shown) { report.paint(*shown); });
        preview.updatePreview();
        pages = preview.pageCount();
    }
    bench.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewStandings)->Unit(benchmark::kMillisecond);

// "Zapisz jako PDF": the file read, the document made and written through a work file.
void BM_PdfStandings(benchmark::State& bench) {
    const fs::path target = event().dir() / "Bench30.pdf";
    std::size_t bytes = 0;
    for (auto _ : bench) {
        const QByteArray document = readStandings().pdf();
        fs::path work = target;
        work += ".tmp";
        write_file_atomically(
            target, work,
            std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
        bytes = static_cast<std::size_t>(document.size());
    }
    bench.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfStandings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    event();  // played once, before any clock runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
