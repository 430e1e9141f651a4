#pragma once
// The transport over libmicrohttpd: its epoll threads read and write the connections, a request
// whose body is whole is suspended while a worker runs its route, and resumed to send the answer.
// Built only to measure it against EventTransport (the option DOVETIDE_MICROHTTPD_TRANSPORT):
// it keeps the limits the library has (connections in all and per address, the head's memory,
// the idle time, the body), closes over-limit connections without an answer and serves no
// event streams.

#include <memory>
#include <string>

#include "gameserver/Transport.h"

namespace gameserver {

class MicroHttpdTransport final : public Transport {
  public:
    explicit MicroHttpdTransport(TransportLimits limits);
    ~MicroHttpdTransport() override;

    int Bind(const std::string& host, int port) override;
    void Start() override;
    void Stop() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace gameserver
