// The web pages of a round at 1,000 participants after 30 rounds, beside the
// round's text reports: each made from the records and written through a
// save of several files, as the acceptance writes them. The pages are the
// results and the standings of the round, the pairing of the next one, the
// cross-table of all 30 rounds, the index and the stylesheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "core/file_commit.h"
#include "reports/cross_table.h"
#include "reports/round_reports.h"
#include "reports/tournament_folder.h"
#include "reports/web_pages.h"
#include "reports/write_failures.h"
#include "round/standings.h"

#include "played_field.h"

namespace {

using namespace selvano;

constexpr int kField = 1000;
constexpr int kRounds = 30;

// 30 Danish rounds played through the logic (which writes every report and
// page on the way), then shared by the benchmarks.
struct PlayedField {
    bench::BenchDir dir{"selvano-web-bench"};
    AppState state;
    std::vector<participant_*> ordered;

    PlayedField() : state(bench::played_field(dir.path(), kRounds, kField)) {
        const tournament_& t = *state.current_tournament;
        ordered = merge_withdrawn(t);
        order_by_points(ordered);
    }
};

PlayedField& field() {
    static PlayedField played;
    return played;
}

void BM_RoundTextReportsAfter30Rounds(benchmark::State& bench) {
    PlayedField& f = field();
    const tournament_& t = *f.state.current_tournament;
    const round_& last = *t.rounds.back();
    for (auto _ : bench) {
        FileCommit files(f.dir.path());
        stage_round_report(files, t.name, kRounds, "",
                           standings_report_text(t, kRounds, f.ordered, ReportMode::at_acceptance));
        stage_round_report(
            files, t.name, kRounds, "W",
            results_report_text(t, kRounds, last.pairs, last.scores, ReportMode::at_acceptance));
        files.commit();
    }
}
BENCHMARK(BM_RoundTextReportsAfter30Rounds)->Unit(benchmark::kMillisecond);

void BM_RoundWebPagesAfter30Rounds(benchmark::State& bench) {
    PlayedField& f = field();
    const tournament_& t = *f.state.current_tournament;
    const round_& last = *t.rounds.back();
    size_t bytes = 0;
    for (auto _ : bench) {
        std::vector<WebPage> pages = round_pages(t, last, f.ordered, ReportMode::at_acceptance);
        for (WebPage& page : tournament_pages(t, f.ordered, WebIndex{}))
            pages.push_back(std::move(page));
        for (WebPage& page : pairing_pages(t, last.pairs))
            pages.push_back(std::move(page));
        bytes = 0;
        for (const WebPage& page : pages)
            bytes += page.html.size();
        FileCommit files(f.dir.path());
        WriteFailures failures;
        stage_web_pages(files, t.name, pages, failures);
        files.commit();
        if (!failures.empty()) {
            bench.SkipWithError("a page could not be written");
            break;
        }
    }
    bench.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RoundWebPagesAfter30Rounds)->Unit(benchmark::kMillisecond);

// The cross-table's model alone: 1,000 rows of 30 games.
void BM_CrossTableAfter30Rounds(benchmark::State& bench) {
    PlayedField& f = field();
    for (auto _ : bench) {
        const ReportTable table = cross_table(*f.state.current_tournament, f.ordered);
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_CrossTableAfter30Rounds)->Unit(benchmark::kMillisecond);

}  // namespace
