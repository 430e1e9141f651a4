#pragma once
// The server's transport: event loops (Boost.Asio over epoll, one per core the process may use)
// that read, parse (Boost.Beast's HTTP parser) and write every connection as a state machine, and
// a pool of workers that only runs the routes. A connection waiting for bytes, or for its client
// to read, holds no thread, so thousands may be open; the limits of TransportLimits bound what each
// may take.

#include <memory>
#include <string>

#include "gameserver/Transport.h"

namespace gameserver {

class EventTransport final : public Transport {
  public:
    explicit EventTransport(TransportLimits limits);
    ~EventTransport() override;

    int Bind(const std::string& host, int port) override;
    void Start() override;
    void Stop() override;

    // Connections open now (for the tests and the load tool).
    int OpenConnections() const;

  private:
    class Connection;
    struct Loop;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace gameserver
