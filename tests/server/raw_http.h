// Plain sockets for the page server's tests: requests sent byte for byte as
// written (no client library rewrites a target), answers read until the
// server closes or the time is up.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace selvano::test {

// A connected socket to 127.0.0.1:port, or -1 when the connection is refused.
int connect_loopback(int port);

class RawConnection {
  public:
    explicit RawConnection(int port) : socket_(connect_loopback(port)) {}
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return socket_ >= 0; }
    bool send(const std::string& bytes);
    // What arrives until the server closes the connection or `limit` passes;
    // nullopt when nothing arrived at all before the limit.
    std::optional<std::string> receive_until_closed(std::chrono::milliseconds limit);
    // Whether the server closed or reset the connection within `limit`.
    bool closed_by_server_within(std::chrono::milliseconds limit);
    void close();

  private:
    int socket_;
};

// Sends one request with "Connection: close" and returns the whole answer.
std::string exchange(int port, const std::string& method, const std::string& target,
                     const std::string& extra_headers = {});

// The status code of an answer ("HTTP/1.1 404 Not Found" -> 404), 0 when none.
int status_of(const std::string& answer);
// The value of a header of an answer, empty when it has none.
std::string header_of(const std::string& answer, const std::string& name);
// What follows the blank line after the headers.
std::string body_of(const std::string& answer);

}  // namespace selvano::test
