// What the archive benchmarks and their memory probe share: the archive
// screen opened over a data folder, the day of the rebuild, and the resident
// memory of the process.
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/app_state.h"
#include "core/dates.h"
#include "storage/archive_list.h"

#include "no_questions.h"

namespace selvano::bench {

inline double rebuild_day() {
    return date_from_ymd(2030, 12, 15) + 0.6;
}

// The archive screen opened over `dir`, as the director has it before a
// rebuild: the register and baza.stt read from the files.
inline void open_archive_screen(AppState& state, const std::filesystem::path& dir) {
    state.settings.RANK_DAYS = 365;  // as the generator made the archive
    NoQuestions prompt;
    const FixedClock clock{rebuild_day()};
    if (open_archive(state, dir, prompt, clock) != ArchiveOpen::opened)
        throw std::runtime_error("the archive could not be opened");
}

// The resident memory now and its peak since the last reset, in megabytes.
struct Resident {
    double now = 0;
    double peak = 0;
};

inline Resident resident_mb() {
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const auto value = [&line] { return std::strtod(line.c_str() + 6, nullptr) / 1024.0; };
        if (line.rfind("VmRSS:", 0) == 0)
            resident.now = value();
        else if (line.rfind("VmHWM:", 0) == 0)
            resident.peak = value();
    }
    return resident;
}

// The process's CPU time so far in milliseconds, in user mode and in the
// kernel (every thread): the floor's CPU is mostly the kernel's writing, the
// rebuild's mostly its own work.
struct CpuTime {
    double user = 0;
    double kernel = 0;
};

inline CpuTime cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

// Starts a new peak at the present resident memory (Linux).
inline void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace selvano::bench
