#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace selvano::test {

// Returns the connected socket, or -1 when either the socket or the connect call fails. On failure
// the socket is closed first.
int connect_loopback(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address are put in network byte order.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

RawConnection::~RawConnection() {
    close();
}

// Setting -1 after closing makes a second call, such as the destructor's, do nothing.
void RawConnection::close() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. The
        // loop resends whatever a partial send left over.
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the peer closes (recv gives 0), an error occurs or the limit passes. It returns
// nullopt only when nothing at all arrived, so on a kept-alive connection the answer is still
// returned once time runs out.
std::optional<std::string> RawConnection::receive_until_closed(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string received;
    bool any = false;
    for (;;) {
        // The remaining time is recomputed on each pass, so the total wait never exceeds the
        // limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{socket_, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        any = true;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    if (!any)
        return std::nullopt;
    return received;
}

// A timeout gives false. Once readable, a peek returning 0 or an error means closed, while pending
// data means the connection is still open.
bool RawConnection::closed_by_server_within(std::chrono::milliseconds limit) {
    pollfd wait{socket_, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(limit.count())) <= 0)
        return false;
    // An orderly close reads as the end, a connection never accepted as a reset.
    char byte;
    return ::recv(socket_, &byte, 1, MSG_PEEK) <= 0;
}

std::string exchange(int port, const std::string& method, const std::string& target,
                     const std::string& extra_headers) {
    RawConnection connection(port);
    if (!connection.connected())
        return {};
    // "Connection: close" first: the server has read it even when a later header is refused.
    connection.send(method + " " + target +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra_headers +
                    "\r\n");
    return connection.receive_until_closed(std::chrono::seconds(5)).value_or("");
}

// "HTTP/1.1 404 Not Found" gives 404. Anything not starting with "HTTP/1." gives 0.
int status_of(const std::string& answer) {
    const std::size_t space = answer.find(' ');
    if (!answer.starts_with("HTTP/1.") || space == std::string::npos)
        return 0;
    return std::atoi(answer.c_str() + space + 1);
}

// Walks the lines after the status line up to the blank line and matches the name without regard
// to case. The colon must sit exactly at the name's length, so "ETag" cannot match "ETags".
// Leading spaces of the value are skipped, so "etag: \"ab\"" gives "\"ab\"", and the first match
// wins.
std::string header_of(const std::string& answer, const std::string& name) {
    const std::size_t end = answer.find("\r\n\r\n");
    std::size_t line = answer.find("\r\n");
    // Without a blank line, end is npos and every line is scanned.
    while (line != std::string::npos && line < end) {
        const std::size_t next = answer.find("\r\n", line + 2);
        const std::string text = answer.substr(line + 2, next - line - 2);
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos && colon == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < colon; ++i)
                same = same && std::tolower(static_cast<unsigned char>(text[i])) ==
                                   std::tolower(static_cast<unsigned char>(name[i]));
            if (same) {
                std::size_t value = colon + 1;
                while (value < text.size() && text[value] == ' ')
                    ++value;
                return text.substr(value);
            }
        }
        line = next;
    }
    return {};
}

std::string body_of(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    // The body is everything after the first blank line, or empty when there is none.
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

}  // namespace selvano::test
