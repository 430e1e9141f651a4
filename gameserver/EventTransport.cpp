/*
 * Serves HTTP with event loops and a pool of worker threads. The first loop accepts sockets and
 * deals them out in turn; from then on one loop's thread parses a connection's requests, hands
 * each whole one to a worker, and finishes the answer or event stream. Apart from a worker's first
 * send, a connection is handled on its loop's thread and needs no lock; the open count, stop flag
 * and closed flag are atomic, and the per-address counts have a mutex. Bind comes before Start,
 * and Stop ends the threads.
 */
#include "gameserver/EventTransport.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gameserver/HttpAnswers.h"

namespace gameserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

namespace {

// The most one read takes in, and the spare room a connection's buffer has beyond its largest
// request.
constexpr std::size_t kReadChunk = 16 * 1024;
// How often each loop looks for connections past their deadline (the deadlines' precision).
constexpr auto kSweep = std::chrono::milliseconds(100);
// After an answer that closes the connection, what the client still sends is read and dropped for
// this long, so the close does not reset the connection before the client has read the answer.
constexpr double kLingerSeconds = 1;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::string_view kStreamHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n\r\n";

// Gives the limit as a log line shows it: 2.5 becomes "2.5 s" and 10 becomes "10 s".
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The cores this process may run on.
int UsableCores() {
    // The affinity mask counts the cores granted to the process, which may be fewer than the
    // machine has. If it cannot be read, the hardware count is used, and that may be 0, hence the
    // floor of 1.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Thousands of connections need as many descriptors: the soft limit is raised to the hard one.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Splits at the first '?' before decoding, so an encoded '?' or '&' does not act as a separator.
// "/p?a=1&&b" gives the path "/p", a = "1" and b = "": the empty item between the ampersands is
// skipped and a name without '=' gets an empty value.
void SplitTarget(std::string_view target, httplib::Request& req) {
    const auto query = target.find('?');
    req.path = DecodePath(target.substr(0, query));
    if (query == std::string_view::npos) return;
    std::string_view rest = target.substr(query + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const auto item = rest.substr(0, amp);
        const auto eq = item.find('=');
        if (!item.empty()) {
            req.params.emplace(DecodePath(item.substr(0, eq)), eq == std::string_view::npos
                                                                   ? std::string()
                                                                   : DecodePath(item.substr(eq + 1)));
        }
        // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing off and
        // the last item would be read again and again.
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
}

// Answers `res` on a socket that is to be closed at once, without waiting for it to be writable.
void AnswerAndDrop(tcp::socket& socket, const httplib::Response& res) {
    // MSG_DONTWAIT keeps a slow client from holding up the accepting loop, at the price that what
    // does not fit the socket's buffer is lost. MSG_NOSIGNAL turns a vanished peer into an error
    // instead of a SIGPIPE.
    const std::string reply = Serialize(res, true, false);
    ::send(socket.native_handle(), reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ErrorCode ec;
    socket.shutdown(tcp::socket::shutdown_both, ec);
    socket.close(ec);
}

}  // namespace

// An event loop: its context runs on one thread, and so does everything of its connections.
struct EventTransport::Loop {
    // The hint 1 tells asio that a single thread runs this context.
    asio::io_context context{1};
    std::thread thread;
    std::unordered_set<Connection*> open;  // touched on the loop's thread only
    // Walks the open connections for the deadlines passed, a tick at a time: one timer for all
    // rather than one re-armed at every turn of every connection.
    asio::steady_timer sweeper{context};
};

// What the loops share. The order of the members matters: `loops` comes before the acceptor and
// its retry timer because both are built on the first loop's context and must be destroyed before
// it.
struct EventTransport::Impl {
    EventTransport& owner;
    std::vector<std::unique_ptr<Loop>> loops;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    // Optional because a thread pool starts its threads when it is made, and that has to wait for
    // Start.
    std::optional<asio::thread_pool> workers;
    // Connections admitted and not yet closed. The first loop adds to it, the connection's own
    // loop takes away, and Stop waits for it to reach 0.
    std::atomic<int> open{0};
    std::atomic<bool> stopping{false};
    bool started = false;
    // The turn counter for dealing out connections; only Accept touches it, on the first loop's
    // thread.
    std::size_t next = 0;
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;

    Impl(EventTransport& o, int loopCount)
        : owner(o),
          loops(MakeLoops(loopCount)),
          acceptor(loops[0]->context),
          acceptRetry(loops[0]->context) {}

    // Loops are held by pointer because connections and posted work keep references to them, so
    // their addresses must not change.
    static std::vector<std::unique_ptr<Loop>> MakeLoops(int count) {
        std::vector<std::unique_ptr<Loop>> made;
        for (int i = 0; i < count; ++i) made.push_back(std::make_unique<Loop>());
        return made;
    }

    // Counts a connection in for its address, or refuses it at the limit: with a limit of 2 the
    // third is turned away until one closes. A fresh entry made by the look-up is removed on
    // refusal, so the map holds only addresses with connections open.
    bool Admit(const std::string& address) {
        std::lock_guard lock(addressMutex);
        int& count = perAddress[address];
        if (count >= owner._limits.connectionsPerAddress) {
            if (count == 0) perAddress.erase(address);
            return false;
        }
        ++count;
        return true;
    }

    // The counterpart of Admit and of the increment in Accepted. Connection::Close calls it once
    // per connection, from whichever loop that connection is on, which is why the map needs the
    // mutex.
    void Release(const std::string& address) {
        {
            std::lock_guard lock(addressMutex);
            const auto it = perAddress.find(address);
            if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
        }
        --open;
    }

    void Accept();
    void Accepted(Loop& loop, tcp::socket socket);
    void Sweep(Loop& loop);
};

// One client's socket and its state machine. Nothing owns it outright: pending handlers and the
// worker's task hold shared pointers, and it is destroyed when the last of them is gone. The
// loop's `open` set holds plain pointers, so Close must take it out of there first, and an
// EventStream holds it weakly.
class EventTransport::Connection final : public std::enable_shared_from_this<Connection>,
                                         public EventStream::Sink {
  public:
    // The buffer's limit leaves room for the largest head and body plus one more read. `_limits`
    // is declared before `_buffer`, so it is set by the time the limit is worked out.
    Connection(Impl& impl, Loop& loop, tcp::socket socket, std::string address, int port)
        : _impl(impl),
          _loop(loop),
          _limits(impl.owner._limits),
          _socket(std::move(socket)),
          _address(std::move(address)),
          _port(port),
          _buffer(_limits.maxHeadBytes + _limits.maxBody + kReadChunk) {}

    // Separate from the constructor because shared_from_this needs the shared pointer to exist,
    // and because `open` may be touched on the loop's thread only. no_delay sends small answers
    // and events at once.
    void Begin() {
        _loop.open.insert(this);
        ErrorCode ec;
        _socket.set_option(tcp::no_delay(true), ec);
        NextRequest();
    }

    // Closes a connection that is not being answered (at stop).
    void CloseIfWaiting() {
        // Working and Writing connections are left alone so that their answers still go out;
        // OnWrite closes them afterwards, as it sees `stopping`.
        if (_state == State::Idle || _state == State::Reading || _state == State::Streaming ||
            _state == State::Lingering)
            Close();
    }

    // May be called repeatedly: the state check makes sure the counts are given back once.
    // Handlers still pending on the socket run later with an error and return when they find the
    // state Closed.
    void Close() {
        if (_state == State::Closed) return;
        _state = State::Closed;
        _closed = true;
        ErrorCode ec;
        _socket.shutdown(tcp::socket::shutdown_both, ec);
        _socket.close(ec);
        _loop.open.erase(this);
        _impl.Release(_address);
    }

    // May be called from other threads: the text is posted to the loop, which alone touches the
    // queue. Events sent from one thread keep their order.
    void SendEvent(std::string text) override {
        asio::post(_loop.context, [self = shared_from_this(), text = std::move(text)]() mutable {
            self->QueueEvent(std::move(text));
        });
    }
    void CloseStream() override {
        asio::post(_loop.context, [self = shared_from_this()] { self->Close(); });
    }
    // Reads the atomic copy, since `_state` belongs to the loop's thread.
    bool StreamClosed() const override { return _closed; }

  private:
    // In Working the socket is left to the worker: no read or write of the loop is pending then.
    // In Streaming and Lingering a read stays pending, but what arrives is thrown away.
    enum class State { Idle, Reading, Working, Writing, Streaming, Lingering, Closed };

    void NextRequest() {
        // A parser takes one message only, so each request gets a new one. Eager parsing lets one
        // call go on from the head into the body.
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(_limits.maxHeadBytes));
        _parser->body_limit(static_cast<std::uint64_t>(_limits.maxBody));
        _parser->eager(true);
        _headChecked = false;
        if (_buffer.size() > 0) {
            // A request sent behind the last one: parsed in its turn after the other connections'.
            _state = State::Reading;
            Deadline(Clock::now() + Seconds(_limits.requestSeconds));
            asio::post(_loop.context, [self = shared_from_this()] {
                // The connection may have been closed between the post and this call, by the sweep
                // or at stop.
                if (self->_state == State::Reading) self->Parse();
            });
            return;
        }
        _state = State::Idle;
        Deadline(Clock::now() + Seconds(_limits.idleSeconds));
        Read();
    }

    void Read() {
        // The buffer throws when asked for more than its limit, so the read is cut to what is
        // left, and a full buffer closes the connection.
        const std::size_t room = std::min(kReadChunk, _buffer.max_size() - _buffer.size());
        if (room == 0) {
            Close();
            return;
        }
        _socket.async_read_some(
            _buffer.prepare(room),
            [self = shared_from_this()](ErrorCode ec, std::size_t n) { self->OnRead(ec, n); });
    }

    void OnRead(ErrorCode ec, std::size_t n) {
        if (_state == State::Closed) return;
        // The end of the client's data arrives here as an error too, so a client that hangs up
        // between requests is closed the same way.
        if (ec) {
            Close();
            return;
        }
        _buffer.commit(n);
        if (_state == State::Streaming || _state == State::Lingering) {
            // Nothing a stream's client sends, or a closing connection's, is read as a request.
            _buffer.consume(_buffer.size());
            Read();
            return;
        }
        // The time for a request runs from its first bytes and is not renewed by later ones, so a
        // client sending a byte now and then is still cut after requestSeconds.
        if (_state == State::Idle) {
            _state = State::Reading;
            Deadline(Clock::now() + Seconds(_limits.requestSeconds));
        }
        Parse();
    }

    // Feeds the parser until the request is whole, refused or in need of more data. Bytes past the
    // end of the request stay in the buffer, and NextRequest picks them up after the answer.
    void Parse() {
        while (_buffer.size() > 0) {
            ErrorCode ec;
            const std::size_t used = _parser->put(_buffer.data(), ec);
            _buffer.consume(used);
            if (ec == http::error::need_more) break;
            // A head over maxHeadBytes is 431, a body over maxBody is 413, and the rest, such as
            // malformed text, is 400.
            if (ec) {
                Refuse(ec == http::error::header_limit ? 431
                       : ec == http::error::body_limit ? 413
                                                       : 400,
                       ec.message());
                return;
            }
            if (!_headChecked && _parser->is_header_done() && !CheckHead()) return;
            if (_parser->is_done()) {
                Dispatch();
                return;
            }
            // Without progress or an error the loop would spin on the same bytes, so it goes back
            // to reading.
            if (used == 0) break;
        }
        // The breaks above can leave the loop with the head already whole, so the check that
        // belongs to it is made here as well.
        if (!_headChecked && _parser->is_header_done() && !CheckHead()) return;
        Read();
    }

    // The head is whole: its lines are counted, and a client waiting to send its body is told to.
    bool CheckHead() {
        _headChecked = true;
        const auto& head = _parser->get();
        // Exactly maxHeaderCount lines still pass. Repeated names count line by line.
        if (std::distance(head.begin(), head.end()) > _limits.maxHeaderCount) {
            Refuse(431, "more than " + std::to_string(_limits.maxHeaderCount) + " header lines");
            return false;
        }
        const auto expect = head[http::field::expect];
        // Sent only while the body is still outstanding; a request that is already whole gets its
        // final answer straight away. The bytes are a constant, so they outlive the write.
        if (!_parser->is_done() && beast::iequals(expect, "100-continue")) {
            asio::async_write(_socket, asio::buffer(kContinue.data(), kContinue.size()),
                              [self = shared_from_this()](ErrorCode e, std::size_t) {
                                  if (e) self->Close();
                              });
        }
        return true;
    }

    // Closes after the answer, because once parsing has been abandoned there is no telling where
    // the next request would begin.
    void Refuse(int status, const std::string& why) {
        _impl.owner.LogRefusal(
            _address, "request from " + _address + " refused with " + std::to_string(status) + ": " + why);
        httplib::Response res;
        ErrorAnswer(res, status);
        Write(Serialize(res, true, false), true);
    }

    // Turns the parsed message into the request type the routes take and queues it for a worker.
    // The deadline is lifted, so the sweep does not cut a request while its handler runs.
    void Dispatch() {
        _state = State::Working;
        Deadline(Clock::time_point::max());
        auto message = _parser->release();
        auto req = std::make_shared<httplib::Request>();
        req->method = std::string(message.method_string());
        req->target = std::string(message.target());
        req->version = message.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
        SplitTarget(std::string_view(message.target().data(), message.target().size()), *req);
        for (const auto& field : message)
            req->headers.emplace(std::string(field.name_string()), std::string(field.value()));
        req->body = std::move(message.body());
        req->remote_addr = _address;
        req->remote_port = _port;
        const bool keepAlive = message.keep_alive();
        const bool head = req->method == "HEAD";
        // A request that became whole after the stop began is dropped unanswered, since Stop is
        // already waiting for the workers to finish.
        if (_impl.stopping) {
            Close();
            return;
        }
        asio::post(*_impl.workers, [self = shared_from_this(), req, keepAlive, head] {
            auto& owner = self->_impl.owner;
            const Route* route = owner.Find(req->method, *req);
            if (route && route->stream) {
                // Posted before the route runs, so the stream's head is queued ahead of events the
                // route sends at once. The route gets a weak pointer, and keeping the stream does
                // not keep a closed connection alive.
                asio::post(self->_loop.context, [self] { self->BeginStream(); });
                route->stream(*req, std::make_shared<EventStream>(std::weak_ptr<EventStream::Sink>(self)));
                return;
            }
            httplib::Response res;
            owner.Handle(*req, res, route);
            CompressIfAccepted(*req, res);
            // Once the stop has begun, answers announce the close even to clients that asked to
            // keep the connection.
            const bool close = !keepAlive || self->_impl.stopping;
            std::string bytes = Serialize(res, close, head);
            // The answer leaves from the worker that made it when the socket takes it at once (the
            // loop does not touch the socket while its request is answered): the client has it
            // without waiting for the loop to wake; the loop sends what is left.
            const ssize_t n = ::send(self->_socket.native_handle(), bytes.data(), bytes.size(),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            // An error counts as nothing sent. If the socket was only full, the loop sends the
            // whole answer; if the peer is gone, the loop's write meets the error and closes.
            const std::size_t sent = n > 0 ? static_cast<std::size_t>(n) : 0;
            asio::post(self->_loop.context, [self, bytes = std::move(bytes), close, sent]() mutable {
                if (self->_state == State::Working) self->Write(std::move(bytes), close, sent);
            });
        });
    }

    // Sends `bytes` from `sent` on (what went out already), then reads the next request or closes.
    void Write(std::string bytes, bool close, std::size_t sent = 0) {
        _state = State::Writing;
        _closeAfterWrite = close;
        // The asynchronous writes point into `_out`, so it must hold the bytes unchanged until the
        // last of them is sent.
        _out = std::move(bytes);
        _sent = sent;
        if (_sent >= _out.size()) {
            // The worker sent everything already; the usual end of a write is run by hand with no
            // error and no new bytes.
            OnWrite({}, 0);
        } else {
            WriteSome();
        }
    }

    void WriteSome() {
        // Renewed for each partial write, so ioSeconds limits how long a client may stall, not how
        // long a large answer may take in all.
        Deadline(Clock::now() + Seconds(_limits.ioSeconds));
        _socket.async_write_some(
            asio::buffer(_out.data() + _sent, _out.size() - _sent),
            [self = shared_from_this()](ErrorCode ec, std::size_t n) { self->OnWrite(ec, n); });
    }

    void OnWrite(ErrorCode ec, std::size_t n) {
        if (_state == State::Closed) return;
        if (ec) {
            Close();
            return;
        }
        _sent += n;
        if (_sent < _out.size()) {
            WriteSome();
            return;
        }
        _out.clear();
        // A stream has no end of its own: events queued during this write go out next, or the
        // deadline is lifted if there are none.
        if (_state == State::Streaming) {
            _writing = false;
            WriteEvents();
        } else if (_impl.stopping) {
            Close();
        } else if (_closeAfterWrite) {
            Linger();
        } else {
            NextRequest();
        }
    }

    // Shutting down the sending side tells the client that the answer is complete, while reading
    // goes on. The connection then closes when the client does, or at the first sweep after the
    // linger time.
    void Linger() {
        _state = State::Lingering;
        ErrorCode ec;
        _socket.shutdown(tcp::socket::shutdown_send, ec);
        Deadline(Clock::now() + Seconds(kLingerSeconds));
        _buffer.consume(_buffer.size());
        Read();
    }

    void BeginStream() {
        // The connection may have been closed before this posted call came to run.
        if (_state != State::Working) return;
        _state = State::Streaming;
        Deadline(Clock::time_point::max());
        // Placed in front, so that the head leads even if events are queued already. It counts in
        // the backlog because WriteEvents subtracts all it takes out.
        _events.emplace_front(kStreamHead);
        _backlog += kStreamHead.size();
        WriteEvents();
        _buffer.consume(_buffer.size());
        // No request is expected, but only a pending read notices that the client has hung up.
        Read();
    }

    void QueueEvent(std::string text) {
        if (_state == State::Closed) return;
        // The backlog counts bytes waiting in `_events`, not those already being written. The new
        // event is included before the test: with a limit of 1000 and 600 waiting, one of 500
        // makes 1100 and closes the stream.
        _backlog += text.size();
        if (_backlog > _limits.maxStreamBacklog) {
            _impl.owner.LogRefusal(_address,
                                   "event stream of " + _address + " closed: its client does not read");
            Close();
            return;
        }
        _events.push_back(std::move(text));
        if (_state == State::Streaming) WriteEvents();
    }

    // One write runs at a time, since two at once could mix their bytes. All waiting events are
    // joined into a single buffer, and those that arrive meanwhile wait for OnWrite to call this
    // again.
    void WriteEvents() {
        if (_writing) return;
        if (_events.empty()) {
            // A quiet stream has nothing for its client to read, so it may stay open without
            // limit.
            Deadline(Clock::time_point::max());
            return;
        }
        _writing = true;
        _out.clear();
        for (auto& event : _events) _out += event;
        _events.clear();
        _backlog -= std::min(_backlog, _out.size());
        _sent = 0;
        WriteSome();
    }

    void Deadline(Clock::time_point when) { _deadline = when; }

  public:
    // Called by the loop's sweep: closes the connection once its deadline has passed.
    void Sweep(Clock::time_point now) {
        if (_state == State::Closed || now < _deadline) return;
        // Idle and lingering connections run out of time in ordinary use, so they are closed
        // without a log line.
        switch (_state) {
            case State::Reading:
                _impl.owner.LogRefusal(_address, "request from " + _address + " cut: not whole within " +
                                                     SecondsText(_limits.requestSeconds));
                break;
            case State::Writing:
            case State::Streaming:
                _impl.owner.LogRefusal(_address,
                                       "connection of " + _address + " cut: its answer is not read");
                break;
            default:
                break;
        }
        Close();
    }

  private:
    Impl& _impl;
    Loop& _loop;
    const TransportLimits& _limits;
    tcp::socket _socket;
    std::string _address;
    int _port;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    State _state = State::Idle;
    // Mirrors State::Closed for threads other than the loop's.
    std::atomic<bool> _closed{false};
    Clock::time_point _deadline = Clock::time_point::max();
    bool _headChecked = false;
    bool _closeAfterWrite = false;
    bool _writing = false;
    std::string _out;
    std::size_t _sent = 0;
    // Events not yet moved into `_out`, and below it their total size in bytes.
    std::deque<std::string> _events;
    std::size_t _backlog = 0;
};

void EventTransport::Impl::Accept() {
    // The loop is chosen before the connection arrives, so that its socket is made on that loop's
    // context: four loops are used as 0, 1, 2, 3, 0. The handler itself runs on the first loop.
    Loop& loop = *loops[next++ % loops.size()];
    acceptor.async_accept(loop.context, [this, &loop](ErrorCode ec, tcp::socket socket) {
        // Returning without a new Accept ends the chain, which is how accepting stops.
        if (stopping || ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors, most likely: the listening socket is tried again shortly rather
            // than in a busy loop.
            owner.LogRefusal("*", "accept failed: " + ec.message());
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](ErrorCode e) {
                if (!e && !stopping) Accept();
            });
            return;
        }
        Accepted(loop, std::move(socket));
        Accept();
    });
}

void EventTransport::Impl::Sweep(Loop& loop) {
    loop.sweeper.expires_after(kSweep);
    loop.sweeper.async_wait([this, &loop](ErrorCode ec) {
        if (ec || stopping) return;
        const auto now = Clock::now();
        // Walks a copy, because a connection that is closed here removes itself from `open`.
        for (Connection* connection : std::vector<Connection*>(loop.open.begin(), loop.open.end()))
            connection->Sweep(now);
        Sweep(loop);
    });
}

// Runs on the first loop's thread, the only one that adds to `open`, so no other connection can
// slip in between the check and the increment.
void EventTransport::Impl::Accepted(Loop& loop, tcp::socket socket) {
    ErrorCode ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    const std::string address = peer.address().to_string();
    httplib::Response busy;
    // The total is tested before Admit, so a connection refused here leaves its address's count
    // untouched.
    if (open.load() >= owner._limits.maxConnections) {
        owner.LogRefusal("*", "connection from " + address + " refused: " +
                                  std::to_string(owner._limits.maxConnections) + " connections are open");
        Answer(busy, 503, 503, "too many connections");
        AnswerAndDrop(socket, busy);
        return;
    }
    if (!Admit(address)) {
        owner.LogRefusal(address, "connection from " + address + " refused: " +
                                      std::to_string(owner._limits.connectionsPerAddress) + " are open");
        Answer(busy, 503, 503, "too many connections from this address");
        AnswerAndDrop(socket, busy);
        return;
    }
    // Counted before Begin runs, so connections still waiting for a busy loop already weigh
    // against the limit.
    ++open;
    auto connection = std::make_shared<Connection>(*this, loop, std::move(socket), address, peer.port());
    asio::post(loop.context, [connection] { connection->Begin(); });
}

EventTransport::EventTransport(TransportLimits limits) : Transport(limits) {
    // A setting of 0 or less means one loop per usable core. Either way there is at least one,
    // which the acceptor needs.
    const int loops = _limits.eventLoops > 0 ? _limits.eventLoops : UsableCores();
    _impl = std::make_unique<Impl>(*this, loops);
}

EventTransport::~EventTransport() {
    Stop();
}

// Takes numeric addresses and "localhost", with no name look-up. Returns the port really bound, so
// port 0 yields the one the system chose, or -1 on failure, with the acceptor closed again.
int EventTransport::Bind(const std::string& host, int port) {
    ErrorCode ec;
    const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) return -1;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    auto& acceptor = _impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server take its port while old connections on it are still winding down.
    // Each step runs only if those before it succeeded.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(SOMAXCONN, ec);
    if (ec) {
        acceptor.close(ec);
        return -1;
    }
    return acceptor.local_endpoint().port();
}

