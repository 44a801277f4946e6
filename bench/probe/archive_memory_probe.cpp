// The memory of opening the archive screen and rebuilding the rankings, in a
// process of its own: nothing another benchmark freed is there to be reused.
// Usage: archive_memory_probe <data folder>. Prints the rise of resident
// memory in megabytes once the archive is loaded and at the peak of the
// rebuild: "<loaded> <peak>".
#include <cstdio>
#include <exception>

#include "../archive_bench_support.h"
#include "core/file_commit.h"
#include "ranking/ranking_rebuild.h"

int main(int argc, char** argv) {
    using namespace selvano;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    try {
        bench::reset_peak();
        const double start = bench::resident_mb().now;
        AppState state;
        bench::open_archive_screen(state, argv[1]);
        const double loaded = bench::resident_mb().now - start;
        const FixedClock clock{bench::rebuild_day()};
        if (!rebuild_rankings(state, argv[1], clock, nullptr).failures.empty()) {
            std::fprintf(stderr, "a file could not be written\n");
            return 1;
        }
        std::printf("%.3f %.3f\n", loaded, bench::resident_mb().peak - start);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
