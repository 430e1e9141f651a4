#include "gameserver/HttplibTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/PlatformLog.h"
#include "gameserver/HttpAnswers.h"

namespace gameserver {

namespace {

using Clock = std::chrono::steady_clock;

std::string AddressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

void Endpoint(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                        : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    if (rc != 0) {
        ip.clear();
        port = -1;
        return;
    }
    ip = AddressOf(address);
    port = PortOf(address);
}

// Waits until the socket is ready for `events` or `seconds` pass; false on time-out or error. With
// `listening`, it also gives up once the server stops (its listening socket is closed).
bool WaitFor(int sock, short events, double seconds, const std::atomic<socket_t>* listening = nullptr) {
    constexpr double kSlice = 0.05;
    while (seconds > 0) {
        const double wait = listening ? std::min(seconds, kSlice) : seconds;
        pollfd fd{sock, events, 0};
        const int rc = poll(&fd, 1, static_cast<int>(std::ceil(wait * 1000)));
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
        if (listening && *listening == INVALID_SOCKET) return false;
        seconds -= wait;
    }
    return false;
}

double SecondsUntil(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

// True for a whole response head whose Content-Length is more than 0.
bool HeadBeforeBody(std::string_view data) {
    if (!data.starts_with("HTTP/1.") || !data.ends_with("\r\n\r\n")) return false;
    constexpr std::string_view kLength = "\r\nContent-Length: ";
    const auto at = data.find(kLength);
    if (at == std::string_view::npos) return false;
    const char first = data[at + kLength.size()];
    return first >= '1' && first <= '9';
}

// A socket read through a buffer (the parser reads a request head byte by byte) with a deadline for
// the whole request besides the time-out of each read.
class BoundedStream final : public httplib::Stream {
  public:
    // `remoteIp` and `remotePort`: the peer, read once when the connection was accepted.
    BoundedStream(int sock, const TransportLimits& limits, const std::atomic<socket_t>& listening,
                  std::string remoteIp, int remotePort)
        : _sock(sock),
          _limits(limits),
          _listening(listening),
          _remoteIp(std::move(remoteIp)),
          _remotePort(remotePort) {}

    bool HasBuffered() const { return _position < _size; }
    void StartRequest() { _deadline = Clock::now() + DurationOf(_limits.requestSeconds); }

    bool is_readable() const override {
        return HasBuffered() || WaitFor(_sock, POLLIN, ReadWindow(), &_listening);
    }
    bool is_writable() const override { return WaitFor(_sock, POLLOUT, _limits.ioSeconds); }

    ssize_t read(char* ptr, size_t size) override {
        // The request's head is read a byte at a time.
        if (size == 1 && HasBuffered()) {
            *ptr = _buffer[_position++];
            return 1;
        }
        if (!HasBuffered()) {
            // What has arrived is taken at once; only an empty socket is waited for (the
            // whole-request deadline holds either way).
            if (SecondsUntil(_deadline) <= 0) return -1;
            char* into = size >= sizeof _buffer ? ptr : _buffer;
            const std::size_t room = size >= sizeof _buffer ? size : sizeof _buffer;
            ssize_t n = Receive(into, room, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!WaitFor(_sock, POLLIN, ReadWindow(), &_listening)) return -1;
                n = Receive(into, room, 0);
            }
            if (n <= 0 || into == ptr) return n;
            _position = 0;
            _size = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, _size - _position);
        std::memcpy(ptr, _buffer + _position, n);
        _position += n;
        return static_cast<ssize_t>(n);
    }

    // Sends what the socket takes at once (the caller sends the rest); waits only when it takes
    // nothing. A response's head that announces a body waits in the kernel for it (the library
    // writes the two apart), so both leave together.
    ssize_t write(const char* ptr, size_t size) override {
        const int more = HeadBeforeBody(std::string_view(ptr, size)) ? MSG_MORE : 0;
        ssize_t n = Send(ptr, size, MSG_DONTWAIT | more);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!is_writable()) return -1;
            n = Send(ptr, size, more);
        }
        return n;
    }