void EventTransport::Start() {
    auto& impl = *_impl;
    if (impl.started) return;
    impl.started = true;
    RaiseDescriptorLimit();
    impl.workers.emplace(static_cast<std::size_t>(std::max(1, _limits.threads)));
    // Posted before the threads exist; the first loop takes it up as soon as it runs.
    asio::post(impl.loops[0]->context, [&impl] { impl.Accept(); });
    for (auto& loop : impl.loops) {
        asio::post(loop->context, [&impl, &loop = *loop] { impl.Sweep(loop); });
        loop->thread = std::thread([context = &loop->context] {
            // Keeps run() from returning when a loop has nothing pending; Stop ends it with
            // context->stop().
            const auto work = asio::make_work_guard(*context);
            context->run();
        });
    }
}

// Blocks until the workers and loops have ended, so it must not be called from one of their
// threads, which would wait for itself. Without a Start, or on a second call, it does nothing.
void EventTransport::Stop() {
    auto& impl = *_impl;
    if (!impl.started || impl.stopping) return;
    impl.stopping = true;
    const auto closeWaiting = [](Loop& loop) {
        const std::vector<Connection*> open(loop.open.begin(), loop.open.end());
        for (Connection* connection : open) connection->CloseIfWaiting();
    };
    // The acceptor and its timer are used on the first loop's thread, so they are closed there and
    // not from the caller's.
    asio::post(impl.loops[0]->context, [&impl] {
        ErrorCode ec;
        impl.acceptor.close(ec);
        impl.acceptRetry.cancel();
    });
    for (auto& loop : impl.loops) asio::post(loop->context, [&closeWaiting, &loop] { closeWaiting(*loop); });
    // The requests being answered finish, and their answers go out (a client that does not read
    // them is not waited for long).
    impl.workers->join();
    // The workers are done, but the loops may still be sending. Connections left after two seconds
    // are closed below.
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    while (impl.open > 0 && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto& loop : impl.loops) {
        asio::post(loop->context, [&loop, context = &loop->context] {
            for (Connection* connection : std::vector<Connection*>(loop->open.begin(), loop->open.end()))
                connection->Close();
            loop->sweeper.cancel();
            // Comes last in the task, since handlers still queued do not run once the context has
            // stopped.
            context->stop();
        });
    }
    for (auto& loop : impl.loops)
        if (loop->thread.joinable()) loop->thread.join();
}

int EventTransport::OpenConnections() const {
    return _impl->open.load();
}

}  // namespace gameserver
