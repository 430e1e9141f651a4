#pragma once
// The server's HTTP transport: cpp-httplib's routing and parsing over connections whose use is
// bounded, so slow or greedy clients cannot take the server from the others.
//
// - A source address may hold `connectionsPerAddress` connections at once; a connection over that
//   is answered HTTP 503 and closed at once.
// - A request's head and body must arrive within `requestSeconds` of its first byte (a client that
//   sends a byte now and then is cut off), each read or write within `ioSeconds`, and the next
//   request of a kept-alive connection within `idleSeconds`.
// - Bodies over `maxBody` are refused with 413, errors of the routes answered as JSON.
//
// These bound waits on sockets, so they run on the steady clock like the socket time-outs.

#include <httplib.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gameserver {

struct TransportLimits {
    int threads = 64;
    int connectionsPerAddress = 16;
    double requestSeconds = 10;
    double ioSeconds = 5;
    double idleSeconds = 1;
    std::size_t maxBody = 64 * 1024;
};

class Transport : public httplib::Server {
  public:
    explicit Transport(TransportLimits limits);

    const TransportLimits& Limits() const { return _limits; }

    // Binds like httplib::Server and lets a burst of connections wait in the kernel's queue
    // rather than be dropped (the library's queue holds 5). The port, or -1.
    int Bind(const std::string& host, int port);

  private:
    bool process_and_close_socket(socket_t sock) override;
    bool Admit(const std::string& address);
    void Release(const std::string& address);
    bool Stopping() const { return svr_sock_ == INVALID_SOCKET; }

    TransportLimits _limits;
    std::mutex _mutex;
    std::unordered_map<std::string, int> _open;  // connections by source address
};

}  // namespace gameserver
