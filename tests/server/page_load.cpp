/*
 * Drives a bounded HTTP load against a loopback server from a pool of threads and sums up the
 * answers and their latencies. Each client thread claims request numbers from one shared atomic
 * counter until the plan's total is taken or the deadline passes. It opens a keep-alive connection
 * for a fixed number of requests at a time. Counts, entity tags and latencies stay private to each
 * thread and are merged under one mutex only when the thread ends. After every thread joins, the
 * merged latencies are sorted to read the median, the 99th percentile and the maximum.
 */
#include "page_load.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace selvano::test {

LoadFigures run_page_load(const LoadPlan& plan) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + plan.time_limit;
    // Shared ticket counter: fetch_add hands out each number once, so across all clients at most
    // plan.requests requests are sent.
    std::atomic<int> next{0};
    std::atomic<bool> out_of_time{false};
    std::mutex merge;
    LoadFigures figures;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(plan.requests));

    auto client = [&](int number) {
        std::vector<double> mine;
        std::map<std::string, std::string> etags;
        int answered = 0, not_modified = 0, errors = 0;
        std::string first_error;
        // Starting at the client's own number spreads the first pages. With 5 paths, client 7
        // begins at path 2.
        int visit = number;
        // Phones that pause start spread over one pause, as a hall's do.
        if (plan.pause.count() > 0)
            std::this_thread::sleep_for(plan.pause * number / std::max(plan.clients, 1));
        // This check is only a hint; the real claim is the fetch_add below, so a round may end at
        // once when another client took the last number.
        while (next.load() < plan.requests) {
            httplib::Client connection("127.0.0.1", plan.port);
            connection.set_keep_alive(true);
            connection.set_url_encode(false);
            connection.set_connection_timeout(10, 0);
            connection.set_read_timeout(10, 0);
            for (int i = 0; i < plan.requests_per_connection; ++i) {
                // The deadline is checked before each request. The flag set here also ends the
                // outer loop of this client, and other clients see the deadline through their own
                // check.
                if (Clock::now() > deadline) {
                    out_of_time = true;
                    break;
                }
                if (plan.pause.count() > 0)
                    std::this_thread::sleep_for(plan.pause);
                const int taken = next.fetch_add(1);
                // Another client took the last numbers. The failed claim still advanced the
                // counter, which then ends every outer loop.
                if (taken >= plan.requests)
                    break;
                const std::string& path =
                    plan.paths[static_cast<std::size_t>(visit++) % plan.paths.size()];
                httplib::Headers headers;
                const auto known = etags.find(path);
                // The first visit to a path is always unconditional. Later visits send the held
                // tag only on even tickets, so roughly half of the repeat requests are
                // conditional.
                const bool conditional = known != etags.end() && taken % 2 == 0;
                if (conditional)
                    headers.emplace("If-None-Match", known->second);
                const auto sent = Clock::now();
                const httplib::Result result = connection.Get(path.c_str(), headers);
                // Latency is recorded for every attempt, errors included.
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (result && result->status == 200) {
                    ++answered;
                    etags[path] = result->get_header_value("ETag");
                } else if (result && result->status == 304 && conditional) {
                    ++answered;
                    ++not_modified;
                } else {
                    ++errors;
                    // Only the first error of this client is kept, for example "/styl.css: status
                    // 404".
                    if (first_error.empty())
                        first_error = result ? path + ": status " + std::to_string(result->status)
                                             : path + ": " + httplib::to_string(result.error());
                }
            }
            if (out_of_time)
                break;
        }
        std::lock_guard lock(merge);
        figures.answered += answered;
        figures.not_modified += not_modified;
        figures.errors += errors;
        // Across threads, the first non-empty error in merge order wins.
        if (figures.first_error.empty())
            figures.first_error = first_error;
        latencies.insert(latencies.end(), mine.begin(), mine.end());
    };

    std::vector<std::thread> clients;
    clients.reserve(static_cast<std::size_t>(plan.clients));
    for (int i = 0; i < plan.clients; ++i)
        clients.emplace_back(client, i);
    for (std::thread& each : clients)
        each.join();

    figures.timed_out = out_of_time;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // With no latencies the three figures stay 0, and size() - 1 is never taken on an empty
    // vector.
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        // Index by truncation: with 1200 latencies, 0.50 picks index 599 (599.5) and 0.99 picks
        // index 1187 (1187.01).
        auto at = [&](double share) {
            const auto index =
                static_cast<std::size_t>(share * static_cast<double>(latencies.size() - 1));
            return latencies[index];
        };
        figures.p50_ms = at(0.50);
        figures.p99_ms = at(0.99);
        figures.max_ms = latencies.back();
    }
    return figures;
}

// Scans whitespace-separated words for "VmRSS:" and reads the number after it. Returns 0 when the
// file cannot be read or the field is absent.
long resident_kilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

}  // namespace selvano::test
