#pragma once
// The transport of a worker per connection (cpp-httplib's thread pool): each open connection holds
// a worker while it waits for its next request, so the pool's size bounds the connections served
// at once. Kept beside EventTransport to measure the two against each other; it serves no event
// streams (a stream route is answered 503).

#include <memory>
#include <string>
#include <thread>

#include "gameserver/Transport.h"

namespace gameserver {

class HttplibTransport final : public Transport {
  public:
    explicit HttplibTransport(TransportLimits limits);
    ~HttplibTransport() override;

    int Bind(const std::string& host, int port) override;
    void Start() override;
    void Stop() override;

  private:
    class Server;
    std::unique_ptr<Server> _server;
    std::thread _thread;
};

}  // namespace gameserver
