// The read-only page server of "Wyniki w sieci": answers the phones of the
// hall with the pages of the current tournament, from a snapshot of the www/
// folder taken when the pages were written. Runs in threads of its own (the
// HTTP library's), so serving never waits on the screens nor they on it.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/page_snapshot.h"

namespace selvano::server {

struct ServerLimits {
    std::size_t connections = 256;    // open at once; more phones wait for a free one
    int idle_seconds = 10;            // a connection silent this long is closed
    std::size_t header_bytes = 8192;  // a request with longer headers is refused
    // Seconds after which a phone's browser asks again (the Refresh header).
    int refresh_seconds = 30;
};

class PageServer {
  public:
    explicit PageServer(ServerLimits limits = {});
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;
    ~PageServer();

    // Opens `port` on `host` ("0.0.0.0": every IPv4 address of the machine);
    // port 0 takes a free one. False when the port cannot be opened (another
    // program holds it, or it is not allowed); nothing runs then. A running
    // server is stopped first.
    bool start(int port, const std::string& host = "0.0.0.0");

    // Closes the port at once: a phone that connects afterwards is refused.
    // Answers under way finish in the background.
    void stop();

    bool running() const { return running_ != nullptr; }
    // The port opened by the last start (the one taken for port 0).
    int port() const { return port_; }

    // Takes the pages of `www` as they are now and serves them from here on;
    // called after the pages are written. Throws FileReadError naming a page
    // that cannot be read, and the pages served before stay.
    void reload(const std::filesystem::path& www);
    void serve(std::shared_ptr<const PageSnapshot> pages);
    std::shared_ptr<const PageSnapshot> pages() const;

  private:
    struct Running;
    void answer_threads_finished();

    ServerLimits limits_;
    std::unique_ptr<Running> running_;
    int port_ = 0;
    // Stopped servers whose connections are still finishing.
    std::vector<std::future<void>> retiring_;
    mutable std::mutex pages_mutex_;
    std::shared_ptr<const PageSnapshot> pages_;
};

}  // namespace selvano::server