    // Asked for at every request of the connection; neither end changes while it is open.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _remoteIp;
        port = _remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        if (_localPort == 0) Endpoint(_sock, false, _localIp, _localPort);
        ip = _localIp;
        port = _localPort;
    }
    socket_t socket() const override { return _sock; }

  private:
    static Clock::duration DurationOf(double seconds) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    double ReadWindow() const { return std::min(_limits.ioSeconds, SecondsUntil(_deadline)); }
    ssize_t Send(const char* ptr, std::size_t size, int flags) {
        ssize_t n = 0;
        do {
            n = send(_sock, ptr, size, MSG_NOSIGNAL | flags);
        } while (n < 0 && errno == EINTR);
        return n;
    }
    ssize_t Receive(char* ptr, std::size_t size, int flags) {
        ssize_t n = 0;
        do {
            n = recv(_sock, ptr, size, flags);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    int _sock;
    const TransportLimits& _limits;
    const std::atomic<socket_t>& _listening;
    Clock::time_point _deadline = Clock::now();
    std::string _remoteIp;
    int _remotePort;
    mutable std::string _localIp;
    mutable int _localPort = 0;
    char _buffer[4096];
    std::size_t _position = 0;
    std::size_t _size = 0;
};

void Close(int sock) {
    shutdown(sock, SHUT_RDWR);
    close(sock);
}

}  // namespace

// cpp-httplib's server with the bounds of the transport on each connection.
class HttplibTransport::Server final : public httplib::Server {
  public:
    Server(const TransportLimits& limits, HttplibTransport& owner) : _limits(limits), _owner(owner) {
        const auto threads = static_cast<std::size_t>(std::max(4, _limits.threads));
        new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        set_tcp_nodelay(true);
        set_keep_alive_max_count(100000);
        set_payload_max_length(_limits.maxBody);
        set_error_handler(HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return HandlerResponse::Unhandled;
            if (res.status != 404) Warn(req.path + ": request refused");
            ErrorAnswer(res, res.status);
            return HandlerResponse::Handled;
        }));
    }

    // Binds like httplib::Server and lets a burst of connections wait in the kernel's queue
    // rather than be dropped (the library's queue holds 5). The port, or -1.
    int Bind(const std::string& host, int port) {
        const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
        if (bound > 0) ::listen(svr_sock_, SOMAXCONN);
        return bound;
    }

  private:
    bool process_and_close_socket(socket_t sock) override;
    bool Admit(const std::string& address);
    void Release(const std::string& address);
    bool Stopping() const { return svr_sock_ == INVALID_SOCKET; }

    const TransportLimits& _limits;
    HttplibTransport& _owner;
    std::mutex _mutex;
    std::unordered_map<std::string, int> _open;  // connections by source address
};

HttplibTransport::HttplibTransport(TransportLimits limits)
    : Transport(limits), _server(std::make_unique<Server>(_limits, *this)) {
    // The idle wait holds a worker, so it stays short whatever the event transport allows.
    _limits.idleSeconds = std::min(_limits.idleSeconds, 1.0);
}

HttplibTransport::~HttplibTransport() {
    Stop();
}

int HttplibTransport::Bind(const std::string& host, int port) {
    return _server->Bind(host, port);
}

void HttplibTransport::Start() {
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        auto request = req;
        const Route* route = Find(request.method, request);
        if (route && route->stream) {
            ErrorAnswer(res, 503);
            return;
        }
        Handle(request, res, route);
    };
    _server->Get(".*", handle);
    _server->Post(".*", handle);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttplibTransport::Stop() {
    if (!_thread.joinable()) return;
    _server->stop();
    _thread.join();
}

bool HttplibTransport::Server::Admit(const std::string& address) {
    std::lock_guard lock(_mutex);
    int& open = _open[address];
    if (open >= _limits.connectionsPerAddress) {
        if (open == 0) _open.erase(address);
        return false;
    }
    ++open;
    return true;
}

void HttplibTransport::Server::Release(const std::string& address) {
    std::lock_guard lock(_mutex);
    const auto it = _open.find(address);
    if (it != _open.end() && --it->second <= 0) _open.erase(it);
}

bool HttplibTransport::Server::process_and_close_socket(socket_t sock) {
    std::string address;
    int port = -1;
    Endpoint(sock, true, address, port);
    if (!Admit(address)) {
        _owner.LogRefusal(address, "connection from " + address + " refused: " +
                                       std::to_string(_limits.connectionsPerAddress) + " are open");
        httplib::Response busy;
        Answer(busy, 503, 503, "too many connections from this address");
        const std::string reply = Serialize(busy, true, false);
        send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        Close(sock);
        return true;
    }
    BoundedStream stream(sock, _limits, svr_sock_, address, port);
    bool ok = true;
    for (std::size_t left = keep_alive_max_count_; left > 0 && ok; --left) {
        // The next request of the connection: its first byte within the idle time.
        const auto idleEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(_limits.idleSeconds));
        const bool ready = stream.HasBuffered() || WaitFor(sock, POLLIN, SecondsUntil(idleEnd), &svr_sock_);
        if (!ready || Stopping()) break;
        stream.StartRequest();
        bool closed = false;
        ok = process_request(stream, left == 1, closed, [](httplib::Request&) {});
        if (closed) break;
    }
    Release(address);
    Close(sock);
    return ok;
}

}  // namespace gameserver
