#pragma once
// Raw TCP connections to a server under test, from any address of the loopback network, for the
// tests that need to send what no HTTP client would (a byte at a time, floods, half a request).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace gameserver::test {

// A TCP connection to the server from `source` (any address of the loopback network); -1 when it
// cannot be made.
inline int Connection(int port, const char* source) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    // The port is picked at connect, for the whole address pair: one picked at bind may be one whose
    // last connection to the server is still closing, and the connect then waits a second.
    const int one = 1;
    setsockopt(sock, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    if (bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(sock, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// Sends one request on `sock` and waits (10 s at most) for the first bytes of its answer: the server
// has then taken the connection on.
inline bool Served(int sock) {
    const std::string request = "GET /api/version/ HTTP/1.1\r\nHost: x\r\n\r\n";
    if (send(sock, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return false;
    timeval timeout{10, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[512];
    return recv(sock, buffer, sizeof buffer, 0) > 0;
}

// True when the server closed the connection (or cut it) within `seconds`; what it sent first is
// appended to `received`.
inline bool ClosedWithin(int sock, double seconds, std::string* received = nullptr) {
    timeval timeout{static_cast<time_t>(seconds), 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[512];
    while (true) {
        const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
        if (n == 0) return true;
        if (n < 0) return errno == ECONNRESET;
        if (received) received->append(buffer, static_cast<std::size_t>(n));
    }
}

// The loopback address of number `n` (127.1.0.1, 127.1.0.2, …), so many connections come from as
// many addresses.
inline std::string LoopbackAddress(int n) {
    return "127.1." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
}

}  // namespace gameserver::test
