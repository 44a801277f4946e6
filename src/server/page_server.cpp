#include "server/page_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include "server/background_priority.h"
#include "server/connection_pool.h"
#include "server/http_cache.h"
#include "server/page_request.h"

namespace selvano::server {
namespace {

// Headers the library adds to every request before our handler sees it.
constexpr const char* kAddedHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

std::size_t header_bytes(const httplib::Request& request) {
    std::size_t bytes = 0;
    for (const auto& [name, value] : request.headers)
        bytes += name.size() + value.size() + 4;  // "name: value\r\n"
    for (const char* added : kAddedHeaders) {
        const auto found = request.headers.find(added);
        if (found != request.headers.end())
            bytes -= found->first.size() + found->second.size() + 4;
    }
    return bytes;
}

void plain_answer(httplib::Response& response, int status, const char* text) {
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
}

// A request that declares a body: the library reads it (up to the payload
// limit) before a handler answers 405, so the next request on the connection
// starts clean. One without a declared body is answered at once: the library
// would wait for a POST's body until the connection closes.
bool declares_body(const httplib::Request& request) {
    const bool routed = request.method == "POST" || request.method == "PUT" ||
                        request.method == "PATCH" || request.method == "DELETE";
    const std::string length = request.get_header_value("Content-Length");
    return routed &&
           ((!length.empty() && length != "0") || request.has_header("Transfer-Encoding"));
}

}  // namespace

struct PageServer::Running {
    ConnectionGate gate;
    httplib::Server http;
    std::thread listener;
    int listening_socket = -1;
};

PageServer::PageServer(ServerLimits limits)
    : limits_(limits), pages_(std::make_shared<PageSnapshot>()) {}

PageServer::~PageServer() {
    stop();
    answer_threads_finished();
}

void PageServer::answer_threads_finished() {
    for (std::future<void>& each : retiring_)
        each.wait();
    retiring_.clear();
}

std::shared_ptr<const PageSnapshot> PageServer::pages() const {
    std::lock_guard lock(pages_mutex_);
    return pages_;
}

void PageServer::serve(std::shared_ptr<const PageSnapshot> pages) {
    std::lock_guard lock(pages_mutex_);
    pages_ = std::move(pages);
}

void PageServer::reload(const std::filesystem::path& www) {
    // Only this thread replaces the pages, so the ones served now stay
    // whole while the unchanged ones are taken over from them.
    const std::shared_ptr<const PageSnapshot> now = pages();
    serve(read_page_snapshot(www, now.get()));
}

bool PageServer::start(int port, const std::string& host) {
    stop();
    // Stopped servers that have finished are let go; one still finishing a
    // slow answer is left to finish on its own.
    std::erase_if(retiring_, [](const std::future<void>& each) {
        return each.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // A phone that goes away in the middle of an answer must not end the
    // program: the write then fails with an error instead of a signal.
    std::signal(SIGPIPE, SIG_IGN);

    auto run = std::make_unique<Running>();
    httplib::Server& http = run->http;
    Running* raw = run.get();
    const ServerLimits limits = limits_;
    http.new_task_queue = [raw, limits] {
        return new ConnectionPool(limits.connections, raw->gate);
    };
    http.set_keep_alive_timeout(limits.idle_seconds);
    http.set_keep_alive_max_count(100);
    http.set_read_timeout(limits.idle_seconds, 0);
    http.set_write_timeout(limits.idle_seconds, 0);
    http.set_payload_max_length(limits.header_bytes);
    // Small answers go out at once instead of waiting for the phone's
    // acknowledgement of the headers (connections inherit it from the port).
    http.set_tcp_nodelay(true);
    // SO_REUSEADDR alone: the library's default SO_REUSEPORT would let a
    // second program open the same port unnoticed.
    http.set_socket_options([raw](socket_t socket) {
        raw->listening_socket = socket;
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    http.set_pre_routing_handler([this, limits](const httplib::Request& request,
                                                httplib::Response& response) {
        if (header_bytes(request) > limits.header_bytes) {
            plain_answer(response, 431, "Za długie nagłówki żądania.");
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        const PageRequest wanted = map_page_request(request.method, request.target);
        if (wanted.outcome == PageRequest::Outcome::not_allowed) {
            if (declares_body(request))
                return httplib::Server::HandlerResponse::Unhandled;
            plain_answer(response, 405, "Tylko odczyt.");
            response.set_header("Allow", "GET, HEAD");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::shared_ptr<const PageSnapshot> snapshot = pages();
        if (wanted.outcome == PageRequest::Outcome::not_found) {
            plain_answer(response, 404, "Nie ma takiej strony.");
            return httplib::Server::HandlerResponse::Handled;
        }
        const auto found = snapshot->find(wanted.name);
        if (found == snapshot->end()) {
            plain_answer(response, 404,
                         snapshot->empty() ? "Strony turnieju nie zostały jeszcze zapisane."
                                           : "Nie ma takiej strony.");
            return httplib::Server::HandlerResponse::Handled;
        }
        const Page& page = found->second;
        response.set_header("ETag", page.etag);
        response.set_header("Cache-Control", "no-cache");
        if (page.content_type.starts_with("text/html"))
            response.set_header("Refresh", std::to_string(limits.refresh_seconds));
        if (etag_matches(request.get_header_value("If-None-Match"), page.etag)) {
            response.status = 304;
            return httplib::Server::HandlerResponse::Handled;
        }
        response.status = 200;
        // Sent from the snapshot as it is: no copy per request, and no
        // compression (the library would compress every answer anew).
        response.set_content_provider(
            page.body->size(), page.content_type,
            [body = page.body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(body->data() + offset, length);
            });
        return httplib::Server::HandlerResponse::Handled;
    });
    // Reached only by the methods that may carry a body, once it is read.
    const auto refuse = [](const httplib::Request&, httplib::Response& response) {
        plain_answer(response, 405, "Tylko odczyt.");
        response.set_header("Allow", "GET, HEAD");
    };
    http.Post(".*", refuse);
    http.Put(".*", refuse);
    http.Patch(".*", refuse);
    http.Delete(".*", refuse);

    int opened = port;
    if (port == 0) {
        opened = http.bind_to_any_port(host);
        if (opened <= 0)
            return false;
    } else if (!http.bind_to_port(host, port)) {
        return false;
    }
    // The library listens with a queue of 5: a room of phones arriving at once
    // would see refused or slow connections, so the queue is widened.
    if (raw->listening_socket >= 0)
        ::listen(raw->listening_socket, SOMAXCONN);

    run->listener = std::thread([raw] {
        yield_to_foreground();
        raw->http.listen_after_bind();
    });
    // stop() does nothing until the accepting loop runs: wait for it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http.is_running() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    running_ = std::move(run);
    port_ = opened;
    return true;
}

void PageServer::stop() {
    if (!running_)
        return;
    running_->http.stop();  // the listening port is closed here
    running_->gate.open_for_stop();
    // Connections in the middle of a request end within the read timeout;
    // the screens do not wait for them.
    retiring_.push_back(
        std::async(std::launch::async, [run = std::move(running_)] { run->listener.join(); }));
}

}  // namespace selvano::server
