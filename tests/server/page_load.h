// Phones polling the page server: many clients at once over loopback, each
// visiting a few pages per connection as a browser does, half of the requests
// conditional on the entity tag the client already holds. Bounded in count and
// in time; used by the tests with small counts and by the benchmark in full.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace selvano::test {

struct LoadPlan {
    int port = 0;
    int clients = 10;
    int requests = 200;               // in all, shared by the clients
    int requests_per_connection = 4;  // then the client opens a new connection
    std::vector<std::string> paths;   // visited in turn
    // A phone's pause between two of its requests (someone reading the page);
    // none: every client asks again the moment it has its answer.
    std::chrono::milliseconds pause{0};
    std::chrono::seconds time_limit{60};
};

struct LoadFigures {
    int answered = 0;      // 200 or 304
    int not_modified = 0;  // of those, 304
    int errors = 0;        // no answer, or another status
    bool timed_out = false;
    std::string first_error;
    double seconds = 0;
    double p50_ms = 0, p99_ms = 0, max_ms = 0;
};

LoadFigures run_page_load(const LoadPlan& plan);

// Resident memory of this process in kilobytes (VmRSS).
long resident_kilobytes();

}  // namespace selvano::test
